/*
 * Finds the controls a tap would reach, by geometry first and by a raycast last. Each canvas is
 * refreshed and its active tree searched for Selectables; AddVisible then drops those that cannot
 * be used or seen, clips the rest to the screen and the masks, and raycasts at the centre of what
 * is left. Boxes are in screen pixels, and an empty one means that nothing shows.
 */
#include "platform/ui/VisibleControls.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace eng {
namespace {

const char* KindOf(const Selectable& control) {
  if (dynamic_cast<const Toggle*>(&control)) return "toggle";
  if (dynamic_cast<const Slider*>(&control)) return "slider";
  if (dynamic_cast<const InputField*>(&control)) return "input";
  // Any other Selectable counts as a button, whatever its class.
  return "button";
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Disjoint rectangles give a zero size, not a negative one, and stay empty however often they
  // are clipped again.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool IsEmpty(const Rect& r) { return r.width <= 0 || r.height <= 0; }

// The screen box around a rectangle of the canvas's tree; empty when the canvas has no camera.
Rect ScreenBox(const Canvas& canvas, const Transform& t, const Rect& local) {
  const Affine2D& m = t.LocalToWorld();
  Vec2 corners[4] = {m.Apply({local.xMin(), local.yMin()}), m.Apply({local.xMin(), local.yMax()}),
                     m.Apply({local.xMax(), local.yMax()}), m.Apply({local.xMax(), local.yMin()})};
  Vec2 low, high;
  for (int i = 0; i < 4; ++i) {
    Vec2 screen;
    if (!canvas.WorldToScreen(corners[i], screen)) return {};
    // The first corner seeds both bounds; starting from (0, 0) would stretch the box to the
    // screen's origin.
    low = i == 0 ? screen : Vec2{std::min(low.x, screen.x), std::min(low.y, screen.y)};
    high = i == 0 ? screen : Vec2{std::max(high.x, screen.x), std::max(high.y, screen.y)};
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// What of `t`'s rectangle shows: clipped by the masks on its ancestors, as the canvas draws it.
Rect VisiblePart(const Canvas& canvas, const Transform& t, Rect visible) {
  visible = Intersect(visible, ScreenBox(canvas, t, t.rect()));
  // A mask on `t` itself is not asked, only those above it; the walk stops once nothing is left to
  // clip.
  for (const Transform* a = t.parent(); a && !IsEmpty(visible); a = a->parent()) {
    auto* mask = a->gameObject()->GetComponent<RectMask2D>();
    if (mask && mask->enabled()) visible = Intersect(visible, ScreenBox(canvas, *a, a->rect()));
  }
  return visible;
}

// Whether a tap at `screen` lands on `control`: the topmost hit there hands its press to it.
bool TapReaches(const Selectable& control, Vec2 screen) {
  RaycastResult hit;
  if (!GraphicRaycaster::Raycast(screen, hit)) return false;
  // The object hit may differ from the control, so what is compared is the object that would take
  // the press.
  return ExecuteEvents::GetEventHandler<PointerDownHandler>(hit.gameObject.get()) == control.gameObject();
}

void CollectControls(const Transform& t, std::vector<Selectable*>& out) {
  const GameObject* g = t.gameObject();
  // An inactive object hides its whole subtree, so activeSelf is enough on the way down.
  if (!g->activeSelf() || g->IsDestroyRequested()) return;
  for (const auto& c : g->components())
    if (auto* control = dynamic_cast<Selectable*>(c.get())) out.push_back(control);
  for (const Transform* child : t.children()) CollectControls(*child, out);
}

void AddVisible(const Canvas& canvas, Selectable& control, const Rect& screen, std::vector<VisibleControl>& out) {
  if (!control.IsInteractable() || control.IsDestroyRequested()) return;
  if (CanvasGroup::Of(control.gameObject()).alpha <= 0) return;
  auto* slider = dynamic_cast<Slider*>(&control);
  // A slider is measured by its handle when it has one, while the name and the press stay the
  // slider's.
  const Transform* shape = slider && slider->handleRect() ? slider->handleRect() : control.transform();
  if (!shape->gameObject()->activeInHierarchy()) return;
  Rect visible = VisiblePart(canvas, *shape, screen);
  // Only the centre is tried: a control showing {100, 50, 40, 20} is listed if a tap at (120, 60)
  // reaches it.
  if (IsEmpty(visible) || !TapReaches(control, visible.center())) return;
  out.push_back({control.gameObject()->name(), KindOf(control), visible});
}

}  // namespace

std::vector<VisibleControl> VisibleControls() {
  std::vector<VisibleControl> out;
  Engine* engine = Engine::Current();
  CanvasRegistry* registry = engine ? CanvasRegistry::Current() : nullptr;
  if (!registry) return out;
  const ScreenFacts& facts = engine->screen();
  Rect screen{0, 0, static_cast<float>(facts.width), static_cast<float>(facts.height)};
  std::vector<Canvas*> canvases;
  registry->TopmostFirst(canvases);
  std::vector<Selectable*> controls;
  // Reversed, because the registry lists the topmost first and the result runs from the bottom up.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas& canvas = **it;
    // Comes before any measuring, or the rectangles read below could be out of date.
    canvas.Refresh();
    controls.clear();
    CollectControls(*canvas.transform(), controls);
    for (Selectable* control : controls) AddVisible(canvas, *control, screen, out);
  }
  return out;
}

}  // namespace eng
