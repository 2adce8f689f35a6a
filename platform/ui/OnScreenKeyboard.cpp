/*
 * Edits a UTF-8 string with a caret and an anchor kept as byte offsets, and turns each frame's
 * typed text and keys into those edits. Text from SetText, typing and a multiline Enter goes
 * through Insert, which replaces the selection, repairs bad UTF-8 and asks Accepts about each
 * character. Both offsets stay on character boundaries, so erasing never splits a character. The
 * constructor turns the input's text entry on and the first Close turns it off, unless Detach has
 * dropped the input by then.
 */
#include "platform/ui/OnScreenKeyboard.h"

#include <glib.h>

#include <algorithm>

#include "platform/EventSystem.h"
#include "platform/Input.h"

namespace eng {

namespace {

size_t NextBoundary(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  return static_cast<size_t>(g_utf8_next_char(s.data() + i) - s.data());
}

size_t PreviousBoundary(const std::string& s, size_t i) {
  if (i == 0) return 0;
  const char* p = g_utf8_find_prev_char(s.data(), s.data() + std::min(i, s.size()));
  return p ? static_cast<size_t>(p - s.data()) : 0;
}

// The nearest character boundary at or before `i`.
size_t Boundary(const std::string& s, size_t i) {
  // An offset past the end becomes the size, itself a boundary. Bytes of the form 10xxxxxx
  // continue a character: in "é" (C3 A9) offset 1 steps back to 0.
  i = std::min(i, s.size());
  while (i > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

size_t CodePoints(const std::string& s) { return static_cast<size_t>(g_utf8_strlen(s.data(), static_cast<gssize>(s.size()))); }

std::string ValidUtf8(const std::string& s) {
  if (g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)) return s;
  // GLib returns a newly allocated string with the bad bytes replaced, which has to be released
  // with g_free after copying.
  gchar* valid = g_utf8_make_valid(s.data(), static_cast<gssize>(s.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

}  // namespace

std::shared_ptr<OnScreenKeyboard> OnScreenKeyboard::Open(const std::string& startText, const KeyboardOptions& options) {
  EventSystem* events = EventSystem::current();
  return events ? events->OpenKeyboard(startText, options) : nullptr;
}

bool OnScreenKeyboard::visible() {
  EventSystem* events = EventSystem::current();
  return events && events->keyboard() && events->keyboard()->active();
}

OnScreenKeyboard::OnScreenKeyboard(Input& input, std::string startText, KeyboardOptions options)
    : input_(&input), startText_(ValidUtf8(startText)), options_(std::move(options)) {
  // startText_ keeps the whole repaired text, while text_ takes it through the limit and the
  // validator, so the two can differ from the start.
  SetText(startText_);
  input_->SetTextInputActive(true, options_.caretArea);
}

OnScreenKeyboard::~OnScreenKeyboard() = default;

bool OnScreenKeyboard::Accepts(size_t at, char32_t c) const {
  // A line break counts as whitespace and would pass the test below, so the multiline option
  // decides it first.
  if (c == '\n') {
    if (!options_.multiline) return false;
  } else if (!g_unichar_isprint(c) && !g_unichar_isspace(c)) {
    return false;
  }
  // Counts code points, not bytes: with a limit of 3, "né" (3 bytes, 2 characters) still takes one
  // more. Insert erases the selection beforehand, so replaced text doesn't use up the limit.
  if (options_.characterLimit > 0 && CodePoints(text_) >= static_cast<size_t>(options_.characterLimit)) return false;
  return !options_.validate || options_.validate(text_, at, c);
}

void OnScreenKeyboard::Insert(const std::string& utf8) {
  EraseSelection();
  std::string valid = ValidUtf8(utf8);
  for (const char* p = valid.data(); p < valid.data() + valid.size(); p = g_utf8_next_char(p)) {
    char32_t c = g_utf8_get_char(p);
    if (c == '\r') c = '\n';
    // A refused character is skipped and the rest still tried; the validator sees the text with
    // the earlier ones already in.
    if (!Accepts(caret_, c)) continue;
    char bytes[6];
    int n = g_unichar_to_utf8(c, bytes);
    text_.insert(caret_, bytes, static_cast<size_t>(n));
    caret_ += static_cast<size_t>(n);
  }
  anchor_ = caret_;
}

void OnScreenKeyboard::SetText(const std::string& text) {
  text_.clear();
  caret_ = anchor_ = 0;
  Insert(text);
}

void OnScreenKeyboard::SetCaret(size_t caret) { SetSelection(caret, caret); }

void OnScreenKeyboard::SetSelection(size_t anchor, size_t caret) {
  anchor_ = Boundary(text_, anchor);
  caret_ = Boundary(text_, caret);
}

void OnScreenKeyboard::EraseSelection() {
  if (!hasSelection()) return;
  size_t from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  text_.erase(from, to - from);
  caret_ = anchor_ = from;
}

void OnScreenKeyboard::Backspace() {
  if (hasSelection()) return EraseSelection();
  size_t from = PreviousBoundary(text_, caret_);
  text_.erase(from, caret_ - from);
  caret_ = anchor_ = from;
}

void OnScreenKeyboard::DeleteForward() {
  if (hasSelection()) return EraseSelection();
  text_.erase(caret_, NextBoundary(text_, caret_) - caret_);
}

const std::string& OnScreenKeyboard::composition() const {
  static const std::string none;
  return active() && input_ ? input_->compositionString() : none;
}

int OnScreenKeyboard::compositionCursor() const { return active() && input_ ? input_->compositionCursor() : 0; }

void OnScreenKeyboard::Close(Status status) {
  if (!active()) return;
  // Visible would leave the keyboard active with text entry off, so it is turned into LostFocus.
  status_ = status == Status::Visible ? Status::LostFocus : status;
  if (input_) input_->SetTextInputActive(false);
}

void OnScreenKeyboard::ProcessInput(const Input& input) {
  if (!active()) return;
  if (!input.inputString().empty()) Insert(input.inputString());
  if (input.GetKeyDown(Key::Backspace)) Backspace();
  if (input.GetKeyDown(Key::Delete)) DeleteForward();
  // With a selection the arrows collapse it to an edge instead of moving: anchor 2 and caret 5
  // give 2 for Left and 5 for Right.
  if (input.GetKeyDown(Key::Left)) SetCaret(hasSelection() ? std::min(anchor_, caret_) : PreviousBoundary(text_, caret_));
  if (input.GetKeyDown(Key::Right)) SetCaret(hasSelection() ? std::max(anchor_, caret_) : NextBoundary(text_, caret_));
  if (input.GetKeyDown(Key::Home)) SetCaret(0);
  if (input.GetKeyDown(Key::End)) SetCaret(text_.size());
  if (input.GetKeyDown(Key::Enter)) {
    if (options_.multiline) Insert("\n");
    else Close(Status::Done);
  }
  // If Enter has just closed the keyboard, Close ignores this call and the status stays Done.
  if (input.GetKeyDown(Key::Back) || input.GetKeyDown(Key::Escape)) Close(Status::Canceled);
}

void OnScreenKeyboard::Detach() { input_ = nullptr; }

}  // namespace eng
