// Drag-to-delete of a custom pencil. Holding it, or pulling it upwards, opens the bin and lifts a
// placeholder copy of the pencil that follows the finger; letting go over the bin deletes the
// pencil, anywhere else puts it back. A sideways swipe leaves the strip to scroll, and a plain tap
// selects the pencil's colour.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/ui/PointerEvents.h"

namespace eng {
class GameObject;
class Image;
class ScrollRect;
class Transform;
class Tween;
}  // namespace eng

class RemovePencil : public eng::Component, public eng::PointerDownHandler {
 public:
  static inline const char* BIN_TAG = "PencilBin";
  // Movements beyond these fractions of the screen count as a sideways swipe or a pull upwards.
  static constexpr float SWIPE_FRACTION_OF_SCREEN = 0.015f;
  static constexpr float BIN_OPEN_Y = 0;
  static constexpr float BIN_CLOSED_Y = -200;

  eng::Ref<eng::ScrollRect> usedColoringPencilsScrollRect;
  eng::Ref<eng::GameObject> pencilButton;
  eng::Ref<eng::Image> pencilForeground;
  eng::Ref<eng::Image> pencilBackground;
  // Layout rectangles, by their objects: where the placeholder normally lives, the bin, and the
  // layer the lifted placeholder moves in.
  eng::Ref<eng::GameObject> parentPencil;
  eng::Ref<eng::GameObject> pencilTrashBinRect;
  eng::Ref<eng::GameObject> toBeRemovedUsedColoringPencilsParent;
  eng::Ref<eng::Image> placeholderPencilForeground;
  eng::Ref<eng::Image> placeholderPencilBackground;
  float binThresholdBeforeOpening = 0.5f;
  float binSlideDuration = 0.5f;

  bool isPencilClicked = false;
  bool isBinOpened = false;
  bool hasFingerSwipedTooMuchOnXAxis = false;
  eng::Vec2 beginTouchPosition;
  eng::Vec3 differenceBetweenMouseAndPencil;

  void Start() override;
  void Update() override;
  void OnPointerDown(eng::PointerEventData& data) override;

 private:
  // The pressing finger's position this frame; false once it has lifted.
  bool ReadPointer(eng::Vec2& position) const;
  eng::Vec3 PointerWorld(eng::Vec2 screen) const;
  eng::Routine HoldBeforeOpening();
  void OpenBin(eng::Vec2 pointer);
  void CloseBin();
  void Release(eng::Vec2 pointer);
  bool IsOverBin(eng::Vec2 pointer) const;
  void DeletePencil();
  void RestorePencil();
  void SetPencilShown(bool pencilShown);

  int fingerId = 0;
  eng::Vec2 lastPointer;
};
