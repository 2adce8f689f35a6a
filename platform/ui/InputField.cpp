/*
 * Keeps one string in step between the field, the on-screen keyboard and the text component. An
 * edit lasts exactly as long as keyboard_ is set: ActivateInputField opens it, Update copies the
 * keyboard's text into text_, and EndEdit closes it. Text set from code goes through Limited
 * first. UpdateDisplay then builds what is shown, with the composition spliced in at the caret.
 * Caret positions are byte offsets into UTF-8, while the character limit counts code points.
 */
#include "platform/ui/InputField.h"

#include <glib.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/ui/OnScreenKeyboard.h"
#include "platform/ui/RectUtility.h"
#include "platform/ui/Text.h"

namespace eng {

namespace {

// `text` is what stands already and `at` the byte offset where `c` would go. Filtering "1-2.5.0"
// as DecimalNumber gives "12.50": the minus is not at the start and the second point is a repeat.
bool Accepts(InputField::ContentType type, const std::string& text, size_t at, char32_t c) {
  bool digit = c >= '0' && c <= '9';
  switch (type) {
    case InputField::ContentType::Standard: return true;
    case InputField::ContentType::IntegerNumber:
      return digit || (c == '-' && at == 0 && text.find('-') == std::string::npos);
    case InputField::ContentType::DecimalNumber:
      return digit || (c == '-' && at == 0 && text.find('-') == std::string::npos) ||
             (c == '.' && text.find('.') == std::string::npos);
    case InputField::ContentType::Alphanumeric:
      return digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }
  return true;
}

// Bytes of the first `codePoints` characters of `s`.
size_t BytesOf(const std::string& s, int codePoints) {
  const char* p = s.data();
  const char* end = s.data() + s.size();
  // A count beyond the end stops at the end, so the result never exceeds the string's size.
  for (int i = 0; i < codePoints && p < end; ++i) p = g_utf8_next_char(p);
  return static_cast<size_t>(p - s.data());
}

}  // namespace

InputField::InputField() = default;

InputField::~InputField() = default;

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  // Without this, the same non-empty text during an edit would keep the boxes measured on the
  // previous component.
  shownText_.clear();
  UpdateDisplay();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  UpdateDisplay();
}

void InputField::SetCharacterLimit(int limit) {
  // Zero means no limit, and negative values become zero. Running the text through Set again
  // applies the new limit at once and notifies if that cut something.
  characterLimit_ = std::max(limit, 0);
  Set(text_, true);
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  Set(text_, true);
}

std::string InputField::Limited(const std::string& text) const {
  // Invalid bytes are replaced here, because g_utf8_next_char needs valid UTF-8 to land on
  // character starts. The result is a new allocation, hence the g_free.
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string in(valid);
  g_free(valid);
  std::string out;
  int count = 0;
  for (const char* p = in.data(); p < in.data() + in.size(); p = g_utf8_next_char(p)) {
    char32_t c = g_utf8_get_char(p);
    // Only kept characters count towards the limit: "a1b2" as IntegerNumber with a limit of 2
    // gives "12".
    if (characterLimit_ > 0 && count >= characterLimit_) break;
    if ((c == '\n' && !multiLine) || !Accepts(contentType_, out, out.size(), c)) continue;
    out.append(p, static_cast<size_t>(g_utf8_next_char(p) - p));
    ++count;
  }
  return out;
}

void InputField::Set(const std::string& text, bool notify) {
  std::string limited = Limited(text);
  // This comes before the early return because the keyboard can be ahead of text_; left alone, its
  // text would be copied back by the next Update.
  if (keyboard_ && keyboard_->text() != limited) keyboard_->SetText(limited);
  if (limited == text_) return;
  text_ = std::move(limited);
  UpdateDisplay();
  if (notify) onValueChanged.Raise(text_);
}

void InputField::ActivateInputField() {
  if (keyboard_ || !IsInteractable()) return;
  KeyboardOptions options;
  options.characterLimit = characterLimit_;
  options.multiline = multiLine;
  ContentType type = contentType_;
  // The lambda copies the type instead of capturing the field, so it does not depend on the
  // field's lifetime.
  options.validate = [type](const std::string& text, size_t at, char32_t c) { return Accepts(type, text, at, c); };
  if (Text* t = textComponent_.get()) options.caretArea = RectUtility::ScreenBounds(*t->transform());
  keyboard_ = OnScreenKeyboard::Open(text_, options);
  if (!keyboard_) return;
  // Kept for EndEdit(true). keyboard_ is already set when the object is selected below, so an
  // OnSelect raised by that selection returns at the first check.
  originalText_ = text_;
  EventSystem* events = EventSystem::current();
  if (events && events->currentSelectedGameObject() != gameObject()) events->SetSelectedGameObject(gameObject());
  blinkStart_ = Time::realtimeSinceStartup();
  UpdateDisplay();
}

void InputField::SelectAll() {
  if (keyboard_) keyboard_->SelectAll();
  UpdateDisplay();
}

