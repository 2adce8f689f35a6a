// Input fields: a text edited through the on-screen keyboard (SDL text input on the desktop). A tap
// focuses the field and puts the caret there; typing goes in at the caret, the IME's composition
// shows underlined until it is committed; Enter (or focus moving away) ends the edit, Escape or
// back cancels it and restores the text it had. The placeholder shows while the text is empty.
// onValueChanged follows every change, onEndEdit the end of an edit. Built on Selectable, Text,
// InputCaret and OnScreenKeyboard.
#pragma once

#include <memory>
#include <string>

#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/ui/InputCaret.h"
#include "platform/ui/Selectable.h"

namespace eng {

class OnScreenKeyboard;
class Text;

class InputField : public Selectable, public PointerClickHandler, public SelectHandler, public DeselectHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

  InputField();
  ~InputField() override;

  const std::string& text() const { return text_; }
  // Limited to the character limit and the content type.
  void SetText(const std::string& text) { Set(text, true); }
  void SetTextWithoutNotify(const std::string& text) { Set(text, false); }
  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* placeholder);
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type);
  bool multiLine = false;
  Color caretColor{0.196f, 0.196f, 0.196f, 1};
  Color selectionColor{0.659f, 0.808f, 1, 0.75f};
  float caretWidth = 2;
  float caretBlinkRate = 0.85f;  // blinks a second; 0 keeps the caret shown

  bool isFocused() const { return keyboard_ != nullptr; }
  OnScreenKeyboard* keyboard() const { return keyboard_.get(); }
  void ActivateInputField();
  void DeactivateInputField() { EndEdit(false); }
  void SelectAll();

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  void OnPointerClick(PointerEventData& data) override;
  void OnSelect() override { ActivateInputField(); }
  void OnDeselect() override { EndEdit(false); }
  void Update() override;
  void OnDisable() override;

 private:
  void Set(const std::string& text, bool notify);
  std::string Limited(const std::string& text) const;
  void EndEdit(bool revert);
  void UpdateDisplay();
  void EnsureCaret();
  bool CaretShown() const;

  std::string text_;
  std::string originalText_;  // when the edit began, for a cancel
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  Ref<InputCaret> caret_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  std::shared_ptr<OnScreenKeyboard> keyboard_;
  double blinkStart_ = 0;
  std::string shownText_;  // what the text component shows, the composition included
  size_t shownCaret_ = 0;
  InputCaret::Shapes geometry_;
};

}  // namespace eng
