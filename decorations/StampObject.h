// One stamp on the drawing: the container it is a component of (position, rotation, size and
// stacking are the container's), the picture inside it and the tool frame with its handles. The
// mirroring is kept apart as +1 or -1 on each axis and multiplied into the picture's scale, so that
// the deselect bounce can punch the scale without touching the flip. Snapshots for undo are taken
// at once; its saved record is made and read in DecorationRecords.h. A press on the picture selects
// the stamp while the stamp or text tool is active, and from any tool after a hold.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "decorations/RotateResizeGesture.h"
#include "decorations/StampUndoStackObject.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

namespace eng {
class GameObject;
class Image;
class Sprite;
class Transform;
class Tween;
}  // namespace eng
class InputKeyManager;
class ZoomContainer;
struct StampRestore;

class StampObject : public eng::Component, public eng::PointerDownHandler, public eng::PointerUpHandler {
 public:
  // The container's tag: the eraser hides a tapped stamp by it, clearing destroys by it.
  static constexpr const char* TAG = "StampObject";
  // The tool frame reaches this far beyond the stamp on every side, in frame units.
  static constexpr float TOOLSET_MARGIN = 15;
  static constexpr eng::Vec2 punchAmount{0.1f, 0.1f};
  static constexpr float punchDuration = 0.5f;
  static constexpr int punchVibrato = 8;
  static constexpr float punchElasticity = 0.5f;

  // Scene data: the picture (`stampImage`, its transform the sprite holder), the tool frame and its
  // corner handles.
  eng::Ref<eng::Image> stampImage;
  eng::Ref<eng::GameObject> toolset;
  std::vector<eng::Ref<eng::GameObject>> ToolsetHandles;
  // Set from the manager's template values when the stamp is made.
  float ToolsetScaleDownValue = 1;
  float handleSide = 0;  // screen pixels

  bool IsDragable = false;
  bool LoadedFromSave = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;

  void SetDefaultValues(eng::Vec3 position, std::shared_ptr<eng::Sprite> sourceSprite, bool isDragable);
  void SetLoadedValues(const StampRestore& restore);
  // The size the stamp starts with: the record's, or 20 % of the screen height on screen at this
  // zoom; then the size limits for a canvas `canvasWidth` world units wide.
  void InitializeSize(int screenHeight, float zoomScale, float canvasWidth);
  void CheckSizeBoundaries(float canvasWidth);

  void FlipOnXAxis();
  void FlipOnYAxis();
  // The bounce's scale of the picture, the flip kept: (1, 1) at rest.
  void SetBounceScale(eng::Vec2 scale);
  eng::Vec2 BounceScale() const { return bounce_; }
  float FlipX() const { return flip_.x; }
  float FlipY() const { return flip_.y; }

  std::string SpriteName() const;
  float ContainerRectPositionX() const;
  float ContainerRectPositionY() const;
  float ContainerRectRotationZ() const;
  eng::Vec2 ContainerRectSizeDelta() const;
  int SortingOrder() const;
  void SetSortingOrder(int order);

  StampUndoStackObject CurrentUndoStackObject() const;
  // Taken when editing starts: the state undo returns to.
  void CreateUndoStackObject() { temporaryUndoStackObject_ = CurrentUndoStackObject(); }
  // The snapshot, then the stamp is made the last child, above every stamp and text; without a
  // snapshot when `instantiating` (a new stamp takes its own once it has been placed).
  void CreateUndoStackObjectAndSetAsLastSibling(bool instantiating);
  // The snapshot, when the stamp changed since it was taken; nothing otherwise (and nothing
  // without a snapshot).
  std::optional<StampUndoStackObject> KeepUndoStackObject() const;
  // Pushes the change onto the dispatcher's history when there is one, and forgets the snapshot.
  void PushChangeToUndo();
  void ApplyUndo(const StampUndoStackObject& previous);

  // The tool frame shown or hidden, fitted around the stamp at the current zoom.
  void ToggleToolset(bool shown);
  // Moves the container (world position) with the finger's offset when `usingFinger`; its centre
  // stays within the canvas. Nothing while two or more fingers touch.
  void SetStampContainerPosition(eng::Vec3 position, bool usingFinger);
  // The finger's offset from the centre, kept while one touch drags the stamp.
  void SetTouchOffset();
  void ForgetTouchOffset() { touchOffsetTaken_ = false; }
  void DeactivateEditMode();
  void DoDeselectAnimation();

  // Bound to the template's controls.
  void OnPointerDown(eng::PointerEventData& data) override;
  void OnPointerUp(eng::PointerEventData& data) override;
  void OnTouchObject();
  void OnReleaseObjectTouch();
  void OnClickStampRotateResizeHandle();
  void OnReleaseStampRotateResizeHandle() { usingRotateResizeTool_ = false; }
  void DeleteActiveStamp();

  // Selects the stamp (the mode switches to stamps) unless a text under the pointer takes it;
  // `force` selects from any tool.
  void ActivateEditMode(bool force);
  void OnTouchHoldStampToSelect();
  void OnZoomContainerChanged();

  bool UsingRotateResizeTool() const { return usingRotateResizeTool_; }
  bool AllowedToUseToolSet() const { return gesture_.AllowedToUseToolSet; }

 private:
  void ApplyPictureScale();
  eng::Transform* container() const;
  void FitToolset();
  void CheckSizeBoundariesOnCanvas();
  void RotateAndResize();
  void ListenForHold(bool listen);

  eng::Vec2 flip_{1, 1};
  eng::Vec2 bounce_{1, 1};
  eng::Vec2 loadedSizeDelta_;
  eng::Vec2 fingerAndStampContainerDifference_;
  bool touchOffsetTaken_ = false;
  RotateResizeGesture gesture_;
  bool usingRotateResizeTool_ = false;
  // What the stamp listens to, kept so that it can stop listening when the managers are going too.
  eng::Ref<InputKeyManager> holdEvents_;
  eng::Ref<ZoomContainer> zoomEvents_;
  std::shared_ptr<eng::Tween> bounceTween_;
  std::optional<StampUndoStackObject> temporaryUndoStackObject_;
};
