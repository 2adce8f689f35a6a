// Touch and pointer input with phases. Backends report raw finger and key events between frames;
// at the start of each frame they become the frame's touches (Began, Moved, Stationary, Ended,
// Canceled). A finger that goes down and up between two frames still shows Began, then Ended.
// The desktop adds a pointer that hovers without touching, pans by the middle button, and a full
// screen switch the backend follows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  Vec2 startPosition;
  TouchPhase phase = TouchPhase::Began;
  float deltaTime = 0;
};

// Keys the app reacts to; the desktop backends map their keyboards onto these.
enum class Key {
  Back,
  Undo,
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  Tab,
  Escape,
  Redo,
  ZoomIn,
  ZoomOut,
  ZoomReset,
  Up,
  Down,
  FullScreen,
  Help,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
};

// Keys that act on the app rather than on a text: while a text is being typed they are not
// delivered at all, so a typed "3" or Ctrl+Z never reaches the canvas.
bool IsShortcutKey(Key key);
// Digit1 to Digit9 as 1 to 9; 0 for any other key.
int DigitOf(Key key);

class Input {
 public:
  // Finger positions are kept within one screen size beyond each edge (a gesture may run off the
  // screen, but not to where the arithmetic on it overflows); positions that are not finite are
  // dropped. The engine sets the screen; until then only the second rule holds.
  void SetScreenSize(int width, int height);

  // Raw events, in the order they happened.
  void FingerDown(int id, Vec2 position);
  void FingerMove(int id, Vec2 position);
  void FingerUp(int id);
  void FingerCancel(int id);
  // Dropped while text entry is active when it is a shortcut key.
  void KeyPress(Key key);
  // The pointer hovering over the screen (a mouse), or none after it left.
  void PointerMove(Vec2 position);
  void PointerLeave();
  // A pan by the middle mouse button, in screen pixels.
  void PanBy(Vec2 delta);
  void TextTyped(const std::string& utf8);
  void TextComposition(const std::string& utf8, int cursor);

  // Turns the raw events since the last frame into this frame's touches and key presses.
  void BeginFrame(float deltaTime);

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  bool GetKeyDown(Key key) const;
  const std::vector<Key>& keysDown() const { return keys_; }  // this frame's, in the order pressed
  // Takes the key out of this frame, so readers after this one do not act on it as well.
  void ConsumeKey(Key key);
  bool hasPointer() const { return hasPointer_; }
  Vec2 pointerPosition() const { return pointer_; }
  Vec2 panDelta() const { return pan_; }                     // this frame's
  const std::string& inputString() const { return typed_; }  // text typed this frame
  const std::string& compositionString() const { return composition_; }
  int compositionCursor() const { return compositionCursor_; }
  bool AnyFingerDown() const { return !fingers_.empty(); }

  // Text entry (the on-screen keyboard on phones; IME composition on the desktop).
  void SetTextInputActive(bool active, Rect caretArea = {});
  bool textInputActive() const { return textInputActive_; }
  Event<bool, Rect> textInputChanged;  // backends follow it to start or stop text entry

  // The window fills the display; headless it is only this flag.
  void SetFullScreen(bool on);
  bool fullScreen() const { return fullScreen_; }
  Event<bool> fullScreenChanged;  // the window backend follows it

  bool multiTouchEnabled = true;

 private:
  struct RawEvent {
    enum Kind { Down, Move, Up, Cancel } kind;
    int id;
    Vec2 position;
  };
  struct Finger {
    int id;
    Vec2 position;
    Vec2 lastReported;
    Vec2 start;
    bool reportedBegan = false;
    bool ending = false;
    bool canceled = false;
  };
  Finger* FindFinger(int id);
  // False for a position to drop; otherwise clamps it to the band around the screen.
  bool KeepNearScreen(Vec2& position) const;

  std::vector<RawEvent> raw_;
  std::vector<RawEvent> later_;  // postponed to the next frame; kept to reuse its buffer
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  std::vector<Key> pendingKeys_, keys_;
  std::string pendingTyped_, typed_;
  std::string composition_;
  int compositionCursor_ = 0;
  bool textInputActive_ = false;
  bool fullScreen_ = false;
  bool hasPointer_ = false;
  Vec2 pointer_;
  Vec2 pendingPan_, pan_;
  int screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace eng
