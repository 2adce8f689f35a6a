// Text entry: the on-screen keyboard's text, caret and status, and input fields typed into through
// it, with IME composition, limits, content types, Enter, Escape and focus loss.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenKeyboard.h"
#include "platform/ui/Text.h"
#include "tests/platform/UiTestFixture.h"

namespace ui_test {
namespace {

using Status = eng::OnScreenKeyboard::Status;

class UiInputFieldTest : public UiFixture {
 public:
  // Declared before the field so that they exist by the time its listeners can write to them.
  std::vector<std::string> changes, ends;
  eng::InputField* field = MakeField();
  // The engine goes after these members, and a field still being edited then ends its edit.
  ~UiInputFieldTest() override {
    // Without this the late end of the edit would append to vectors that are already destroyed.
    field->onValueChanged.Clear();
    field->onEndEdit.Clear();
  }

  // The field covers y 10 to 30. Its text and its placeholder share the same inset rectangle, so
  // only one of them should show at a time.
  eng::InputField* MakeField() {
    eng::Image* back = AddImage("Field", root(), {0, 10, 40, 20});
    auto* f = back->gameObject()->AddComponent<eng::InputField>();
    auto* text = MakeRect("Text", back->transform(), {2, 2, 36, 16})->AddComponent<eng::Text>();
    eng::TextStyle style;
    style.size = 12;
    text->SetStyle(style);
    text->SetColor(Color::Black());
    auto* placeholder = MakeRect("Placeholder", back->transform(), {2, 2, 36, 16})->AddComponent<eng::Text>();
    placeholder->SetText("Name");
    f->SetTextComponent(text);
    f->SetPlaceholder(placeholder);
    f->onValueChanged.Add([this](const std::string& s) { changes.push_back(s); });
    f->onEndEdit.Add([this](const std::string& s) { ends.push_back(s); });
    return f;
  }
  // Input is only queued by the first call; the frame delivers it, so checks can follow straight
  // after.
  void Type(const std::string& text) {
    engine.input().TextTyped(text);
    Frame();
  }
  void Key(eng::Key key) {
    engine.input().KeyPress(key);
    Frame();
  }
  // Relies on the caret object being the first child of the text, so it is called only once an
  // edit has begun.
  eng::InputCaret* caret() { return field->textComponent()->transform()->GetChild(0)->gameObject()->GetComponent<eng::InputCaret>(); }
};

TEST_F(UiInputFieldTest, TypedTextGoesInAndEnterEndsTheEdit) {
  Tap({20, 20});
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(engine.input().textInputActive());
  Type("Hi");
  EXPECT_EQ(field->text(), "Hi");
  EXPECT_EQ(field->textComponent()->text(), "Hi");
  eng::Graphic* placeholder = field->placeholder();
  ASSERT_NE(placeholder, nullptr);
  EXPECT_FALSE(placeholder->enabled());
  Type(" you");
  Key(eng::Key::Backspace);
  Key(eng::Key::Enter);
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(engine.input().textInputActive());
  // Each typed string is one change, however many characters it has. Backspace is another, and
  // Enter adds none; it only ends the edit.
  EXPECT_EQ(changes, (std::vector<std::string>{"Hi", "Hi you", "Hi yo"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"Hi yo"}));
}

TEST_F(UiInputFieldTest, TheCompositionShowsUnderlinedUntilItIsCommitted) {
  Tap({20, 20});
  Type("a");
  // The composition is shown in the text component but is not yet part of the field's value, so
  // the two texts differ: "ani" against "a".
  engine.input().TextComposition("ni", 2);
  Frame();
  EXPECT_EQ(field->text(), "a");
  EXPECT_EQ(field->textComponent()->text(), "ani");
  eng::InputCaret* inputCaret = caret();
  ASSERT_NE(inputCaret, nullptr);
  ASSERT_EQ(inputCaret->shapes().underline.size(), 1u);
  EXPECT_GT(inputCaret->shapes().underline[0].width, 3);
  // The caret may lie up to 1.5 pixels before the underline's end, which leaves room for rounding
  // and for its own width.
  EXPECT_GE(inputCaret->shapes().caret.x, inputCaret->shapes().underline[0].xMax() - 1.5f)
      << "the caret follows the composition";
  // The composition is cleared before the final text arrives. Otherwise "ni" could still be shown
  // next to the character that replaces it.
  engine.input().TextComposition("", 0);
  Type("你");
  EXPECT_EQ(field->text(), "a你");
  EXPECT_TRUE(inputCaret->shapes().underline.empty());
  EXPECT_EQ(changes.back(), "a你");
}

TEST_F(UiInputFieldTest, EscapeCancelsTheEditAndRestoresTheText) {
  field->SetText("Old");
  Tap({38, 20});  // right of the text: the caret goes to its end
  Type("er");
  EXPECT_EQ(field->text(), "Older");
  Key(eng::Key::Escape);
  EXPECT_EQ(field->text(), "Old");
  EXPECT_FALSE(field->isFocused());
  // The listener is told the restored text, not the abandoned "Older".
  EXPECT_EQ(ends, (std::vector<std::string>{"Old"}));
}

TEST_F(UiInputFieldTest, TappingElsewhereEndsTheEdit) {
  Tap({20, 20});
  Type("x");
  // The field ends at y = 30, so this tap misses it. Losing the focus keeps what was typed, unlike
  // Escape.
  Tap({20, 35});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"x"}));
}

TEST_F(UiInputFieldTest, CharacterLimitAndContentTypeFilterWhatGoesIn) {
  field->SetCharacterLimit(3);
  field->SetContentType(eng::InputField::ContentType::IntegerNumber);
  Tap({20, 20});
  Type("12a34");
  // The letter is dropped before the limit counts: "12a34" becomes "1234" and is cut to "123".
  // Cutting first would leave only "12".
  EXPECT_EQ(field->text(), "123");
  // Text set from code passes through the same filter, which accepts a leading minus.
  field->SetText("-5x");
  EXPECT_EQ(field->text(), "-5");
}

TEST_F(UiInputFieldTest, TheKeyboardHoldsStartTextTextAndStatus) {
  // The keyboard is used directly here, with no field focused.
  auto keyboard = eng::OnScreenKeyboard::Open("start");
  ASSERT_TRUE(keyboard);
  EXPECT_EQ(keyboard->status(), Status::Visible);
  EXPECT_TRUE(eng::OnScreenKeyboard::visible());
  EXPECT_TRUE(engine.input().textInputActive());
  Type(" here");
  Key(eng::Key::Left);
  // Left puts the caret before the last "e" of "start here", so Backspace removes the "r".
  Key(eng::Key::Backspace);
  EXPECT_EQ(keyboard->text(), "start hee");
  EXPECT_EQ(keyboard->startText(), "start");
  Key(eng::Key::Enter);
  EXPECT_EQ(keyboard->status(), Status::Done);
  EXPECT_FALSE(engine.input().textInputActive());

  auto second = eng::OnScreenKeyboard::Open("");
  // Only one keyboard is active at a time: opening the third takes the input from the second,
  // which ends as LostFocus and not as Canceled.
  auto third = eng::OnScreenKeyboard::Open("again");
  EXPECT_EQ(second->status(), Status::LostFocus);
  Key(eng::Key::Back);
  EXPECT_EQ(third->status(), Status::Canceled);
  // Canceling does not empty the text.
  EXPECT_EQ(third->text(), "again");
  EXPECT_FALSE(eng::OnScreenKeyboard::visible());
}

}  // namespace
}  // namespace ui_test
