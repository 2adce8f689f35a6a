#include "decorations/StampObject.h"

#include "decorations/DecorationRecords.h"
#include "decorations/DecorationSizes.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"

namespace {

constexpr float kContainerZ = -2;

}  // namespace

eng::Transform* StampObject::container() const { return gameObject()->transform(); }

void StampObject::SetDefaultValues(eng::Vec3 position, std::shared_ptr<eng::Sprite> sourceSprite, bool isDragable) {
  if (eng::Image* image = stampImage.get()) image->SetSprite(std::move(sourceSprite));
  LoadedFromSave = false;
  container()->SetLocalScale(eng::Vec3::One());
  container()->SetPosition(position);
  IsDragable = isDragable;
}

void StampObject::SetLoadedValues(const StampRestore& restore) {
  LoadedFromSave = true;
  if (eng::Image* image = stampImage.get()) image->SetSprite(restore.sprite);
  container()->SetLocalRotation(restore.placement.rotationZ);
  container()->SetLocalScale(eng::Vec3::One());
  flip_ = restore.flip;
  ApplyPictureScale();
  container()->SetPosition({restore.placement.position.x, restore.placement.position.y, kContainerZ});
  if (restore.placement.outsideLayer) container()->SetLocalPosition(restore.placement.outsideLocalPosition);
  loadedSizeDelta_ = restore.placement.size;
}

void StampObject::InitializeSize(int screenHeight, float zoomScale, float canvasWidth) {
  container()->SetSizeDelta(LoadedFromSave ? loadedSizeDelta_ : decorations::NewStampSize(screenHeight, zoomScale));
  CheckSizeBoundaries(canvasWidth);
}

void StampObject::CheckSizeBoundaries(float canvasWidth) {
  container()->SetSizeDelta(
      decorations::CheckSizeBoundaries(container()->sizeDelta(), canvasWidth, container()->lossyScale().x));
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
int StampObject::SortingOrder() const { return container()->GetSiblingIndex(); }
void StampObject::SetSortingOrder(int order) { container()->SetSiblingIndex(order); }

StampUndoStackObject StampObject::CurrentUndoStackObject() const {
  eng::Vec3 position = container()->localPosition();
  return {{position.x, position.y, 0}, container()->localScale(), container()->sizeDelta(),
          {flip_.x, flip_.y, 1},       ContainerRectRotationZ(),  SortingOrder()};
}

std::optional<StampUndoStackObject> StampObject::KeepUndoStackObject() const {
  if (!temporaryUndoStackObject_ || *temporaryUndoStackObject_ == CurrentUndoStackObject()) return std::nullopt;
  return temporaryUndoStackObject_;
}

void StampObject::ApplyUndo(const StampUndoStackObject& previous) {
  container()->SetLocalPosition({previous.position.x, previous.position.y, container()->localPosition().z});
  container()->SetLocalScale(previous.containerScale);
  container()->SetSizeDelta(previous.containerSize);
  flip_ = {previous.flipXY.x < 0 ? -1.0f : 1.0f, previous.flipXY.y < 0 ? -1.0f : 1.0f};
  ApplyPictureScale();
  container()->SetLocalRotation(previous.prevRotationZ);
  SetSortingOrder(previous.sortOrder);
}
