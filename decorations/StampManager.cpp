/*
 * Makes stamps, tracks the one being edited and keeps the canvases under the container in stacking
 * order. Both InstantiateStamp paths go through MakeStamp, then give the stamp its values and only
 * then its size, because the size depends on whether the values came from a record. A user's stamp
 * also gets a create entry in the undo history and becomes the edited one; a restored stamp gets
 * neither. ActivateStampEditMode ends the previous edit first, and DeactivateStampEditMode hands
 * that edit's change to the history.
 */
#include "decorations/StampManager.h"

#include <algorithm>
#include <cmath>

#include "canvas/CanvasBackground.h"
#include "canvas/DrawerMain.h"
#include "canvas/UndoStackObject.h"
#include "canvas/ZoomContainer.h"
#include "core/SceneHelper.h"
#include "decorations/DecorationChildren.h"
#include "decorations/DecorationRecords.h"
#include "decorations/DecorationSizes.h"
#include "decorations/StampDrawer.h"
#include "decorations/StampObject.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/SpriteRenderer.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"

namespace {

// A missing container, or a zoom that is zero, negative or not finite, counts as 1, so the sizes
// worked out from it stay usable.
float ZoomScale() {
  ZoomContainer* zoom = ZoomContainer::Instance();
  float scale = zoom ? zoom->CurrentZoomFactor().x : 1;
  return std::isfinite(scale) && scale > 0 ? scale : 1;
}

float CanvasWidth() {
  ZoomContainer* zoom = ZoomContainer::Instance();
  return zoom ? SceneHelper::GetTransformWidth(zoom->transform(), true) : 0;
}

// The smallest upright rectangle around the four corners; taking minimum and maximum keeps width
// and height from going negative when the transform is turned or mirrored.
eng::Rect WorldRect(const eng::Transform* t) {
  SceneHelper::Corners c = SceneHelper::GetWorldCorners(t);
  float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  return {x0, y0, x1 - x0, y1 - y0};
}

// The point is brought into the rectangle's own space, so a turned or scaled stamp is tested along
// its own sides. Points on the edge count as inside.
bool Inside(const eng::Transform& rect, eng::Vec2 world) {
  eng::Vec2 local = rect.InverseTransformPoint(world);
  eng::Rect r = rect.rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace

void StampManager::Start() {
  const eng::ScreenFacts& screen = eng::Engine::Current()->screen();
  spawnGrid_.emplace(screen.width, screen.height);
  SetStampTemplateValues();
  BuildBar();
}

namespace {

// Mode and layer are set only when the canvas is added; one that is already there is returned as
// it is.
eng::Canvas* CanvasOf(eng::GameObject* decoration, const char* sortingLayer) {
  if (auto* canvas = decoration->GetComponent<eng::Canvas>()) return canvas;
  auto* canvas = decoration->AddComponent<eng::Canvas>();
  canvas->SetRenderMode(eng::RenderMode::WorldSpace);
  canvas->SetSortingLayerName(sortingLayer);
  return canvas;
}

}  // namespace

// The orders are rewritten from the child indices in each run, so code that moves a child among
// its siblings need not touch any canvas. Stamps and texts share the one numbering: the third
// child gets order 2, whichever it is.
void StampManager::LateUpdate() {
  eng::GameObject* parent = stampContainerParent.get();
  if (!parent) return;
  const std::vector<eng::Transform*>& children = parent->transform()->children();
  for (size_t i = 0; i < children.size(); ++i)
    CanvasOf(children[i]->gameObject(), SORTING_LAYER)->SetSortingOrder(static_cast<int>(i));
}

// Handles keep a size a finger can hold on small screens and do not crowd large ones.
void StampManager::SetStampTemplateValues() {
  const eng::ScreenFacts& screen = eng::Engine::Current()->screen();
  // A screen that reports no density is taken as 160 dots per inch, which also avoids dividing by
  // zero: 600 by 800 pixels then make a diagonal of 1000 / 160 = 6.25 inches.
  float dpi = screen.dpi > 0 ? screen.dpi : 160;
  float diagonal = std::hypot(static_cast<float>(screen.height), static_cast<float>(screen.width)) / dpi;
  toolsetScaleDownValue_ = decorations::ToolsetScaleDownValue(screen.height);
  handleSide_ = decorations::HandleFraction(diagonal) * static_cast<float>(screen.height);
}

void StampManager::BuildBar() {
  eng::GameObject* panel = stampsPanel.get();
  if (!panel || !barButtonTemplate) return;
  std::vector<std::shared_ptr<eng::Sprite>> sprites = StampSprites::LoadBarSprites();
  // Widens the scrolled content to one scaled, square place per picture: 10 pictures in a bar 100
  // high need 0.8 * 100 * 10 = 800 units. The upper offset in y is left alone.
  panel->transform()->SetOffsetMax(
      {stampTemplateScale * barHeight * static_cast<float>(sprites.size()), panel->transform()->offsetMax().y});
  for (const auto& sprite : sprites) {
    eng::GameObject* button = barButtonTemplate(panel->transform(), sprite);
    if (!button) continue;
    button->SetName(sprite->name);
    button->transform()->SetLocalScale({stampTemplateScale, stampTemplateScale, stampTemplateScale});
    button->SetActive(true);
    barButtons_.emplace_back(button);
  }
  // The first button is chosen in advance, so a DrawBegin that comes before any button press still
  // has a picture to place.
  if (StampDrawer* drawer = stampDrawer.get(); drawer && !barButtons_.empty())
    drawer->stampTemplate = barButtons_.front();
}

StampObject* StampManager::StampInEditMode() const { return stampInEditMode_.get(); }

bool StampManager::IsStampDragable() const {
  StampObject* stamp = StampInEditMode();
  return stamp && stamp->IsDragable;
}

// Makes `stamp` the edited one. The canvas is marked for saving even when the call changes nothing
// else, as with null or the stamp already edited. The old edit is closed before the reference
// moves on, because closing it works on whichever stamp the reference names.
// CreateUndoStackObjectAndSetAsLastSibling then takes the state to compare with later, before the
// user can alter the stamp.
void StampManager::ActivateStampEditMode(StampObject* stamp, bool instantiating) {
  if (DrawerMain* drawer = DrawerMain::Instance()) drawer->SetBoolSaveNecessary(true);
  if (!stamp || stamp == StampInEditMode()) return;
  if (IsStampInEditMode()) DeactivateStampEditMode(false, true);
  stampInEditMode_ = stamp;
  stamp->CreateUndoStackObjectAndSetAsLastSibling(instantiating);
  stamp->ToggleToolset(true);
  stamp->IsDragable = true;
}

void StampManager::DeactivateStampEditMode(bool, bool animation) {
  StampObject* stamp = StampInEditMode();
  // The reference is dropped before the change is pushed, so code reached from the push already
  // finds no stamp in edit mode, and a second call does nothing.
  stampInEditMode_.reset();
  if (!stamp) return;
  // Compares the stamp with the snapshot taken on activation and adds an undo entry only if they
  // differ.
  stamp->PushChangeToUndo();
  stamp->DeactivateEditMode();
  if (hasFocus_ && animation) stamp->DoDeselectAnimation();
}

// Ends the edit when the touch, in world units, falls outside the stamp's own rectangle; the
// margin of the tool frame is not part of it.
void StampManager::DeactivateEditModeIfClickedOnNonUIObject(eng::Vec2 touchPosition) {
  StampObject* stamp = StampInEditMode();
  if (stamp && !Inside(*stamp->transform(), touchPosition)) DeactivateStampEditMode(false, true);
}

void StampManager::ForgetTouchOffset() {
  if (StampObject* stamp = StampInEditMode()) stamp->ForgetTouchOffset();
}

// Passes the position as a finger's, so the stamp adds its touch offset instead of jumping to be
// centred under the finger.
void StampManager::SetPosition(eng::Vec3 position) {
  if (StampObject* stamp = StampInEditMode()) stamp->SetStampContainerPosition(position, true);
}

// Makes a bare stamp with its frame hidden; picture, place and size are left to the caller.
// Returns null when the template or the container is not set, or the template makes nothing.
StampObject* StampManager::MakeStamp() {
  eng::GameObject* parent = stampContainerParent.get();
  if (!parent || !stampTemplate) {
    eng::Log::Warning("StampManager: there is no stamp template or container; no stamp is made.");
    return nullptr;
  }
  StampObject* stamp = stampTemplate(parent->transform());
  if (!stamp) return nullptr;
  stamp->gameObject()->SetTag(StampObject::TAG);
  // Set here as well as in LateUpdate, so the new stamp has its layer and order from the start.
  CanvasOf(stamp->gameObject(), SORTING_LAYER)->SetSortingOrder(stamp->transform()->GetSiblingIndex());
  // FitToolset reads both values, so they are handed over before the frame is first shown.
  stamp->ToolsetScaleDownValue = toolsetScaleDownValue_;
  stamp->handleSide = handleSide_;
  stamp->ToggleToolset(false);
  return stamp;
}

StampObject* StampManager::InstantiateStamp(std::shared_ptr<eng::Sprite> sourceSprite, eng::Vec3 position) {
  // Raised before the stamp exists, so listeners run even if making it then fails.
  OnCreateStamp.Raise();
  // The zero vector stands for "no place chosen": a tap then takes the next place on the grid, and
  // the stamp is not put under the finger.
  bool draggable = position != eng::Vec3{};
  StampObject* stamp = MakeStamp();
  if (!stamp) return nullptr;
  if (!draggable) position = GetNextPositionOnSpawnGrid();
  stamp->SetDefaultValues(position, std::move(sourceSprite), draggable);
  stamp->InitializeSize(eng::Engine::Current()->screen().height, ZoomScale(), CanvasWidth());
  if (DrawerMain* drawer = DrawerMain::Instance()) drawer->addToUndoStack({stamp->gameObject(), UndoAction::CreateStamp});
  // Passing true skips the snapshot, so the first edit after creation adds no change entry; the
  // create entry already covers the new stamp.
  ActivateStampEditMode(stamp, true);
  // Under the finger it stays under the finger.
  if (draggable) stamp->SetTouchOffset();
  return stamp;
}

StampObject* StampManager::InstantiateStamp(const StampSaveObject& record) {
  RecordRestoreContext context;
  CanvasBackground* layers = CanvasBackground::Instance();
  eng::SpriteRenderer* layer = layers ? layers->LoadedColoringPage() : nullptr;
  if (layer) context.layer = WorldRect(layer->transform());
  context.screenHeight = eng::Engine::Current()->screen().height;
  // The generator starts from a fixed seed, so the same records restored in the same order draw
  // the same numbers. This one gives values from 0 up to but not including 1, the next whole
  // numbers from -200 to 199.
  context.random01 = [this] { return std::uniform_real_distribution<float>(0, 1)(random_); };
  context.randomDistance = [this] { return std::uniform_int_distribution<int>(-200, 199)(random_); };
  std::optional<StampRestore> restore =
      RestoreStamp(record, context, [this](const std::string& name) { return GetSprite(name); });
  // Checked before MakeStamp, so a record that cannot be restored leaves no empty stamp in the
  // container.
  if (!restore) return nullptr;
  StampObject* stamp = MakeStamp();
  if (!stamp) return nullptr;
  stamp->SetLoadedValues(*restore);
  stamp->InitializeSize(context.screenHeight, ZoomScale(), CanvasWidth());
  return stamp;
}

eng::Vec3 StampManager::GetNextPositionOnSpawnGrid() {
  // Built on demand as well, for a stamp placed before Start has run.
  if (!spawnGrid_) spawnGrid_.emplace(eng::Engine::Current()->screen().width, eng::Engine::Current()->screen().height);
  return spawnGrid_->GetNextPositionOnSpawnGrid();
}

void StampManager::ResetStampSpawnGrid() {
  if (spawnGrid_) spawnGrid_->ResetStampSpawnGrid();
}

// Looks through the hits under the first finger for one on the stamp layer whose parent carries a
// StampObject, skipping the others. The remembered stamp is cleared first, so after a miss
// StampUnderRaycast gives null.
bool StampManager::IsStampUnderRaycast() {
  eng::Log::Info("Stamp IsStampUnderRaycast");
  stampUnderRaycast_.reset();
  const eng::Input& input = eng::Engine::Current()->input();
  eng::EventSystem* events = eng::EventSystem::current();
  if (!events || input.touchCount() == 0) return false;
  int layer = eng::Layers::NameToLayer(STAMP_LAYER);
  for (const eng::RaycastResult& hit : events->RaycastAll(input.GetTouch(0).position)) {
    eng::GameObject* object = hit.gameObject.get();
    if (!object || object->layer() != layer) continue;
    eng::Transform* parent = object->transform()->parent();
    StampObject* stamp = parent ? parent->gameObject()->GetComponent<StampObject>() : nullptr;
    if (!stamp) continue;
    stampUnderRaycast_ = stamp;
    return true;
  }
  return false;
}

StampObject* StampManager::StampUnderRaycast() const { return stampUnderRaycast_.get(); }

void StampManager::ClearObjects() {
  // Both references are dropped without ending the edit, so clearing adds no change entry to the
  // undo history.
  stampInEditMode_.reset();
  stampUnderRaycast_.reset();
  decoration_children::DestroyAll<StampObject>(stampContainerParent.get());
}

std::vector<StampObject*> StampManager::VisibleStamps() const {
  return decoration_children::Shown<StampObject>(stampContainerParent.get());
}
