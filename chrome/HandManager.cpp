/*
 * Shows a tutorial hand that taps, pinches, presses and drags over the interface. Build makes a
 * holder with this component, the hand inside it, which takes the place, rotation and size, and
 * the picture, which the animator's clips move. Taps, pinches and drags pass through SetIdleState,
 * which shows the hand, clears the animator's flags and sets _animationRunning. That flag keeps
 * the vertical drag going and calls off a delayed hide. A horizontal drag is a looping tween, a
 * vertical one a routine.
 */
#include "chrome/HandManager.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Animator.h"
#include "platform/ui/SvgImage.h"

namespace {

using State = HandManager::AnimationState;
namespace tweens = eng::tweens;

// The clips move the picture inside the hand, so they never fight the hand's own place and size.
eng::Transform& PictureOf(eng::GameObject& hand) { return *hand.transform()->GetChild(0); }

constexpr float kPressedScale = 0.86f;
constexpr float kPressSeconds = 0.15f;

// Resets the scale and rotation that a tap, press or pinch may have left halfway. The other
// looping clips and the press reset the position instead, which this bob may have left off centre.
std::shared_ptr<eng::Tween> IdleClip(eng::GameObject& hand) {
  eng::Transform& picture = PictureOf(hand);
  picture.SetLocalScale(eng::Vec3::One());
  picture.SetLocalRotation(0);
  auto bob = tweens::LocalMoveY(picture, 8, 0.9f);
  bob->SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
  return bob;
}

std::shared_ptr<eng::Tween> TapClip(eng::GameObject& hand) {
  eng::Transform& picture = PictureOf(hand);
  picture.SetLocalPosition({0, 0, 0});
  auto tap = eng::Sequence::Create();
  // One round lasts 1.1 seconds: 0.3 to shrink, 0.3 to grow back and a rest of 0.5.
  tap->Append(tweens::Scale(picture, kPressedScale, kPressSeconds * 2))
      .Append(tweens::Scale(picture, 1, kPressSeconds * 2))
      .AppendInterval(0.5f);
  tap->SetLoops(-1);
  return tap;
}

std::shared_ptr<eng::Tween> PinchClip(eng::GameObject& hand) {
  eng::Transform& picture = PictureOf(hand);
  picture.SetLocalPosition({0, 0, 0});
  auto pinch = tweens::LocalRotate(picture, -12, 0.6f);
  pinch->SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
  return pinch;
}

std::shared_ptr<eng::Tween> FingerDownClip(eng::GameObject& hand) {
  eng::Transform& picture = PictureOf(hand);
  picture.SetLocalPosition({0, 0, 0});
  return tweens::Scale(picture, kPressedScale, kPressSeconds);
}

// Needs no position reset, because this state follows finger down, whose clip has already done it.
std::shared_ptr<eng::Tween> FingerUpClip(eng::GameObject& hand) {
  return tweens::Scale(PictureOf(hand), 1, kPressSeconds);
}

// Each flag has the name of its state, which SetState relies on. Tap, pinch and finger down start
// from any state when their flag turns true, and a state returns to idle when its own flag is
// false.
void AddStates(eng::Animator& animator) {
  const std::string idle = HandManager::NameOf(State::Idle), tap = HandManager::NameOf(State::Tap),
                    pinch = HandManager::NameOf(State::Pinch), down = HandManager::NameOf(State::FingerDown),
                    up = HandManager::NameOf(State::FingerUp);
  animator.AddState(idle, IdleClip);
  animator.AddState(tap, TapClip);
  animator.AddState(pinch, PinchClip);
  animator.AddState(down, FingerDownClip);
  animator.AddState(up, FingerUpClip);
  for (const std::string& state : {tap, pinch, down})
    animator.AddTransition(std::string(eng::Animator::kAnyState), state, state, true);
  animator.AddTransition(down, up, up, true);
  for (const std::string& state : {tap, pinch, down, up}) animator.AddTransition(state, idle, state, false);
}

// On the parent's layer, as a rectangle like every object under a canvas.
eng::GameObject* UiChild(const std::string& name, eng::Transform* parent) {
  eng::GameObject* object = eng::GameObject::Create(name, parent);
  object->SetLayer(parent->gameObject()->layer());
  object->transform()->MakeRect();
  return object;
}

void Stretch(eng::Transform* rect) {
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
}

}  // namespace

const char* HandManager::NameOf(AnimationState state) {
  switch (state) {
    case State::Pinch: return "Pinch";
    case State::Tap: return "Tap";
    case State::FingerDown: return "FingerDown";
    case State::FingerUp: return "FingerUp";
    case State::Idle: return "Idle";
  }
  return "Idle";
}

