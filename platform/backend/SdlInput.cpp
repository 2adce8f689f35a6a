/*
 * Turns SDL's mouse, wheel, trackpad, touch and keyboard events into finger, pointer, key and text
 * calls on the engine's input. Button and Ctrl changes are stored as held flags, and
 * MatchMouseFingers sends the difference between those flags and the mouse fingers already down.
 * Wheel and trackpad zooming sets a target distance that BeginFrame walks two made-up fingers
 * towards, so BeginFrame has to run once before each frame. Mouse, pinch and touches draw on the
 * same finger ids, which is why the handlers check each other's state before they start.
 */
#include "platform/backend/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr int kMouseFinger = 0;
constexpr int kMirrorFinger = 1;
constexpr float kGestureGain = 2;  // a trackpad pinch's distance change (pad widths) to a factor
constexpr float kMaxPinchFactor = 2;

// True when at least one bit of `mod` is set, so a combined mask asks for one of those modifiers,
// not all of them.
bool Held(const SDL_Keysym& keysym, Uint16 mod) { return (keysym.mod & mod) != 0; }

// The digit row by position, so every layout picks pencils with the keys marked 1 to 9; the keypad's
// digits while Num Lock is on.
int DigitFor(const SDL_Keysym& keysym) {
  if (Held(keysym, KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return 0;
  if (keysym.scancode >= SDL_SCANCODE_1 && keysym.scancode <= SDL_SCANCODE_9)
    return keysym.scancode - SDL_SCANCODE_1 + 1;
  if (Held(keysym, KMOD_NUM) && keysym.scancode >= SDL_SCANCODE_KP_1 && keysym.scancode <= SDL_SCANCODE_KP_9)
    return keysym.scancode - SDL_SCANCODE_KP_1 + 1;
  return 0;
}

bool IsZeroKey(const SDL_Keysym& keysym) {
  return keysym.scancode == SDL_SCANCODE_0 || keysym.scancode == SDL_SCANCODE_KP_0 || keysym.sym == SDLK_0;
}

bool KeyFor(const SDL_Keysym& keysym, bool typing, Key& key) {
  const bool ctrl = Held(keysym, KMOD_CTRL);
  // Digits go first because the symbols below depend on the layout: on a French keyboard the
  // unshifted 6 key types a minus, which would otherwise zoom out. The sum needs Digit1 to Digit9
  // to be consecutive in Key.
  if (int digit = DigitFor(keysym)) {
    key = static_cast<Key>(static_cast<int>(Key::Digit1) + digit - 1);
    return true;
  }
  if (ctrl && IsZeroKey(keysym)) {
    key = Key::ZoomReset;
    return true;
  }
  switch (keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: key = Key::Back; return true;
    case SDLK_BACKSPACE: key = typing ? Key::Backspace : Key::Back; return true;
    case SDLK_z:
      // A plain letter is no command; while a field is focused it arrives as SDL_TEXTINPUT
      // instead.
      if (!ctrl) return false;
      key = Held(keysym, KMOD_SHIFT) ? Key::Redo : Key::Undo;
      return true;
    case SDLK_y:
      if (!ctrl) return false;
      key = Key::Redo;
      return true;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: key = Key::ZoomIn; return true;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: key = Key::ZoomOut; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = Key::Enter; return true;
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    case SDLK_HOME: key = Key::Home; return true;
    case SDLK_END: key = Key::End; return true;
    case SDLK_DELETE: key = Key::Delete; return true;
    case SDLK_TAB: key = Key::Tab; return true;
    case SDLK_F1: key = Key::Help; return true;
    case SDLK_F11: key = Key::FullScreen; return true;
    default: return false;
  }
}

// Held keys repeat only where a repeat means something (editing, undo, zooming, panning); keys that
// switch or choose something act once.
bool Repeats(Key key) {
  switch (key) {
    case Key::Back:
    case Key::Enter:
    case Key::Tab:
    case Key::ZoomReset:
    case Key::FullScreen:
    case Key::Help: return false;
    default: return DigitOf(key) == 0;
  }
}

}  // namespace

void SdlInput::SetScreen(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
  width_ = std::max(1, pixelWidth);
  height_ = std::max(1, pixelHeight);
  scaleX_ = windowWidth > 0 ? static_cast<float>(width_) / windowWidth : 1;
  scaleY_ = windowHeight > 0 ? static_cast<float>(height_) / windowHeight : 1;
}

Vec2 SdlInput::ToScreen(float windowX, float windowY) const {
  // SDL counts y down from the top, the engine up from the bottom: at height 960 and scale 1,
  // window y 0 becomes 959 and 959 becomes 0.
  return {windowX * scaleX_, static_cast<float>(height_ - 1) - windowY * scaleY_};
}

void SdlInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also makes mouse events out of touches; those are skipped, since the same touch
      // arrives as a finger event and would count twice.
      if (event.button.which != SDL_TOUCH_MOUSEID) HandleButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      MovePointer(ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      if (finger0_) input_.FingerMove(kMouseFinger, pointer_);
      if (finger1_) input_.FingerMove(kMirrorFinger, Mirrored());
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID || finger0_ || !touches_.empty() || event.wheel.preciseY == 0) break;
      float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
      // Notches multiply, so one up and one down cancel out unless the target hits a bound in
      // PinchBy.
      PinchBy(std::pow(kWheelZoomStep, notches), pointer_);
      break;
    }
    case SDL_MULTIGESTURE:
      // A touch screen's fingers arrive as real touches already; only trackpads pinch this way.
      if (deviceTypeOf_(event.mgesture.touchId) == SDL_TOUCH_DEVICE_DIRECT) break;
      if (finger0_ || !touches_.empty()) break;
      // The clamp also keeps the factor positive: a dDist of -0.6 gives 1 - 1.2 = -0.2, which
      // becomes 0.5.
      PinchBy(std::clamp(1 + event.mgesture.dDist * kGestureGain, 1 / kMaxPinchFactor, kMaxPinchFactor), pointer_);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleTouch(event.tfinger); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key); break;
    case SDL_TEXTINPUT:
      if (input_.textInputActive()) input_.TextTyped(event.text.text);
      break;
    case SDL_TEXTEDITING:
      if (input_.textInputActive()) input_.TextComposition(event.edit.text, event.edit.start);
      break;
    default: break;
  }
}

