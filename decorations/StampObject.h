// One stamp on the drawing: the container it is a component of (position, rotation, size and
// stacking are the container's) and the picture inside it. The mirroring is kept apart as +1 or
// -1 on each axis and multiplied into the picture's scale, so that the deselect bounce can punch
// the scale without touching the flip. Snapshots for undo are taken at once; its saved record is
// made and read in DecorationRecords.h.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "decorations/StampUndoStackObject.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace eng {
class Image;
class Sprite;
class Transform;
}  // namespace eng
struct StampRestore;

class StampObject : public eng::Component {
 public:
  // The picture (`stampImage`); its transform is the sprite holder.
  eng::Ref<eng::Image> stampImage;

  bool IsDragable = false;
  bool LoadedFromSave = false;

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
  // The snapshot, when the stamp changed since it was taken; nothing otherwise (and nothing
  // without a snapshot).
  std::optional<StampUndoStackObject> KeepUndoStackObject() const;
  void ApplyUndo(const StampUndoStackObject& previous);

 private:
  void ApplyPictureScale();
  eng::Transform* container() const;

  eng::Vec2 flip_{1, 1};
  eng::Vec2 bounce_{1, 1};
  eng::Vec2 loadedSizeDelta_;
  std::optional<StampUndoStackObject> temporaryUndoStackObject_;
};