HandManager* HandManager::Build(eng::Transform* parent) {
  eng::GameObject* holder = UiChild("TutorialHandManager", parent);
  Stretch(holder->transform());
  eng::GameObject* hand = UiChild("TutorialHand", holder->transform());
  eng::Transform* rect = hand->transform();
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot(FINGERTIP_PIVOT);
  rect->SetSizeDelta(HAND_SIZE);
  eng::GameObject* picture = UiChild("HandPicture", rect);
  eng::Transform* pictureRect = picture->transform();
  Stretch(pictureRect);
  // The picture shares the hand's pivot, so the clips scale and tilt it around the same point that
  // the hand is placed and turned by.
  pictureRect->SetPivot(FINGERTIP_PIVOT);
  auto* art = picture->AddComponent<eng::SvgImage>();
  art->LoadSvg(HAND_ART);
  // Touches must reach the controls that the hand is drawn over.
  art->SetRaycastTarget(false);
  auto* animator = hand->AddComponent<eng::Animator>();
  AddStates(*animator);
  // Switched off here because _hand is set only after AddComponent returns; an Awake that ran
  // inside that call would find no hand.
  hand->SetActive(false);

  auto* manager = holder->AddComponent<HandManager>();
  manager->_hand = hand;
  manager->_animatorController = animator;
  return manager;
}

void HandManager::Awake() {
  if (eng::GameObject* hand = _hand.get()) hand->SetActive(false);
}

void HandManager::OnDestroy() { KillHandTween(); }

bool HandManager::IsShown() const {
  const eng::GameObject* hand = _hand.get();
  return hand != nullptr && hand->activeSelf();
}

eng::Transform* HandManager::HandTransform() const {
  eng::GameObject* hand = _hand.get();
  return hand ? hand->transform() : nullptr;
}

void HandManager::Show() { SetIdleState(); }

// DisableHand kills the drag tween only while _animationRunning is set. Going through SetIdleState
// first sets it, so the tween is killed even after AnimationDoFingerUp has cleared the flag.
void HandManager::Hide() {
  SetIdleState();
  DisableHand();
}

void HandManager::PlaceHand(eng::Vec3 position, float rotation, float sizePercentage) {
  SetHandPosition(position);
  SetHandRotation(rotation);
  SetHandSize(sizePercentage);
}

void HandManager::AnimationDoTap(eng::Vec3 position, float rotationPosition, float sizePercentage, bool flip) {
  SetTapState();
  PlaceHand(position, rotationPosition, sizePercentage);
  // Has to come after PlaceHand, whose SetHandSize would overwrite the mirrored scale.
  if (flip) FlipHand();
}

void HandManager::AnimationDoPinch(eng::Vec3 position, float rotationPosition, float sizePercentage) {
  SetPinchState();
  PlaceHand(position, rotationPosition, sizePercentage);
}

// Neither shows the hand nor sets its size, so Show or another animation has to come first.
void HandManager::AnimationDoFingerDown(eng::Vec3 position, float rotationPosition) {
  SetFingerDownState();
  SetHandPosition(position);
  SetHandRotation(rotationPosition);
}

// With 0 or less the hand stays on screen. Clearing _animationRunning lets the delayed hide go
// ahead and ends a vertical drag after its current round.
void HandManager::AnimationDoFingerUp(float hideAfterSeconds) {
  SetFingerUpState();
  _animationRunning = false;
  // Drops an earlier wait, so that only the newest delay counts.
  StopRoutine(hideRoutine_);
  if (hideAfterSeconds > 0) hideRoutine_ = StartRoutine(HideAfter(hideAfterSeconds));
}

eng::Routine HandManager::HideAfter(float seconds) {
  co_await eng::WaitSeconds{seconds};
  // A tap, pinch, drag or Show during the wait has set the flag again, and the hand now belongs to
  // it.
  if (_animationRunning) co_return;
  SetIdleState();
  DisableHand();
}

void HandManager::SetDragHorizontalLoop(eng::Vec3 startPosition, eng::Vec3 endPosition, float rotationPosition,
                                        float sizePercentage, bool jump, float seconds) {
  eng::Log::Info("SetDragLoop");
  SetIdleState();
  PlaceHand(startPosition, rotationPosition, sizePercentage);
  eng::Transform* hand = HandTransform();
  if (!hand) return;
  // An earlier loop would go on moving the same hand alongside the new one.
  KillHandTween();
  auto loop = eng::Sequence::Create();
  loop->AppendCallback([this] { SetFingerDownState(); }).AppendInterval(DRAG_PAUSE_BEFORE);
  // The jump goes to the end's x and y, the plain move changes x alone. From (100, 50) to (300,
  // 80) the jump lands at (300, 80) and the move at (300, 50).
  if (jump) loop->Append(eng::tweens::Jump(*hand, {endPosition.x, endPosition.y, hand->position().z}, JUMP_HEIGHT, 1, seconds));
  else loop->Append(eng::tweens::MoveX(*hand, endPosition.x, seconds));
  loop->AppendCallback([this] { SetFingerUpState(); })
      .AppendInterval(DRAG_PAUSE_AFTER)
      .Append(eng::tweens::Move(*hand, startPosition, DRAG_BACK_SHARE * seconds));
  loop->SetLoops(-1).SetTarget(_hand.get());
  _currentHandTween = loop;
}

