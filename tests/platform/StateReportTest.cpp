// The state report's JSON strings, its list of the controls a user can tap, and `tap-button`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/FrameLoop.h"
#include "platform/backend/Script.h"
#include "platform/backend/ScriptRunner.h"
#include "platform/backend/StateReport.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/UiTestFixture.h"

namespace state_report_test {
namespace {

using eng::StateReport;

// The text is raw bytes with a length, so a zero byte or a broken sequence survives; json includes
// the outer quotes.
struct JsonCase {
  std::string text;
  std::string json;
};

TEST(StateReportJsonTest, StringsAreAlwaysValidJsonAndBadUtf8BecomesReplacementCharacters) {
  // Six ASCII characters, the JSON escape itself, not the encoded bytes of the replacement
  // character.
  const std::string bad = "\\ufffd";
  // The zero byte needs an explicit length, since the bare literal would end at "a". The malformed
  // inputs include sequences cut short (E2 82 gives two replacements, one per byte), overlong
  // forms (C0 AF), a surrogate (ED A0 80) and a value above U+10FFFF (F4 90 80 80). In the last
  // case the quote after C3 must not be swallowed: it comes out as an escaped quote.
  const JsonCase cases[] = {
      {"plain.png", "\"plain.png\""},
      {"say \"hi\" \\ you", "\"say \\\"hi\\\" \\\\ you\""},
      {"tab\tline\nbell\x07unit\x1f", "\"tab\\tline\\nbell\\u0007unit\\u001f\""},
      {std::string("a\0b", 3), "\"a\\u0000b\""},
      {"\x7f", "\"\x7f\""},
      // Well-formed sequences of two, three and four bytes are kept as they are.
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xA8", "\"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xA8\""},
      {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", "\"\xEF\xBF\xBF\xF4\x8F\xBF\xBF\""},
      // Each byte that does not start a well-formed sequence is replaced on its own.
      {"\xFF", "\"" + bad + "\""},
      {"name\xFF.png", "\"name" + bad + ".png\""},
      {"\xE2\x82", "\"" + bad + bad + "\""},
      {"\xE2\x82x", "\"" + bad + bad + "x\""},
      {"\xF0\x9F\x8E", "\"" + bad + bad + bad + "\""},
      {"\x80 lone continuation", "\"" + bad + " lone continuation\""},
      {"\xC0\xAF", "\"" + bad + bad + "\""},
      {"\xC1\xBF", "\"" + bad + bad + "\""},
      {"\xE0\x80\xAF", "\"" + bad + bad + bad + "\""},
      {"\xF0\x80\x80\xAF", "\"" + bad + bad + bad + bad + "\""},
      {"\xED\xA0\x80", "\"" + bad + bad + bad + "\""},
      {"\xF4\x90\x80\x80", "\"" + bad + bad + bad + bad + "\""},
      {"\xF5\x80\x80\x80", "\"" + bad + bad + bad + bad + "\""},
      {"\xC3\"", "\"" + bad + "\\\"\""},
  };
  for (const JsonCase& c : cases) {
    std::string json = StateReport::JsonString(c.text);
    EXPECT_EQ(json, c.json) << c.text;
    // Decoding drops at least the two outer quotes, so getting the input back would mean Display
    // did not take it as a JSON string.
    EXPECT_NE(StateReport::Display(json), json) << "reads back as one JSON string: " << json;
  }
}

TEST(StateReportJsonTest, ValidTextReadsBackUnchanged) {
  for (std::string text : {"", "Flower_01", "\"quoted\" \\ slash", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xA8", "\x01\x1f\n"})
    EXPECT_EQ(StateReport::Display(StateReport::JsonString(text)), text);
}

// A 40 x 40 screen with controls that are listed, and controls that are hidden, switched off,
// off the screen, masked away or covered, which are not.
class ButtonsTest : public ui_test::UiFixture {
 public:
  ButtonsTest() {
    Button("Undo", root(), {2, 2, 10, 8});
    Button("Hidden", root(), {14, 2, 6, 8})->gameObject()->SetActive(false);
    Button("Off", root(), {22, 2, 6, 8})->SetInteractable(false);
    AddImage("Fill", root(), {30, 2, 8, 8})->gameObject()->AddComponent<eng::Toggle>();
    MakeSlider();
    AddImage("Name", root(), {24, 12, 14, 6})->gameObject()->AddComponent<eng::InputField>();

    eng::Image* list = AddImage("List", root(), {2, 20, 16, 8});
    list->gameObject()->AddComponent<eng::RectMask2D>();
    // The mask shows x from 2 to 18. Row0 at 2 to 10 is whole, Row1 at 14 to 22 keeps its left 4
    // pixels, and Row2 starts at 26, outside it.
    for (int i = 0; i < 3; ++i) Button("Row" + std::to_string(i), list->transform(), {12.0f * i, 0, 8, 8});

    // Edge runs from 34 to 44 on a 40-wide screen, so 6 of its 10 pixels stay visible.
    Button("Edge", root(), {34, 30, 10, 6});
    Button("Away", root(), {44, 30, 6, 6});
    Button("Under", root(), {2, 30, 8, 8});
    // Made after Under in the same parent, this image is drawn over it and covers it whole. It
    // carries no control, so it is not listed itself.
    AddImage("Blocker", root(), {0, 29, 12, 10});
    // A canvas drawn above the first one, though made before its controls.
    Button("Keep", top->transform(), {14, 30, 8, 6});
    Frame();
  }

  // The click handler copies the name, so clicks records the name given here even after a test
  // renames the object.
  eng::Button* Button(const std::string& name, eng::Transform* parent, eng::Rect r) {
    auto* button = AddImage(name, parent, r)->gameObject()->AddComponent<eng::Button>();
    button->onClick.Add([this, name] { clicks.push_back(name); });
    return button;
  }

  // A 20-wide slider at (2, 12) whose 4-wide handle sits at its value, 5 of 10.
  void MakeSlider() {
    eng::Image* back = AddImage("Size", root(), {2, 12, 20, 6});
    auto* slider = back->gameObject()->AddComponent<eng::Slider>();
    eng::GameObject* area = MakeRect("Handle Area", back->transform(), {0, 0, 20, 6});
    eng::Image* handle = AddImage("Handle", area->transform(), {});
    // A centred pivot puts 2 pixels of handle on either side of the value. At 5 of 10 that point
    // is x = 2 + 10 = 12, so the handle covers 10 to 14; at 0 it covers 0 to 4.
    handle->transform()->SetPivot({0.5f, 0.5f});
    handle->transform()->SetSizeDelta({4, 0});
    slider->SetHandleRect(handle->transform());
    slider->SetRange(0, 10);
    slider->SetValue(5);
  }

  // Member initialisers run before the constructor body, so this canvas exists by the time Keep is
  // added to it.
  eng::Canvas* top = MakeCanvas("Top", 1);
  std::vector<std::string> clicks;
};

// The whole string is compared, so order and absent controls count too. Size is listed by its
// handle's rectangle instead of its 20-wide track, and Keep comes last because its canvas is drawn
// on top.
TEST_F(ButtonsTest, ListsWhatAUserCanTapInDrawingOrderWithItsVisibleRectangle) {
  std::string json;
  ASSERT_TRUE(StateReport::Read("buttons", json));
  EXPECT_EQ(json,
            "[{\"name\": \"Undo\", \"kind\": \"button\", \"rect\": [2, 2, 10, 8]}, "
            "{\"name\": \"Fill\", \"kind\": \"toggle\", \"rect\": [30, 2, 8, 8]}, "
            "{\"name\": \"Size\", \"kind\": \"slider\", \"rect\": [10, 12, 4, 6]}, "
            "{\"name\": \"Name\", \"kind\": \"input\", \"rect\": [24, 12, 14, 6]}, "
            "{\"name\": \"Row0\", \"kind\": \"button\", \"rect\": [2, 20, 8, 8]}, "
            "{\"name\": \"Row1\", \"kind\": \"button\", \"rect\": [14, 20, 4, 8]}, "
            "{\"name\": \"Edge\", \"kind\": \"button\", \"rect\": [34, 30, 6, 6]}, "
            "{\"name\": \"Keep\", \"kind\": \"button\", \"rect\": [14, 30, 8, 6]}]");
}

TEST_F(ButtonsTest, FollowsTheControlsAsTheyChange) {
  eng::GameObject::Find("Blocker")->SetActive(false);
  eng::GameObject::Find("Undo")->SetActive(false);
  eng::GameObject::Find("Keep")->GetComponent<eng::Button>()->SetInteractable(false);
  eng::GameObject::Find("Size")->GetComponent<eng::Slider>()->SetValue(0);
  Frame();
  std::string json;
  ASSERT_TRUE(StateReport::Read("buttons", json));
  EXPECT_EQ(json.find("\"Undo\""), std::string::npos);
  EXPECT_EQ(json.find("\"Keep\""), std::string::npos);
  EXPECT_NE(json.find("{\"name\": \"Under\", \"kind\": \"button\", \"rect\": [2, 30, 8, 8]}"), std::string::npos);
  EXPECT_NE(json.find("{\"name\": \"Size\", \"kind\": \"slider\", \"rect\": [0, 12, 4, 6]}"), std::string::npos)
      << json;
}

class TapButtonTest : public ButtonsTest {
 public:
  // Runs the text on the fixture's loop and keeps the message for the caller. ASSERT needs a void
  // function, so a parse failure is recorded with EXPECT and the run still goes ahead.
  int Run(const std::string& text) {
    eng::Script script;
    script.name = "t.script";
    eng::ScriptError error;
    EXPECT_TRUE(eng::ScriptParser::Parse(text, script, error)) << error.reason;
    eng::ScriptRunResult result = eng::ScriptRunner(loop, ".", log).Run(script);
    message = result.message;
    return result.exitCode;
  }

  eng::LogRecorder log;
  eng::FrameLoop loop{engine};
  std::string message;
};

// The visible part of Row1 is centred at x = 16, its full rectangle at 18, the mask's right edge.
// Fill records no click, so its tap is checked through the toggle's state.
TEST_F(TapButtonTest, TapsTheCentreOfTheNamedControl) {
  EXPECT_EQ(Run("tap-button Row1\ntap-button Keep\ntap-button Undo"), eng::kExitSuccess) << message;
  EXPECT_EQ(clicks, (std::vector<std::string>{"Row1", "Keep", "Undo"}));
  EXPECT_EQ(Run("tap-button Fill"), eng::kExitSuccess) << message;
  eng::GameObject* fillControl = eng::GameObject::Find("Fill");
  ASSERT_NE(fillControl, nullptr);
  auto* toggle = fillControl->GetComponent<eng::Toggle>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isOn());
}

// Numbers count from 1 in listed order, and leaving the number out picks the first. Row2 keeps its
// own name, so number 3 finds nothing. The clicks still read Row1 and Row0 because the handlers
// hold the original names.
TEST_F(TapButtonTest, ANumberPicksOneOfTheControlsThatShareAName) {
  for (const char* row : {"Row0", "Row1"}) eng::GameObject::Find(row)->SetName("Row");
  Frame();
  EXPECT_EQ(Run("tap-button Row 2\ntap-button Row\ntap-button Row 1"), eng::kExitSuccess) << message;
  EXPECT_EQ(clicks, (std::vector<std::string>{"Row1", "Row0", "Row0"}));
  EXPECT_EQ(Run("tap-button Row 3"), eng::kExitExpectationFailed);
  EXPECT_EQ(message.rfind("t.script:1: no control number 3 named \"Row\" is on screen", 0), 0u) << message;
}

// Blocker exists without being a control and Nothing does not exist, yet both give the same
// message as a hidden control. The tap is on the script's second line, which the message names.
TEST_F(TapButtonTest, AControlThatIsNotOnScreenIsAFailedExpectation) {
  for (const char* name : {"Hidden", "Off", "Away", "Row2", "Under", "Blocker", "Nothing"}) {
    EXPECT_EQ(Run(std::string("frames 1\ntap-button ") + name + "\nframes 1"), eng::kExitExpectationFailed) << name;
    EXPECT_EQ(message, std::string("t.script:2: no control named \"") + name +
                           "\" is on screen (on screen: \"Undo\", \"Fill\", \"Size\", \"Name\", \"Row0\", \"Row1\", "
                           "\"Edge\", \"Keep\")");
  }
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
}  // namespace state_report_test
