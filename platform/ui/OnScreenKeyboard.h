// The on-screen keyboard, as a phone has one: opened with a start text, it holds the current text,
// a caret and a selection, and a status (visible while open, done on Enter, canceled on Escape or
// the back key, lost focus when closed or replaced). Text entry (SDL text input on the desktop) is
// on while it is open; the IME's composition shows through it. The event system feeds it the
// frame's typed text and keys before Update. Built on Input.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/Math.h"

namespace eng {

class Input;

struct KeyboardOptions {
  int characterLimit = 0;  // code points; 0 for no limit
  bool multiline = false;  // Enter types a line break instead of finishing
  // Whether `c` may go in at byte `at` of `text`; null allows every printable character.
  std::function<bool(const std::string& text, size_t at, char32_t c)> validate;
  Rect caretArea;  // screen pixels, where the IME shows its candidates
};

class OnScreenKeyboard {
 public:
  enum class Status { Visible, Done, Canceled, LostFocus };

  // Opens the current engine's keyboard (closing one that is open); null without an engine.
  static std::shared_ptr<OnScreenKeyboard> Open(const std::string& startText, const KeyboardOptions& options = {});
  // Whether any keyboard of the current engine is open.
  static bool visible();

  OnScreenKeyboard(Input& input, std::string startText, KeyboardOptions options);
  ~OnScreenKeyboard();
  OnScreenKeyboard(const OnScreenKeyboard&) = delete;
  OnScreenKeyboard& operator=(const OnScreenKeyboard&) = delete;

  const std::string& startText() const { return startText_; }
  const std::string& text() const { return text_; }
  // Replaces the text (limited and validated), caret at the end.
  void SetText(const std::string& text);
  Status status() const { return status_; }
  bool active() const { return status_ == Status::Visible; }
  bool done() const { return status_ == Status::Done; }
  bool wasCanceled() const { return status_ == Status::Canceled; }

  // Byte offsets into text(); the selection runs between the anchor and the caret.
  size_t caret() const { return caret_; }
  size_t selectionAnchor() const { return anchor_; }
  void SetCaret(size_t caret);
  void SetSelection(size_t anchor, size_t caret);
  void SelectAll() { SetSelection(0, text_.size()); }
  bool hasSelection() const { return anchor_ != caret_; }

  // The IME's text being composed (not yet part of text()), and its cursor in code points.
  const std::string& composition() const;
  int compositionCursor() const;

  // Closes it with `status` (LostFocus unless told otherwise); text entry goes off.
  void Close(Status status = Status::LostFocus);

  // The frame's typed text, then its editing keys, then Enter or back; called by the event system.
  void ProcessInput(const Input& input);
  // The engine is going: forget its input.
  void Detach();

 private:
  void Insert(const std::string& utf8);
  void EraseSelection();
  void Backspace();
  void DeleteForward();
  bool Accepts(size_t at, char32_t c) const;

  Input* input_;
  std::string startText_;
  std::string text_;
  KeyboardOptions options_;
  Status status_ = Status::Visible;
  size_t caret_ = 0;
  size_t anchor_ = 0;
};

}  // namespace eng
