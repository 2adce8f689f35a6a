/*
 * Builds one stamp as a tree: a box with the StampObject, a picture filling the box, and over it a
 * frame with an outline and four corner handles. The handles hold no logic of their own. Three are
 * buttons and one listens for pointer down and up, and they all call the StampObject through a Ref
 * that is tested first. The StampObject in turn receives the picture, the frame and the handles in
 * its fields. Box and frame start with size 0, and the frame is returned inactive.
 */
#include "scenes/StampTemplate.h"

#include "decorations/StampManager.h"
#include "decorations/StampObject.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/SvgImage.h"
#include "scenes/CanvasUi.h"
#include "scenes/Style.h"

using eng::GameObject;
using eng::Transform;
using eng::Vec2;
using namespace canvas_ui;

namespace {

constexpr float kOutline = 4;
constexpr float kIconOfHandle = 0.55f;

// The turn-and-resize handle: held, it turns and scales its stamp every frame.
class StampRotateResizeHandle : public eng::Component, public eng::PointerDownHandler, public eng::PointerUpHandler {
 public:
  eng::Ref<StampObject> stamp;
  // The handle just forwards press and release, so it needs no frame update; what happens between
  // the two is left to the StampObject.
  bool WantsUpdate() const override { return false; }
  void OnPointerDown(eng::PointerEventData&) override {
    if (StampObject* s = stamp.get()) s->OnClickStampRotateResizeHandle();
  }
  void OnPointerUp(eng::PointerEventData&) override {
    if (StampObject* s = stamp.get()) s->OnReleaseStampRotateResizeHandle();
  }
};

// A white disc at a corner of the frame with its icon; its size follows the stamp's handle size.
GameObject* Handle(const char* name, Transform* frame, Vec2 corner, const char* icon, eng::Color colour,
                   float iconTurn = 0) {
  GameObject* handle = Place(name, frame, corner, {0.5f, 0.5f}, {}, {style::ICON_BUTTON, style::ICON_BUTTON});
  Panel(handle, style::SURFACE, style::ICON_BUTTON / 2)
      ->SetShadow({{style::SHADOW.r, style::SHADOW.g, style::SHADOW.b, style::SHADOW_FLOATING.alpha},
                   {0, style::SHADOW_FLOATING.offsetY},
                   style::SHADOW_FLOATING.blur});
  // With 0.55 the inset is 0.225, so the icon spans 0.225 to 0.775 of the handle and keeps that
  // share when the handle is resized.
  float inset = (1 - kIconOfHandle) / 2;
  GameObject* iconObject = Fill("Icon", handle->transform());
  iconObject->transform()->SetAnchors({inset, inset}, {1 - inset, 1 - inset});
  iconObject->transform()->SetLocalRotation(iconTurn);
  auto* svg = iconObject->AddComponent<eng::SvgImage>();
  svg->LoadSvg(icon);
  svg->SetColor(colour);
  svg->SetRaycastTarget(false);
  return handle;
}

eng::Button* HandleButton(const char* name, Transform* frame, Vec2 corner, const char* icon, eng::Color colour,
                          float iconTurn = 0) {
  return Handle(name, frame, corner, icon, colour, iconTurn)->AddComponent<eng::Button>();
}

// Stretches four thin bars along the frame's edges through their anchors, so the outline follows
// the frame's size while its thickness stays at 4.
void Outline(Transform* frame) {
  struct Edge {
    Vec2 min, max;
    Vec2 size;
  };
  const Edge edges[] = {{{0, 0}, {1, 0}, {0, kOutline}},
                        {{0, 1}, {1, 1}, {0, kOutline}},
                        {{0, 0}, {0, 1}, {kOutline, 0}},
                        {{1, 0}, {1, 1}, {kOutline, 0}}};
  for (const Edge& e : edges) {
    GameObject* line = Place("Outline", frame, {}, {0.5f, 0.5f}, {}, e.size);
    line->transform()->SetAnchors(e.min, e.max);
    // Centres the bar on its edge once the anchors are set: 2 of its 4 units lie on either side.
    line->transform()->SetAnchoredPosition({});
    Panel(line, style::ACCENT)->SetRaycastTarget(false);
  }
}

}  // namespace

StampObject* StampTemplate::Build(Transform* parent) {
  GameObject* box = Place("Stamp", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {});
  int stampLayer = eng::Layers::NameToLayer(StampManager::STAMP_LAYER);
  box->SetLayer(stampLayer);
  auto* stamp = box->AddComponent<StampObject>();

  // Created before the frame, so that the later sibling, the frame, is drawn over the picture.
  GameObject* picture = Fill("StampImage", box->transform());
  picture->SetLayer(stampLayer);
  auto* image = picture->AddComponent<eng::Image>();
  image->SetPreserveAspect(true);
  stamp->stampImage = image;

  GameObject* frame = Place("Toolset", box->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {});
  Outline(frame->transform());
  eng::Ref<StampObject> self = stamp;
  GameObject* turn = Handle("RotateResizeHandle", frame->transform(), {1, 0}, style::ICON_REDO, style::ACCENT);
  turn->AddComponent<StampRotateResizeHandle>()->stamp = self;
  eng::Button* flipX = HandleButton("FlipX", frame->transform(), {1, 1}, style::ICON_MIRROR, style::ACCENT);
  flipX->onClick.Add([self] {
    if (StampObject* s = self.get()) s->FlipOnXAxis();
  });
  // Uses the same mirror icon as FlipX, turned by 90 to tell the two flips apart.
  eng::Button* flipY = HandleButton("FlipY", frame->transform(), {0, 0}, style::ICON_MIRROR, style::ACCENT, 90);
  flipY->onClick.Add([self] {
    if (StampObject* s = self.get()) s->FlipOnYAxis();
  });
  eng::Button* remove = HandleButton("DeleteStamp", frame->transform(), {0, 1}, style::ICON_DELETE, style::DANGER);
  remove->onClick.Add([self] {
    if (StampObject* s = self.get()) s->DeleteActiveStamp();
  });
  stamp->toolset = frame;
  // All four handles go into the list, including the one that is no button, because the
  // StampObject reaches them there to size them.
  for (GameObject* handle : {turn, flipX->gameObject(), flipY->gameObject(), remove->gameObject()})
    stamp->ToolsetHandles.emplace_back(handle);
  frame->SetActive(false);
  return stamp;
}
