/*
 * Collects input events as they arrive and turns them, once per BeginFrame, into the state that
 * readers see for that frame. Finger events queue in raw_, update the live fingers_ and come out
 * as at most one Touch per finger, while keys, typed text and pan wait in pending members that
 * then replace last frame's. Pointer, composition, text entry and full screen state skip this
 * buffering and change at once.
 */
#include "platform/Input.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Input::FingerDown(int id, Vec2 position) {
  if (KeepNearScreen(position)) raw_.push_back({RawEvent::Down, id, position});
}
void Input::FingerMove(int id, Vec2 position) {
  if (KeepNearScreen(position)) raw_.push_back({RawEvent::Move, id, position});
}
void Input::FingerUp(int id) { raw_.push_back({RawEvent::Up, id, {}}); }
void Input::FingerCancel(int id) { raw_.push_back({RawEvent::Cancel, id, {}}); }
// Lists the keys that still work while text is typed; a newly added Key counts as a shortcut until
// it is named here.
bool IsShortcutKey(Key key) {
  switch (key) {
    case Key::Back:
    case Key::Enter:
    case Key::Backspace:
    case Key::Delete:
    case Key::Left:
    case Key::Right:
    case Key::Home:
    case Key::End:
    case Key::Tab:
    case Key::Escape: return false;
    default: return true;
  }
}

int DigitOf(Key key) {
  // Relies on Digit1 to Digit9 being consecutive in Key: Digit3 gives 2 + 1 = 3, and Help, just
  // before Digit1, gives 0.
  int digit = static_cast<int>(key) - static_cast<int>(Key::Digit1) + 1;
  return digit >= 1 && digit <= 9 ? digit : 0;
}

void Input::KeyPress(Key key) {
  if (textInputActive_ && IsShortcutKey(key)) return;
  pendingKeys_.push_back(key);
}

void Input::PointerMove(Vec2 position) {
  if (!KeepNearScreen(position)) return;
  pointer_ = position;
  hasPointer_ = true;
}

void Input::PointerLeave() { hasPointer_ = false; }

void Input::PanBy(Vec2 delta) {
  // One NaN would spoil the whole sum gathered for the frame.
  if (std::isfinite(delta.x) && std::isfinite(delta.y)) pendingPan_ = pendingPan_ + delta;
}
void Input::TextTyped(const std::string& utf8) { pendingTyped_ += utf8; }
void Input::TextComposition(const std::string& utf8, int cursor) {
  composition_ = utf8;
  compositionCursor_ = cursor;
}

void Input::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(width, 0);
  screenHeight_ = std::max(height, 0);
}

bool Input::KeepNearScreen(Vec2& position) const {
  // Tested before clamping because NaN compares false with both bounds and would pass through
  // std::clamp.
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return false;
  if (screenWidth_ > 0 && screenHeight_ > 0) {
    auto w = static_cast<float>(screenWidth_), h = static_cast<float>(screenHeight_);
    // On a screen 1000 wide, x stays within -1000 to 2000.
    position = {std::clamp(position.x, -w, 2 * w), std::clamp(position.y, -h, 2 * h)};
  }
  return true;
}

Input::Finger* Input::FindFinger(int id) {
  for (auto& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

void Input::BeginFrame(float deltaTime) {
  // Fingers that ended last frame are gone now.
  std::erase_if(fingers_, [](const Finger& f) { return f.ending; });

  // Apply raw events; a finger that goes down and up before being reported keeps its up for later.
  later_.clear();
  for (const RawEvent& e : raw_) {
    if (!later_.empty()) {
      later_.push_back(e);  // keep the order of everything after a postponed event
      continue;
    }
    Finger* f = FindFinger(e.id);
    switch (e.kind) {
      case RawEvent::Down:
        if (f) {
          later_.push_back(e);  // same id pressed again: deliver after this one ends
        } else {
          fingers_.push_back({e.id, e.position, e.position, e.position});
        }
        break;
      case RawEvent::Move:
        // Several moves in one frame collapse into the last position, so the touch carries their
        // total delta.
        if (f && !f->ending) f->position = e.position;
        break;
      case RawEvent::Up:
      case RawEvent::Cancel:
        if (!f) break;
        // The finger has not been shown as Began yet, so its end waits: down and up in one frame
        // give Began now, Ended next frame, and removal the frame after.
        if (!f->reportedBegan) {
          later_.push_back(e);
        } else {
          f->ending = true;
          f->canceled = e.kind == RawEvent::Cancel;
        }
        break;
    }
  }
  // Postponed events become the head of the next queue, and events arriving later are appended
  // behind them, which keeps the order.
  raw_.swap(later_);

  touches_.clear();
  for (auto& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.startPosition = f.start;
    t.deltaTime = deltaTime;
    if (!f.reportedBegan) {
      t.phase = TouchPhase::Began;
      f.reportedBegan = true;
    } else if (f.ending) {
      t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      t.deltaPosition = f.position - f.lastReported;
    } else if (f.position == f.lastReported) {
      t.phase = TouchPhase::Stationary;
    } else {
      t.phase = TouchPhase::Moved;
      t.deltaPosition = f.position - f.lastReported;
    }
    f.lastReported = f.position;
    touches_.push_back(t);
  }
  // Cuts only the reported list; fingers_ still tracks the others, so AnyFingerDown counts them.
  if (!multiTouchEnabled && touches_.size() > 1) touches_.resize(1);

  // Swapped, not moved, so both sides keep their buffers from frame to frame.
  keys_.swap(pendingKeys_);
  pendingKeys_.clear();
  typed_.swap(pendingTyped_);
  pendingTyped_.clear();
  pan_ = pendingPan_;
  pendingPan_ = {};
}

bool Input::GetKeyDown(Key key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

// Removes every press of the key this frame, even when it was pressed twice.
void Input::ConsumeKey(Key key) { std::erase(keys_, key); }

void Input::SetFullScreen(bool on) {
  if (on == fullScreen_) return;
  // Set before the event is raised, so a handler that calls back with the same value returns at
  // the check above.
  fullScreen_ = on;
  fullScreenChanged.Raise(on);
}

void Input::SetTextInputActive(bool active, Rect caretArea) {
  if (active == textInputActive_) return;
  textInputActive_ = active;
  if (!active) {
    composition_.clear();
    compositionCursor_ = 0;
  }
  textInputChanged.Raise(active, caretArea);
}

}  // namespace eng
