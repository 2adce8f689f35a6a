#include "platform/backend/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr int kMouseFinger = 0;
constexpr int kMirrorFinger = 1;
constexpr float kGestureGain = 2;  // a trackpad pinch's distance change (pad widths) to a factor
constexpr float kMaxPinchFactor = 2;

bool KeyFor(const SDL_Keysym& keysym, bool typing, Key& key) {
  switch (keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: key = Key::Back; return true;
    case SDLK_BACKSPACE: key = typing ? Key::Backspace : Key::Back; return true;
    case SDLK_z:
      if (!(keysym.mod & KMOD_CTRL)) return false;
      key = Key::Undo;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = Key::Enter; return true;
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_HOME: key = Key::Home; return true;
    case SDLK_END: key = Key::End; return true;
    case SDLK_DELETE: key = Key::Delete; return true;
    case SDLK_TAB: key = Key::Tab; return true;
    default: return false;
  }
}

// Held keys repeat only where a repeat means something (editing, undo); Back and Enter act once.
bool Repeats(Key key) { return key != Key::Back && key != Key::Enter && key != Key::Tab; }

}  // namespace

void SdlInput::SetScreen(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
  width_ = std::max(1, pixelWidth);
  height_ = std::max(1, pixelHeight);
  scaleX_ = windowWidth > 0 ? static_cast<float>(width_) / windowWidth : 1;
  scaleY_ = windowHeight > 0 ? static_cast<float>(height_) / windowHeight : 1;
}

Vec2 SdlInput::ToScreen(float windowX, float windowY) const {
  return {windowX * scaleX_, static_cast<float>(height_ - 1) - windowY * scaleY_};
}

void SdlInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID) HandleButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      pointer_ = ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      if (finger0_) input_.FingerMove(kMouseFinger, pointer_);
      if (finger1_) input_.FingerMove(kMirrorFinger, Mirrored());
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID || finger0_ || !touches_.empty() || event.wheel.preciseY == 0) break;
      float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
      PinchBy(std::pow(kWheelZoomStep, notches), pointer_);
      break;
    }
    case SDL_MULTIGESTURE:
      // A touch screen's fingers arrive as real touches already; only trackpads pinch this way.
      if (deviceTypeOf_(event.mgesture.touchId) == SDL_TOUCH_DEVICE_DIRECT) break;
      if (finger0_ || !touches_.empty()) break;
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

void SdlInput::HandleButton(const SDL_MouseButtonEvent& event, bool down) {
  if (event.button != SDL_BUTTON_LEFT && event.button != SDL_BUTTON_RIGHT) return;
  pointer_ = ToScreen(static_cast<float>(event.x), static_cast<float>(event.y));
  if (down && !touches_.empty()) return;  // a touch screen in use owns the fingers
  (event.button == SDL_BUTTON_LEFT ? leftHeld_ : rightHeld_) = down;
  if (down && pinch_.active) EndPinch(false);
  MatchMouseFingers();
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& event) {
  bool ctrl = (event.keysym.mod & KMOD_CTRL) != 0;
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
    if (it != touches_.end()) return;
    int id = FreeTouchId();
    touches_[event.fingerId] = id;
    input_.FingerDown(id, position);
  } else if (it != touches_.end()) {
    if (event.type == SDL_FINGERMOTION) {
      input_.FingerMove(it->second, position);
    } else {
      input_.FingerMove(it->second, position);
      input_.FingerUp(it->second);
      touches_.erase(it);
    }
  }
}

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
  pinch_.target = std::clamp(pinch_.target * factor, kMinPinchDistance, maxDistance);
  pinch_.framesLeft = kPinchFrames;
}

void SdlInput::BeginFrame() {
  if (!pinch_.active) return;
  if (pinch_.justStarted) {
    pinch_.justStarted = false;  // the fingers go down alone in their first frame
    return;
  }
  if (pinch_.framesLeft == 0) {
    EndPinch(false);
    return;
  }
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

void SdlInput::CancelAll() {
  EndPinch(true);
  if (finger0_) input_.FingerCancel(kMouseFinger);
  if (finger1_) input_.FingerCancel(kMirrorFinger);
  for (auto& [sdlId, id] : touches_) input_.FingerCancel(id);
  touches_.clear();
  leftHeld_ = rightHeld_ = ctrlHeld_ = false;
  finger0_ = finger1_ = false;
}

}  // namespace eng