void HandManager::SetDragVerticalLoop(eng::Vec3 startPosition, eng::Vec3 endPosition, float rotationPosition,
                                      float sizePercentage, float seconds) {
  eng::Log::Info("SetDragLoop Vertical");
  // Has to run before the routine starts, since the routine's loop ends at once when
  // _animationRunning is false.
  SetIdleState();
  PlaceHand(startPosition, rotationPosition, sizePercentage);
  StopRoutine(verticalRoutine_);
  verticalRoutine_ = StartRoutine(RunDragLoopVertical(startPosition, endPosition, seconds));
}

// The moves are not awaited; each is followed by a wait of the same length. The flag is tested
// only between rounds, while DisableHand stops the routine outright. The hand is looked up again
// after each wait, as it may be gone by then.
eng::Routine HandManager::RunDragLoopVertical(eng::Vec3 startPosition, eng::Vec3 endPosition, float seconds) {
  eng::Log::Info("StartUp animation RunDragLoop Vertical");
  while (_animationRunning && HandTransform()) {
    eng::Log::Info("Running RunDragLoop Vertical");
    SetFingerDownState();
    co_await eng::WaitSeconds{DRAG_PAUSE_BEFORE};
    if (eng::Transform* hand = HandTransform()) eng::tweens::Move(*hand, endPosition, seconds)->SetTarget(_hand.get());
    co_await eng::WaitSeconds{seconds};
    SetFingerUpState();
    co_await eng::WaitSeconds{DRAG_PAUSE_AFTER};
    if (eng::Transform* hand = HandTransform())
      eng::tweens::Move(*hand, startPosition, DRAG_BACK_SHARE * seconds)->SetTarget(_hand.get());
    co_await eng::WaitSeconds{DRAG_BACK_SHARE * seconds};
  }
}

void HandManager::SetHandPosition(eng::Vec3 position) {
  if (eng::Transform* hand = HandTransform()) hand->SetPosition(position);
}

void HandManager::SetHandRotation(float rotation) {
  if (eng::Transform* hand = HandTransform()) hand->SetRotation(rotation);
}

// 100 is full size, so 50 gives a scale of 0.5 on each axis. Writing all three axes also undoes an
// earlier FlipHand.
void HandManager::SetHandSize(float sizePercentage) {
  float size = sizePercentage / 100;
  if (eng::Transform* hand = HandTransform()) hand->SetLocalScale({size, size, size});
}

// Mirrors the current scale, so a second call turns the hand back.
void HandManager::FlipHand() {
  if (eng::Transform* hand = HandTransform()) {
    eng::Vec3 scale = hand->localScale();
    hand->SetLocalScale({-scale.x, scale.y, scale.z});
  }
}

void HandManager::EnableHand() {
  eng::GameObject* hand = _hand.get();
  if (!hand) return;
  hand->SetActive(true);
  // Drawn over the controls it points at.
  if (eng::Transform* holder = transform()) holder->SetAsLastSibling();
}

void HandManager::DisableHand() {
  if (eng::GameObject* hand = _hand.get()) hand->SetActive(false);
  if (_animationRunning) KillHandTween();
  _animationRunning = false;
  StopRoutine(verticalRoutine_);
}

void HandManager::KillHandTween() {
  if (_currentHandTween) _currentHandTween->Kill();
  _currentHandTween.reset();
}

void HandManager::SetState(AnimationState state, bool value) {
  if (eng::Animator* animator = _animatorController.get()) animator->SetBool(NameOf(state), value);
}

// Idle has no flag of its own to raise: with the other four cleared, the animator's transitions
// lead back to it. _animationRunning becomes true here even though the hand only idles, and that
// cancels a pending HideAfter.
void HandManager::SetIdleState() {
  EnableHand();
  for (State state : {State::FingerDown, State::FingerUp, State::Tap, State::Pinch}) SetState(state, false);
  _animationRunning = true;
}

void HandManager::SetPinchState() {
  SetIdleState();
  SetState(State::Pinch, true);
}

void HandManager::SetTapState() {
  SetIdleState();
  SetState(State::Tap, true);
}

// The finger-up state is entered from finger down only; clearing it returns to idle.
void HandManager::SetFingerDownState() {
  // Cleared before the press, or a flag left from the last release could send the animator
  // straight from finger down to finger up.
  SetState(State::FingerUp, false);
  SetState(State::FingerDown, true);
}

void HandManager::SetFingerUpState() {
  // Raised before FingerDown is cleared. The other way round, the animator could leave for idle
  // first and never play the release.
  SetState(State::FingerUp, true);
  SetState(State::FingerDown, false);
}