void SdlInput::MovePointer(Vec2 position) {
  // The pan needs the old pointer_, so it comes before the assignment.
  if (middleHeld_) input_.PanBy(position - pointer_);
  pointer_ = position;
  input_.PointerMove(position);
}

void SdlInput::HandleButton(const SDL_MouseButtonEvent& event, bool down) {
  Vec2 position = ToScreen(static_cast<float>(event.x), static_cast<float>(event.y));
  if (event.button == SDL_BUTTON_MIDDLE) {
    // Moving before the flag changes lets a release pan its last stretch, while a press does not
    // pan by the jump to its own position.
    MovePointer(position);
    middleHeld_ = down && touches_.empty();
    return;
  }
  if (event.button != SDL_BUTTON_LEFT && event.button != SDL_BUTTON_RIGHT) return;
  pointer_ = position;
  input_.PointerMove(position);
  if (down && !touches_.empty()) return;  // a touch screen in use owns the fingers
  (event.button == SDL_BUTTON_LEFT ? leftHeld_ : rightHeld_) = down;
  // The pinch holds both mouse finger ids, so it lifts them before the button puts them down
  // again.
  if (down && pinch_.active) EndPinch(false);
  MatchMouseFingers();
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& event) {
  bool ctrl = (event.keysym.mod & KMOD_CTRL) != 0;
  // Read from key releases too, so pressing or letting go of Ctrl in the middle of a drag adds or
  // lifts the mirror finger.
  if (ctrl != ctrlHeld_) {
    ctrlHeld_ = ctrl;
    MatchMouseFingers();
  }
  if (event.type != SDL_KEYDOWN) return;
  Key key;
  if (!KeyFor(event.keysym, input_.textInputActive(), key)) return;
  if (event.repeat && !Repeats(key)) return;
  input_.KeyPress(key);
}

// Left alone wants one finger; right, or left with Ctrl, wants two. Calling it again with nothing
// changed sends nothing.
void SdlInput::MatchMouseFingers() {
  bool want0 = leftHeld_ || rightHeld_;
  bool want1 = want0 && (ctrlHeld_ || rightHeld_);
  if (want0 && !finger0_) {
    dragStart_ = pointer_;
    input_.FingerDown(kMouseFinger, pointer_);
  }
  if (want1 && !finger1_) input_.FingerDown(kMirrorFinger, Mirrored());
  if (!want1 && finger1_) input_.FingerUp(kMirrorFinger);
  if (!want0 && finger0_) input_.FingerUp(kMouseFinger);
  finger0_ = want0;
  finger1_ = want1;
}

