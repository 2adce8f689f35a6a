/*
 * Holds one stamp's placement, picture and tool frame, and turns touches into selecting, dragging,
 * turning and resizing. A press takes the finger's offset and tries to select; the StampManager
 * then activates the stamp, which snapshots its state, shows the frame and allows dragging. On
 * deactivation the snapshot is compared with the present state, and a difference becomes one undo
 * entry. The container carries position, rotation and size, while flip and bounce scale only the
 * picture inside it. Whatever alters the size or the zoom has to be followed by FitToolset, or the
 * frame no longer surrounds the stamp.
 */
#include "decorations/StampObject.h"

#include <algorithm>
#include <cmath>

#include "canvas/DrawerMain.h"
#include "canvas/InputKeyManager.h"
#include "canvas/ZoomContainer.h"
#include "core/SceneHelper.h"
#include "decorations/DecorationRecords.h"
#include "decorations/DecorationSizes.h"
#include "decorations/DecorationUndoEntries.h"
#include "decorations/StampManager.h"
#include "decorations/TextManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Image.h"

namespace {

constexpr float kContainerZ = -2;
constexpr float kPictureHitAlpha = 0.5f;
constexpr float kPi = 3.14159265358979f;

// FitToolset divides by this value, so a missing container or an unusable zoom gives 1 instead of
// zero or infinity.
float ZoomScale() {
  ZoomContainer* zoom = ZoomContainer::Instance();
  float scale = zoom ? zoom->CurrentZoomFactor().x : 1;
  return std::isfinite(scale) && scale > 0 ? scale : 1;
}

// The canvas's width in world units, which the size limits are fractions of.
float CanvasWidth() {
  ZoomContainer* zoom = ZoomContainer::Instance();
  return zoom ? SceneHelper::GetTransformWidth(zoom->transform(), true) : 0;
}

// A text lying over the stamp under the pointer takes the touch: it is selected instead.
bool TextUnderPointerTakesTheTouch(DrawerMain& drawer) {
  TextManager* texts = TextManager::Instance();
  if (!texts || !texts->IsTextUnderRaycast()) return false;
  TextObject* text = texts->TextUnderRaycast();
  if (!text) return false;
  // The mode is switched before the text is activated, so the text is edited with its own tool
  // already chosen.
  drawer.ChangeDrawingModeToText(true);
  texts->ActivateTextEditMode(text, false);
  return true;
}

int TouchCount() { return eng::Engine::Current()->input().touchCount(); }

// The first finger, when one touches.
std::optional<eng::Vec2> Pointer() {
  const eng::Input& input = eng::Engine::Current()->input();
  if (input.touchCount() == 0) return std::nullopt;
  return input.GetTouch(0).position;
}

bool Inside(const eng::Transform& rect, eng::Vec2 world) {
  // Tested in the rectangle's own space, so the frame's rotation and scale are taken into account.
  eng::Vec2 local = rect.InverseTransformPoint(world);
  eng::Rect r = rect.rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// Swings `vibrato` times while decaying from 1 to 0; the far side's swings scaled by `elasticity`.
float Oscillation(float t, int vibrato, float elasticity) {
  // With one swing and an elasticity of 0.5, t = 0.25 gives 1 * 0.75 = 0.75 and t = 0.75 gives
  // -0.5 * 0.25 = -0.125. At t = 1 the factor is 0, so the motion ends where it began.
  float wave = std::sin(2 * kPi * static_cast<float>(vibrato) * t);
  if (wave < 0) wave *= elasticity;
  return wave * (1 - t);
}

}  // namespace

eng::Transform* StampObject::container() const { return gameObject()->transform(); }

void StampObject::Start() {
  eng::Log::Info("Stamp InitializeStampObject in StampObject");
  if (ZoomContainer* zoom = ZoomContainer::Instance()) {
    zoom->OnZoomChanged.Add([this] { OnZoomContainerChanged(); }, this);
    // Kept so that OnDestroy unsubscribes from the very container that was subscribed to, not from
    // whichever is current by then.
    zoomEvents_ = zoom;
  }
  if (eng::Image* image = stampImage.get()) image->SetAlphaHitTestMinimumThreshold(kPictureHitAlpha);
  CheckSizeBoundariesOnCanvas();
  FitToolset();
}

void StampObject::OnDestroy() {
  // The subscribed functions hold a plain `this`, so they have to be removed before the stamp is
  // gone.
  if (ZoomContainer* zoom = zoomEvents_.get()) zoom->OnZoomChanged.Remove(this);
  ListenForHold(false);
  if (bounceTween_) bounceTween_->Kill();
}

// Losing the focus ends the edit of this stamp, without the bounce; its change still reaches the
// undo history. Other stamps ignore the event.
void StampObject::OnApplicationFocus(bool focused) {
  if (focused) return;
  StampManager* manager = StampManager::Instance();
  if (!manager || manager->StampInEditMode() != this) return;
  eng::Log::Info("Stamp deactivate edit mode");
  manager->DeactivateStampEditMode(false, false);
}

void StampObject::SetDefaultValues(eng::Vec3 position, std::shared_ptr<eng::Sprite> sourceSprite, bool isDragable) {
  if (eng::Image* image = stampImage.get()) image->SetSprite(std::move(sourceSprite));
  // InitializeSize reads this flag to choose between the default and the saved size, so it has to
  // be called after this method.
  LoadedFromSave = false;
  container()->SetLocalScale(eng::Vec3::One());
  container()->SetPosition(position);
  IsDragable = isDragable;
}

// Applies a restored record except for its size, which is only kept here and set by
// InitializeSize. The flip goes through flip_ rather than straight onto the picture, so a later
// bounce or flip starts from it.
void StampObject::SetLoadedValues(const StampRestore& restore) {
  LoadedFromSave = true;
  if (eng::Image* image = stampImage.get()) image->SetSprite(restore.sprite);
  container()->SetLocalRotation(restore.placement.rotationZ);
  container()->SetLocalScale(eng::Vec3::One());
  flip_ = restore.flip;
  ApplyPictureScale();
  container()->SetPosition({restore.placement.position.x, restore.placement.position.y, kContainerZ});
  // A stamp outside the page's layer carries a position relative to its parent, which replaces the
  // world position just set, depth included.
  if (restore.placement.outsideLayer) container()->SetLocalPosition(restore.placement.outsideLocalPosition);
  loadedSizeDelta_ = restore.placement.size;
}

void StampObject::InitializeSize(int screenHeight, float zoomScale, float canvasWidth) {
  container()->SetSizeDelta(LoadedFromSave ? loadedSizeDelta_ : decorations::NewStampSize(screenHeight, zoomScale));
  CheckSizeBoundaries(canvasWidth);
}

void StampObject::CheckSizeBoundaries(float canvasWidth) {
  // The container's total scale is passed along because the limits are in world units and the size
  // is not: a canvas 1000 wide and a scale of 2 allow widths from 100 to 400.
  container()->SetSizeDelta(
      decorations::CheckSizeBoundaries(container()->sizeDelta(), canvasWidth, container()->lossyScale().x));
}

// Without a canvas (a stamp alone in a test) there are no limits to keep.
void StampObject::CheckSizeBoundariesOnCanvas() {
  float width = CanvasWidth();
  if (width > 0) CheckSizeBoundaries(width);
}

void StampObject::FlipOnXAxis() {
  flip_.x = -flip_.x;
  ApplyPictureScale();
}

void StampObject::FlipOnYAxis() {
  flip_.y = -flip_.y;
  ApplyPictureScale();
}

void StampObject::SetBounceScale(eng::Vec2 scale) {
  bounce_ = scale;
  ApplyPictureScale();
}

// Flip and bounce are kept apart and multiplied here, so a flip of -1 with a bounce of 0.9 gives
// -0.9 and neither overwrites the other. The container is untouched, so the frame and the saved
// size do not follow the bounce.
void StampObject::ApplyPictureScale() {
  if (eng::Image* image = stampImage.get())
    image->transform()->SetLocalScale({flip_.x * bounce_.x, flip_.y * bounce_.y, 1});
}

std::string StampObject::SpriteName() const {
  const eng::Image* image = stampImage.get();
  const eng::Sprite* sprite = image ? image->sprite().get() : nullptr;
  return sprite ? sprite->name : std::string();
}

float StampObject::ContainerRectPositionX() const { return container()->localPosition().x; }
float StampObject::ContainerRectPositionY() const { return container()->localPosition().y; }
float StampObject::ContainerRectRotationZ() const { return container()->localRotation(); }
eng::Vec2 StampObject::ContainerRectSizeDelta() const { return container()->sizeDelta(); }
// The child index is the stacking order, counted among all children of the container, texts
// included.
int StampObject::SortingOrder() const { return container()->GetSiblingIndex(); }
void StampObject::SetSortingOrder(int order) { container()->SetSiblingIndex(order); }

// The state that undo compares and restores. Depth is written as 0, so a difference in z alone
// does not count as a change, and the flip comes from flip_, so a running bounce does not leak in.
StampUndoStackObject StampObject::CurrentUndoStackObject() const {
  eng::Vec3 position = container()->localPosition();
  return {{position.x, position.y, 0}, container()->localScale(), container()->sizeDelta(),
          {flip_.x, flip_.y, 1},       ContainerRectRotationZ(),  SortingOrder()};
}

void StampObject::CreateUndoStackObjectAndSetAsLastSibling(bool instantiating) {
  // Taken before the move to the top, so that undo can put the stamp back at its old place in the
  // stack. A stamp just created has no earlier state to keep.
  if (!instantiating) CreateUndoStackObject();
  container()->SetAsLastSibling();
}

// The state from before the edit, or nothing when no snapshot was taken or the stamp is as it was.
// It leaves the snapshot in place; PushChangeToUndo clears it.
std::optional<StampUndoStackObject> StampObject::KeepUndoStackObject() const {
  if (!temporaryUndoStackObject_ || *temporaryUndoStackObject_ == CurrentUndoStackObject()) return std::nullopt;
  return temporaryUndoStackObject_;
}

void StampObject::PushChangeToUndo() {
  std::optional<StampUndoStackObject> change = KeepUndoStackObject();
  // Cleared whether or not there was a change, so each edit is pushed at most once.
  temporaryUndoStackObject_.reset();
  if (!change) return;
  if (DrawerMain* drawer = DrawerMain::Instance())
    drawer->addToUndoStack(StampUndoEntry(gameObject(), UndoAction::ChangeStamp, *change));
}

void StampObject::ApplyUndo(const StampUndoStackObject& previous) {
  // The snapshot holds no real depth, so the present one stays.
  container()->SetLocalPosition({previous.position.x, previous.position.y, container()->localPosition().z});
  container()->SetLocalScale(previous.containerScale);
  container()->SetSizeDelta(previous.containerSize);
  // Only the sign is used, so the flip is 1 or -1 whatever number the entry holds; 0 counts as not
  // flipped.
  flip_ = {previous.flipXY.x < 0 ? -1.0f : 1.0f, previous.flipXY.y < 0 ? -1.0f : 1.0f};
  ApplyPictureScale();
  container()->SetLocalRotation(previous.prevRotationZ);
  SetSortingOrder(previous.sortOrder);
  // Last, because it measures the size restored above.
  FitToolset();
}

// The frame's units are ToolsetScaleDownValue screen pixels at every zoom, so its handles keep
// their size on screen while the frame surrounds the stamp.
void StampObject::FitToolset() {
  eng::GameObject* frame = toolset.get();
  if (!frame) return;
  // At zoom 2 and unit 0.5 the frame's scale is 0.25. A stamp 100 wide becomes 100 * 4 = 400 frame
  // units, which at that scale cover the same 100, with the margin added on both sides.
  float zoom = ZoomScale();
  float unit = ToolsetScaleDownValue > 0 ? ToolsetScaleDownValue : 1;
  eng::Transform* t = frame->transform();
  t->SetLocalScale({unit / zoom, unit / zoom, 1});
  eng::Vec2 size = container()->sizeDelta() * (zoom / unit);
  t->SetSizeDelta({size.x + 2 * TOOLSET_MARGIN, size.y + 2 * TOOLSET_MARGIN});
  // The frame's scale and the zoom multiply this back to handleSide pixels on screen.
  float side = handleSide / unit;
  for (const auto& handle : ToolsetHandles)
    if (eng::GameObject* h = handle.get()) h->transform()->SetSizeDelta({side, side});
}

void StampObject::ToggleToolset(bool shown) {
  if (eng::GameObject* frame = toolset.get()) {
    // Fitted before it appears, so the frame is not shown with an outdated size.
    if (shown) FitToolset();
    frame->SetActive(shown);
  }
}

// Remembers how far the stamp's centre lies from the finger, so a drag keeps that distance: with
// the centre at x 300 and the finger at 280 the offset is 20, and a finger at 350 puts the centre
// at 370. With no finger or several the offset is zero, but it still counts as taken.
void StampObject::SetTouchOffset() {
  eng::Log::Info("Stamp set touch offset");
  std::optional<eng::Vec2> pointer = Pointer();
  if (TouchCount() < 2 && pointer) {
    IsDragable = true;
    eng::Vec3 p = container()->position();
    fingerAndStampContainerDifference_ = {p.x - pointer->x, p.y - pointer->y};
  } else {
    fingerAndStampContainerDifference_ = {};
  }
  touchOffsetTaken_ = true;
}

void StampObject::SetStampContainerPosition(eng::Vec3 position, bool usingFinger) {
  // Two fingers belong to the zoom, so the stamp stays where it is meanwhile.
  if (TouchCount() > 1) return;
  // After ForgetTouchOffset or a release, the first move measures the offset anew; an old one
  // would make the stamp jump.
  if (!touchOffsetTaken_) SetTouchOffset();
  eng::Vec3 target = position;
  if (usingFinger) target = {position.x + fingerAndStampContainerDifference_.x,
                             position.y + fingerAndStampContainerDifference_.y, position.z};
  if (ZoomContainer* zoom = ZoomContainer::Instance()) {
    auto corners = zoom->transform()->GetWorldCorners();
    // The centre is held within the canvas, so part of the stamp may still hang over the edge. The
    // corners are sorted because std::clamp needs its lower bound first, which a mirrored canvas
    // would not give.
    target.x = std::clamp(target.x, std::min(corners[0].x, corners[3].x), std::max(corners[0].x, corners[3].x));
    target.y = std::clamp(target.y, std::min(corners[0].y, corners[1].y), std::max(corners[0].y, corners[1].y));
  }
  target.z = 0;
  container()->SetPosition(target);
}

void StampObject::Update() {
  // A second finger suspends the gesture without ending it.
  if (usingRotateResizeTool_ && TouchCount() <= 1 && IsDragable) RotateAndResize();
}

// Runs one step of the corner gesture. Pointer, centre and half diagonal are in world units, while
// size and limits are in the container's own; that works because the gesture uses the distances
// only as a ratio.
void StampObject::RotateAndResize() {
  std::optional<eng::Vec2> pointer = Pointer();
  if (!pointer) return;
  eng::Vec3 c = container()->position();
  eng::Vec2 centre{c.x, c.y};
  eng::Vec3 corner = container()->GetWorldCorners()[3];
  float halfDiagonal = eng::Vec2::Distance(centre, {corner.x, corner.y});
  float scale = container()->lossyScale().x;
  float width = CanvasWidth();
  float unit = scale > 0 && std::isfinite(scale) ? scale : 1;
  // For a canvas 1000 wide and a container scale of 2 the limits are 100 and 400.
  float minWidth = width * decorations::MIN_SIZE_SCREENWIDTH_PERCENTAGE / unit;
  float maxWidth = width * decorations::MAX_SIZE_SCREENWIDTH_PERCENTAGE / unit;
  eng::GameObject* frame = toolset.get();
  // Without a frame the pointer counts as outside, so a gesture stopped near the centre can start
  // again.
  bool outsideFrame = !frame || !Inside(*frame->transform(), *pointer);
  RotateResizeGesture::Step step =
      gesture_.Update(*pointer, centre, halfDiagonal, container()->sizeDelta(), minWidth, maxWidth, outsideFrame);
  if (step.turnDegrees != 0) container()->SetLocalRotation(container()->localRotation() + step.turnDegrees);
  if (step.size) {
    container()->SetSizeDelta(*step.size);
    // The gesture lets a size below the minimum through while it grows, so the limits are applied
    // once more.
    CheckSizeBoundariesOnCanvas();
    FitToolset();
  }
}

void StampObject::OnClickStampRotateResizeHandle() {
  std::optional<eng::Vec2> pointer = Pointer();
  eng::Vec3 c = container()->position();
  // With no finger down the gesture starts from the centre itself, that is, with a difference of
  // zero.
  gesture_.Begin(pointer.value_or(eng::Vec2{c.x, c.y}), {c.x, c.y});
  usingRotateResizeTool_ = true;
}

void StampObject::DeactivateEditMode() {
  usingRotateResizeTool_ = false;
  ToggleToolset(false);
  IsDragable = false;
}

void StampObject::DoDeselectAnimation() {
  // A bounce still running is stopped and the scale put back to 1, otherwise the new one would
  // start from a half-finished scale and end there.
  if (bounceTween_) bounceTween_->Kill();
  SetBounceScale({1, 1});
  // Negated, so that for positive punch amounts the picture shrinks before it swells.
  eng::Vec2 punch{-punchAmount.x, -punchAmount.y};
  auto path = [](const eng::Vec2& start, const eng::Vec2& offset, float t) {
    return start + offset * Oscillation(t, punchVibrato, punchElasticity);
  };
  // The tween may still run when the stamp is gone, so it goes through a reference: reading then
  // gives the resting scale and writing does nothing.
  eng::Ref<StampObject> self = this;
  auto tween = eng::Tweener<eng::Vec2>::Create(
      [self] {
        const StampObject* live = self.get();
        return live ? live->BounceScale() : eng::Vec2{1, 1};
      },
      [self](eng::Vec2 v) {
        if (StampObject* live = self.get()) live->SetBounceScale(v);
      },
      punch, punchDuration, path);
  // Oscillation already shapes the motion over time; another easing curve would distort its
  // swings.
  tween->SetEase(eng::Ease::Linear);
  tween->SetTarget(this);
  bounceTween_ = tween;
}

void StampObject::OnPointerDown(eng::PointerEventData&) { OnTouchObject(); }

void StampObject::OnPointerUp(eng::PointerEventData&) {
  OnReleaseObjectTouch();
  eng::Log::Info("Stamp OnPointer Up");
  fingerAndStampContainerDifference_ = {};
  // Forces the next drag to measure its own offset.
  touchOffsetTaken_ = false;
}

// The eraser hides a stamp it was tapped on; it learns which one from the press.
void StampObject::OnTouchObject() {
  eng::Log::Info("Stamp Touch started");
  DrawerMain* drawer = DrawerMain::Instance();
  if (drawer && drawer->ActiveDrawingMode() == DrawingModes::erase) drawer->SetDragTarget(gameObject());
  // Taken before the early return, so a stamp already being edited can be dragged again by a new
  // press.
  SetTouchOffset();
  StampManager* manager = StampManager::Instance();
  if (manager && manager->StampInEditMode() == this) return;
  eng::Log::Info("Stamp select this stamp");
  // Outside the stamp and text modes a plain press does not select, so holding the finger down is
  // the second way in. The listener stays until the hold fires or the finger lifts.
  ListenForHold(true);
  ActivateEditMode(false);
}

void StampObject::OnReleaseObjectTouch() {
  eng::Log::Info("Stamp Touch ended");
  ListenForHold(false);
}

// Adds or removes the hold listener, with at most one subscription at a time. holdEvents_ keeps
// the manager it was added to, so removal addresses the same one; both calls can be repeated
// without effect.
void StampObject::ListenForHold(bool listen) {
  if (!listen) {
    if (InputKeyManager* input = holdEvents_.get()) input->OnTouchHoldToSelect.Remove(this);
    holdEvents_.reset();
    return;
  }
  if (holdEvents_) return;
  InputKeyManager* input = InputKeyManager::Instance();
  if (!input) return;
  input->OnTouchHoldToSelect.Add([this] { OnTouchHoldStampToSelect(); }, this);
  holdEvents_ = input;
}

void StampObject::OnTouchHoldStampToSelect() {
  eng::Log::Info("Stamp  selected by holding the stamp");
  // Removed first, so one press selects by holding at most once.
  ListenForHold(false);
  ActivateEditMode(true);
}

// Selects the stamp if the drawing mode allows it. In stamp mode a press is enough; from text mode
// the drawer is switched to stamps first; in other modes only `force`, set by a hold, gets
// through. `force` also overrides the rule that two fingers do not select.
void StampObject::ActivateEditMode(bool force) {
  eng::Log::Info("Stamp: ActivateEditMode");
  if (TouchCount() >= 2 && !force) return;
  DrawerMain* drawer = DrawerMain::Instance();
  if (!drawer) return;
  if (drawer->ActiveDrawingMode() == DrawingModes::text || force) {
    if (TextUnderPointerTakesTheTouch(*drawer)) return;
    drawer->ChangeDrawingModeToStamp(true);
  }
  // Read again, because the switch above may have altered the mode.
  if (drawer->ActiveDrawingMode() != DrawingModes::stamp) return;
  if (StampManager* manager = StampManager::Instance()) manager->ActivateStampEditMode(this, false);
}

void StampObject::DeleteActiveStamp() {
  // The edit is ended first, so its change lies below the removal in the history and undo brings
  // the stamp back before it reverts the change.
  if (StampManager* manager = StampManager::Instance()) manager->DeactivateStampEditMode(false, true);
  if (DrawerMain* drawer = DrawerMain::Instance())
    drawer->addToUndoStack({gameObject(), UndoAction::RemoveStamp, container()->localPosition()});
  // Hidden rather than destroyed, because the undo entry refers to this object and has to be able
  // to show it again.
  gameObject()->SetActive(false);
}

// The frame's scale is divided by the zoom, so without a refit the handles would grow and shrink
// with the canvas.
void StampObject::OnZoomContainerChanged() {
  CheckSizeBoundariesOnCanvas();
  FitToolset();
}