void InputField::EndEdit(bool revert) {
  if (!keyboard_) return;
  // keyboard_ is emptied before anything else is called, so a nested EndEdit, such as one from
  // OnDeselect when the selection is cleared below, returns at once and onEndEdit is raised once.
  std::shared_ptr<OnScreenKeyboard> keyboard = std::move(keyboard_);
  keyboard_.reset();
  keyboard->Close();
  if (revert && text_ != originalText_) {
    text_ = originalText_;
    onValueChanged.Raise(text_);
  }
  EventSystem* events = EventSystem::current();
  // Cleared only if this field still holds the selection; otherwise it would take the selection
  // from the object that focus moved to.
  if (events && events->currentSelectedGameObject() == gameObject()) events->SetSelectedGameObject(nullptr);
  UpdateDisplay();
  onEndEdit.Raise(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (!IsInteractable()) return;
  ActivateInputField();
  Text* t = textComponent_.get();
  Vec2 local;
  // During a composition the shown offsets differ from the keyboard's: with 3 composed bytes after
  // the "a" of "ab", the "b" shows at 4 but is at 1 in the text. The caret is therefore left
  // alone.
  if (keyboard_ && t && keyboard_->composition().empty() &&
      RectUtility::ScreenPointToLocalPointInRectangle(*t->transform(), data.position, local)) {
    keyboard_->SetCaret(t->IndexAt(local));
    UpdateDisplay();
  }
}

void InputField::Update() {
  Selectable::Update();
  if (!keyboard_) return;
  // Copied before the status is looked at, so the last typing is in text_ when EndEdit reports it.
  if (keyboard_->text() != text_) {
    text_ = keyboard_->text();
    onValueChanged.Raise(text_);
  }
  switch (keyboard_->status()) {
    case OnScreenKeyboard::Status::Visible: UpdateDisplay(); break;
    case OnScreenKeyboard::Status::Canceled: EndEdit(true); break;
    case OnScreenKeyboard::Status::Done:
    case OnScreenKeyboard::Status::LostFocus: EndEdit(false); break;
  }
}

void InputField::OnDisable() {
  EndEdit(false);
  Selectable::OnDisable();
}

bool InputField::CaretShown() const {
  if (caretBlinkRate <= 0) return true;
  double period = 1.0 / caretBlinkRate;
  // Shown for the first half of each period: at 0.85 blinks a second that is about 0.59 s of 1.18
  // s. Resetting blinkStart_ makes the caret show at once.
  return std::fmod(Time::realtimeSinceStartup() - blinkStart_, period) < period / 2;
}

void InputField::EnsureCaret() {
  Text* t = textComponent_.get();
  if (caret_ || !t) return;
  GameObject* g = GameObject::Create("Caret", t->transform());
  g->SetLayer(t->gameObject()->layer());
  caret_ = g->AddComponent<InputCaret>();
  // Anchors at opposite corners with no size delta stretch the caret object over the text's whole
  // rectangle.
  g->transform()->SetAnchors({0, 0}, {1, 1});
  g->transform()->SetSizeDelta({});
  g->transform()->SetAnchoredPosition({});
}

void InputField::UpdateDisplay() {
  Text* t = textComponent_.get();
  std::string composition = keyboard_ ? keyboard_->composition() : std::string();
  // Clamped because the keyboard's caret may refer to text not yet copied into text_, and insert
  // throws on a position past the end.
  size_t caret = keyboard_ ? std::min(keyboard_->caret(), text_.size()) : text_.size();
  std::string shown = text_;
  shown.insert(caret, composition);
  if (Graphic* p = placeholder_.get()) p->SetEnabled(shown.empty());
  if (!t) return;
  t->SetText(shown);
  EnsureCaret();
  InputCaret* c = caret_.get();
  if (!c) return;
  // The caret object shares the text's rectangle and pivot, so both measure in the same local space.
  if (c->transform()->pivot() != t->transform()->pivot()) c->transform()->SetPivot(t->transform()->pivot());
  // The composition cursor counts characters, so it is turned into bytes. Text "abcd" with the
  // caret at 2 and composition "xy" shows "abxycd"; a cursor of 1 puts the shown caret at 3.
  size_t shownCaret = caret + BytesOf(composition, keyboard_ ? keyboard_->compositionCursor() : 0);
  // Measuring is skipped while text and caret stay the same. Without a keyboard this branch is
  // taken every time and leaves the boxes empty.
  if (shown != shownText_ || shownCaret != shownCaret_ || !keyboard_) {
    shownText_ = shown;
    shownCaret_ = shownCaret;
    blinkStart_ = Time::realtimeSinceStartup();
    geometry_ = {};
    if (keyboard_) {
      if (keyboard_->hasSelection() && composition.empty())
        geometry_.selection = t->CharacterRects(std::min(keyboard_->caret(), keyboard_->selectionAnchor()),
                                                std::max(keyboard_->caret(), keyboard_->selectionAnchor()));
      // A sixteenth of the font size, but at least 1: size 40 gives 2.5, size 10 gives 1.
      float thickness = std::max(1.0f, t->Measure().fontSize / 16);
      for (Rect r : t->CharacterRects(caret, caret + composition.size()))
        geometry_.underline.push_back({r.x, r.y, r.width, thickness});
      Rect at = t->CaretRect(shownCaret);
      geometry_.caret = {at.x - caretWidth / 2, at.y, caretWidth, at.height};
    }
    geometry_.caretColor = caretColor;
    geometry_.selectionColor = selectionColor;
    geometry_.underlineColor = t->color();
  }
  InputCaret::Shapes shapes = geometry_;
  // Set on a copy on every call, so blinking needs no new measuring and SetShapes sees a change
  // only when something differs.
  shapes.caretVisible = keyboard_ && !keyboard_->hasSelection() && CaretShown();
  c->SetShapes(shapes);
}

}  // namespace eng