void SdlInput::HandleTouch(const SDL_TouchFingerEvent& event) {
  // A trackpad's fingers move the pointer; they are not touches on the screen.
  if (deviceTypeOf_(event.touchId) == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE) return;
  Vec2 position{event.x * static_cast<float>(width_ - 1), static_cast<float>(height_ - 1) * (1 - event.y)};
  auto it = touches_.find(event.fingerId);
  if (event.type == SDL_FINGERDOWN) {
    // A second down for a known finger is ignored, as are moves and lifts of an unknown one, such
    // as a touch dropped by CancelAll.
    if (it != touches_.end()) return;
    int id = FreeTouchId();
    touches_[event.fingerId] = id;
    input_.FingerDown(id, position);
  } else if (it != touches_.end()) {
    if (event.type == SDL_FINGERMOTION) {
      input_.FingerMove(it->second, position);
    } else {
      // The lift carries a position of its own, so the finger moves there first.
      input_.FingerMove(it->second, position);
      input_.FingerUp(it->second);
      touches_.erase(it);
    }
  }
}

// Smallest id not in use: during a pinch 0 and 1 are taken, so the first touch gets 2.
int SdlInput::FreeTouchId() const {
  for (int id = 0;; ++id) {
    bool used = (id == kMouseFinger && (finger0_ || pinch_.active)) ||
                (id == kMirrorFinger && (finger1_ || pinch_.active)) ||
                std::any_of(touches_.begin(), touches_.end(), [id](auto& t) { return t.second == id; });
    if (!used) return id;
  }
}

void SdlInput::PinchBy(float factor, Vec2 centre) {
  float maxDistance = 4.0f * static_cast<float>(std::max(width_, height_));
  if (!pinch_.active) {
    pinch_ = {true, true, centre, kPinchStartDistance * static_cast<float>(height_), 0, 0};
    pinch_.target = pinch_.distance;
    Vec2 half{pinch_.distance / 2, 0};
    input_.FingerDown(kMouseFinger, centre - half);
    input_.FingerDown(kMirrorFinger, centre + half);
  }
  // The factor applies to the target, not to the distance reached so far, so quick notches add up.
  // While a pinch is active its centre stays where it began and `centre` is ignored.
  pinch_.target = std::clamp(pinch_.target * factor, kMinPinchDistance, maxDistance);
  pinch_.framesLeft = kPinchFrames;
}

void SdlInput::BeginFrame() {
  if (!pinch_.active) return;
  if (pinch_.justStarted) {
    pinch_.justStarted = false;  // the fingers go down alone in their first frame
    return;
  }
  // Tested before the division below, so framesLeft is at least 1 there. The fingers lift one
  // frame after their last move.
  if (pinch_.framesLeft == 0) {
    EndPinch(false);
    return;
  }
  // Equal steps that end on the target: from 100 to 160 with 3 frames left gives 120, 140, 160. A
  // new notch on the way restarts the count from the current distance.
  pinch_.distance += (pinch_.target - pinch_.distance) / static_cast<float>(pinch_.framesLeft--);
  Vec2 half{pinch_.distance / 2, 0};
  input_.FingerMove(kMouseFinger, pinch_.centre - half);
  input_.FingerMove(kMirrorFinger, pinch_.centre + half);
}

void SdlInput::EndPinch(bool cancel) {
  if (!pinch_.active) return;
  for (int id : {kMouseFinger, kMirrorFinger}) {
    if (cancel) input_.FingerCancel(id);
    else input_.FingerUp(id);
  }
  pinch_ = {};
}

// Cancels instead of lifting. With the flags cleared, the later release of a button still held
// down finds no finger to lift, and Ctrl is read afresh from the next key event.
void SdlInput::CancelAll() {
  EndPinch(true);
  if (finger0_) input_.FingerCancel(kMouseFinger);
  if (finger1_) input_.FingerCancel(kMirrorFinger);
  for (auto& [sdlId, id] : touches_) input_.FingerCancel(id);
  touches_.clear();
  leftHeld_ = rightHeld_ = middleHeld_ = ctrlHeld_ = false;
  finger0_ = finger1_ = false;
}

}  // namespace eng
