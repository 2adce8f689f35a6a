// The tutorials' hand: placed, turned, sized and mirrored over the control a hint points at, and
// animated by the hand's animation controller, whose five states (idle, tap, pinch, finger down,
// finger up) follow boolean parameters of the same names. Drags loop as tween sequences that
// hiding kills. The hand starts disabled and never catches a touch.
#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace eng {
class Animator;
class GameObject;
class Sequence;
class Transform;
}  // namespace eng

class HandManager : public eng::Component {
 public:
  enum class AnimationState : int32_t { Pinch = 0, Tap = 1, FingerDown = 2, FingerUp = 3, Idle = 4 };
  static const char* NameOf(AnimationState state);

  static constexpr const char* HAND_ART = "Tutorial/hand.svg";
  // Where the fingertip lies in the art, as a pivot of the hand's rectangle.
  static constexpr eng::Vec2 FINGERTIP_PIVOT{0.43f, 0.97f};
  static constexpr eng::Vec2 HAND_SIZE{150, 200};
  static constexpr float JUMP_HEIGHT = 90;
  static constexpr float DRAG_PAUSE_BEFORE = 1.0f;
  static constexpr float DRAG_PAUSE_AFTER = 0.5f;
  static constexpr float DRAG_BACK_SHARE = 0.6f;

  // Scene data: the hand object, with the animator whose clips move its picture.
  eng::Ref<eng::GameObject> _hand;
  bool _animationRunning = false;
  std::shared_ptr<eng::Sequence> _currentHandTween;
  eng::Ref<eng::Animator> _animatorController;

  // Builds the hand under `parent` (a canvas), with its art and its animation states.
  static HandManager* Build(eng::Transform* parent);

  void Awake() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  void Show();
  void Hide();
  void AnimationDoTap(eng::Vec3 position, float rotationPosition, float sizePercentage, bool flip);
  void AnimationDoPinch(eng::Vec3 position, float rotationPosition, float sizePercentage);
  void AnimationDoFingerDown(eng::Vec3 position, float rotationPosition);
  void AnimationDoFingerUp(float hideAfterSeconds);
  void SetDragHorizontalLoop(eng::Vec3 startPosition, eng::Vec3 endPosition, float rotationPosition,
                             float sizePercentage, bool jump, float seconds);
  void SetDragVerticalLoop(eng::Vec3 startPosition, eng::Vec3 endPosition, float rotationPosition,
                           float sizePercentage, float seconds);

  void SetHandPosition(eng::Vec3 position);
  void SetHandRotation(float rotation);
  void SetHandSize(float sizePercentage);
  void FlipHand();
  void EnableHand();
  void DisableHand();

  void SetIdleState();
  void SetPinchState();
  void SetTapState();
  void SetFingerDownState();
  void SetFingerUpState();

  bool IsShown() const;

 private:
  eng::Transform* HandTransform() const;
  void PlaceHand(eng::Vec3 position, float rotation, float sizePercentage);
  void SetState(AnimationState state, bool value);
  void KillHandTween();
  eng::Routine HideAfter(float seconds);
  eng::Routine RunDragLoopVertical(eng::Vec3 startPosition, eng::Vec3 endPosition, float seconds);

  eng::RoutineHandle hideRoutine_;
  eng::RoutineHandle verticalRoutine_;
};
