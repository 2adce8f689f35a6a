// The picker's rules: conversions between RGB and HSV, the hue kept through black and white, the
// hue field's scale, colour codes, and the swatch row's limits, as one table of cases.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <random>

#include "tests/colour/ColorPickerFixture.h"

namespace picker_test {
namespace {

using Check = std::function<::testing::AssertionResult(ColorPickerFixture&)>;

// Pairs a readable name with a check on a live picker, and runs the table as one parameterised
// suite so each rule passes or fails under its own name. A check takes the fixture by its base
// type and returns an AssertionResult with its own message; checks on swatches cast back to
// ColorPickerRulesTest for its swatch row. The tests after the table go through lists of inputs or
// record several events: conversions both ways, broadcast order, colour codes and number fields.
struct Rule {
  const char* name;
  Check check;
};

class ColorPickerRulesTest : public ColorPickerFixture {
 public:
  // Makes a new, empty row under the picker on each call. The template hands back its swatch
  // switched off, with a graphic beside the part that colours it.
  MemoryColor* Swatches() {
    auto* memory = MakeRect("Swatches", under(), {0, 0, 200, 40})->AddComponent<MemoryColor>();
    memory->buttonTemplate = [](Transform* row) {
      GameObject* swatch = MakeRect("Swatch", row, {0, 0, 10, 10});
      swatch->SetActive(false);
      swatch->AddComponent<eng::GradationGraphic>();
      swatch->AddComponent<GradationUI>();
      return swatch;
    };
    return memory;
  }
};

::testing::AssertionResult Near(float actual, float expected, const char* what) {
  if (std::abs(actual - expected) < 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << " is " << actual << ", expected " << expected;
}

// The fallback text can equal no expected number, so a missing field fails with a clear message
// instead of a crash.
std::string FieldText(const ColorInputField* field) {
  const eng::InputField* input = field ? field->inputField.get() : nullptr;
  return input ? input->text() : "(no field)";
}

std::string TestName(const ::testing::TestParamInfo<Rule>& param) {
  std::string name;
  // GoogleTest accepts only letters, digits and underscores in these names, so "h = 1" becomes
  // h___1. Two rules that differ only in punctuation would collide. The cast matters because
  // isalnum is undefined for negative char values.
  for (const char* p = param.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// Every row runs on a freshly built fixture, so a check may leave the picker in any state.
const Rule kRules[] = {
    {"black keeps the hue set before",
     [](ColorPickerFixture& f) {
       f.picker->hsv = {0.3f, 1, 1, 1};
       f.picker->SetColor(Color::Black());
       if (auto r = Near(f.picker->hsv.v, 0, "value"); !r) return r;
       // Black hides its hue, so full saturation and value are put back to reveal it; a hue lost
       // to 0 would show as red.
       f.picker->hsv.s = 1;
       f.picker->hsv.v = 1;
       return Same(f.picker->color(), HSV{0.3f, 1, 1, 1}.ToColor());
     }},
    {"white keeps the hue set before",
     [](ColorPickerFixture& f) {
       f.picker->hsv = {0.6f, 0.5f, 0.5f, 1};
       f.picker->SetColor(Color::White());
       return Near(f.picker->hsv.h, 0.6f, "hue");
     }},
    {"grey gets hue 0",
     [](ColorPickerFixture& f) {
       f.picker->hsv = {0.6f, 0.5f, 0.5f, 1};
       f.picker->SetColor({0.5f, 0.5f, 0.5f, 1});
       // Only the two ends keep the old hue. A grey in between falls to 0, so widening the
       // exception to all greys breaks this rule.
       return Near(f.picker->hsv.h, 0, "hue");
     }},
    {"h = 1 converts as h = 0",
     [](ColorPickerFixture&) { return Same(HSV{1, 0.7f, 0.8f, 1}.ToColor(), HSV{0, 0.7f, 0.8f, 1}.ToColor()); }},
    {"the hue field shows 359 for h = 1",
     [](ColorPickerFixture& f) {
       ColorInputField* hue = f.NumberField(ColorAxis::Hue);
       f.picker->hsv = {1, 1, 1, 1};
       // Writing hsv directly tells no one, so the field has to be refreshed by hand before it is
       // read.
       f.picker->UpdateUI();
       std::string shown = FieldText(hue);
       if (shown == "359") return ::testing::AssertionSuccess();
       return ::testing::AssertionFailure() << "the field shows " << shown;
     }},
    {"400 in the hue field becomes h = 1",
     [](ColorPickerFixture& f) {
       ColorInputField* hue = f.NumberField(ColorAxis::Hue);
       hue->EndEdit("400");
       // Clamped to the top of the scale, not wrapped round to a small hue.
       return Near(f.picker->hsv.h, 1, "hue");
     }},
    {"#FF8000 is (1, 128/255, 0), opaque",
     [](ColorPickerFixture& f) {
       // Set to half first, so the check shows that a six-digit code makes the colour opaque and
       // does not leave the old alpha.
       f.picker->hsv.a = 0.5f;
       f.picker->SetColorByColorCode("#FF8000");
       return Same(f.picker->color(), {1, 128 / 255.0f, 0, 1});
     }},
    {"a 19th swatch is refused",
     [](ColorPickerFixture& f) {
       // The cast holds because Holds passes a RuleTest, which derives from ColorPickerRulesTest;
       // calling a check with a plain ColorPickerFixture would be undefined.
       MemoryColor* memory = static_cast<ColorPickerRulesTest&>(f).Swatches();
       // Eighteen different reds, 0/18 to 17/18. The last must still be 17/18 afterwards, which
       // shows that the refused white replaced nothing.
       for (int i = 0; i < 18; ++i) memory->CreateNewButton({i / 18.0f, 0, 0, 1});
       if (memory->CreateNewButton(Color::White()) != nullptr) return ::testing::AssertionFailure() << "it was made";
       if (memory->GetColors().size() != 18) return ::testing::AssertionFailure() << memory->GetColors().size();
       return Same(memory->GetColors().back(), {17 / 18.0f, 0, 0, 1});
     }},
    {"delete without a selected swatch removes the last",
     [](ColorPickerFixture& f) {
       MemoryColor* memory = static_cast<ColorPickerRulesTest&>(f).Swatches();
       memory->SetColors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
       // Cleared by hand, so the rule does not depend on whether SetColors leaves a swatch
       // selected.
       memory->currentMemory.reset();
       memory->DeleteButton();
       std::vector<Color> left = memory->GetColors();
       if (left.size() != 2) return ::testing::AssertionFailure() << left.size() << " swatches left";
       return Same(left[1], {0, 1, 0, 1});
     }},
    {"delete takes the selected swatch and selects the one after it",
     [](ColorPickerFixture& f) {
       MemoryColor* memory = static_cast<ColorPickerRulesTest&>(f).Swatches();
       memory->SetColors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
       // Choosing a swatch also makes it the selected one, which is what the delete goes by.
       memory->ColorButton(memory->Memories[1].get());
       memory->DeleteButton();
       // With green gone, blue moves from index 2 to index 1, and the selection has to follow it
       // there without a frame in between.
       if (memory->currentMemory != memory->Memories[1]) return ::testing::AssertionFailure() << "the blue is not chosen";
       return Same(memory->GetColors()[0], {1, 0, 0, 1});
     }},
};

class RuleTest : public ColorPickerRulesTest, public ::testing::WithParamInterface<Rule> {};

TEST_P(RuleTest, Holds) { EXPECT_TRUE(GetParam().check(*this)) << GetParam().name; }

INSTANTIATE_TEST_SUITE_P(Rules, RuleTest, ::testing::ValuesIn(kRules), TestName);

TEST(HsvTest, KnownColoursConvertBothWays) {
  struct Case {
    Color rgb;
    HSV hsv;
  };
  // Primaries lie at thirds of the hue circle and their mixes at sixths. For (0.5, 0.25, 0.25) the
  // value is 0.5 and the saturation (0.5 - 0.25) / 0.5 = 0.5. Black and grey get hue 0 here, since
  // FromColor has no earlier hue to keep.
  const Case cases[] = {
      {{1, 0, 0, 1}, {0, 1, 1, 1}},           {{0, 1, 0, 1}, {1 / 3.0f, 1, 1, 1}},
      {{0, 0, 1, 1}, {2 / 3.0f, 1, 1, 1}},    {{1, 1, 0, 1}, {1 / 6.0f, 1, 1, 1}},
      {{1, 0, 1, 0.5f}, {5 / 6.0f, 1, 1, 0.5f}}, {{0.5f, 0.25f, 0.25f, 1}, {0, 0.5f, 0.5f, 1}},
      {{0, 0, 0, 1}, {0, 0, 0, 1}},           {{0.4f, 0.4f, 0.4f, 1}, {0, 0, 0.4f, 1}},
  };
  for (const Case& c : cases) {
    HSV hsv = HSV::FromColor(c.rgb);
    EXPECT_NEAR(hsv.h, c.hsv.h, 1e-6f);
    EXPECT_NEAR(hsv.s, c.hsv.s, 1e-6f);
    EXPECT_NEAR(hsv.v, c.hsv.v, 1e-6f);
    EXPECT_EQ(hsv.a, c.hsv.a);
    EXPECT_TRUE(Same(c.hsv.ToColor(), c.rgb));
  }
}

TEST(HsvTest, AnyColourComesBackFromItsHsv) {
  // The fixed seed repeats the same colours on each run with the same standard library, so a
  // failing case number can be found again.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> channel(0, 1);
  for (int i = 0; i < 2000; ++i) {
    Color c{channel(random), channel(random), channel(random), channel(random)};
    EXPECT_TRUE(Same(HSV::FromColor(c).ToColor(), c, 1e-5f)) << "case " << i;
  }
}

TEST_F(ColorPickerRulesTest, ABroadcastGoesToEveryListenerInOrder) {
  std::vector<std::string> heard;
  // Scales what OnChange sends, alpha included, so (1, 0, 0, 1) arrives as (0.5, 0, 0, 0.5);
  // OnChange_Color still gets the full colour.
  picker->outputMultiplier = 0.5f;
  picker->OnChange.Add([&](Color c) {
    heard.push_back("change");
    EXPECT_TRUE(Same(c, {0.5f, 0, 0, 0.5f}));
  });
  picker->OnChange_Color.Add([&](Color c) {
    heard.push_back("color");
    EXPECT_TRUE(Same(c, {1, 0, 0, 1}));
  });
  picker->OnChange_HSV.Add([&](HSV) { heard.push_back("hsv"); });
  picker->Show(Color{1, 0, 0, 1});
  // Also proves that each listener ran exactly once; the checks inside the callbacks would pass
  // unnoticed if a callback never ran.
  EXPECT_EQ(heard, (std::vector<std::string>{"change", "color", "hsv"}));
}

TEST_F(ColorPickerRulesTest, BadColourCodesAreRefusedAndLeaveTheColour) {
  // Each code breaks one thing: no hash, too few digits, letters outside hex, a trailing space,
  // nothing at all, one digit too many. The last has the right length, but a space stands where a
  // digit belongs, which a number parser that skips blanks would let through.
  for (const char* code : {"FF8000", "#FF80", "#GG0000", "#FF8000 ", "", "#FF80001", "# FF800"}) {
    warnings.clear();
    picker->hsv = {0.25f, 0.5f, 0.75f, 1};
    EXPECT_FALSE(picker->SetColorByColorCode(code)) << code;
    EXPECT_TRUE(Warned(ColorPicker::BAD_COLOR_CODE)) << code;
    // Compared exactly: a refused code must not touch hsv, not even by a round trip through RGB.
    EXPECT_EQ(picker->hsv, (HSV{0.25f, 0.5f, 0.75f, 1})) << code;
  }
  EXPECT_TRUE(picker->SetColorByColorCode("#0a0B0c"));
  EXPECT_TRUE(Same(picker->color(), {10 / 255.0f, 11 / 255.0f, 12 / 255.0f, 1}));
  // Either case is read, but the code is always written back in capitals.
  EXPECT_EQ(ColorPicker::ColorCode(picker->color()), "#0A0B0C");
}

TEST_F(ColorPickerRulesTest, NumberFieldsRefuseWhatIsNotANumberAndShowTheValueAgain) {
  ColorInputField* red = NumberField(ColorAxis::Red);
  ColorInputField* saturation = NumberField(ColorAxis::Saturation);
  picker->Show(Color{0.2f, 0.4f, 0.6f, 1});
  const HSV before = picker->hsv;
  for (const char* text : {"nan", "NaN", "inf", "-inf", "abc", "12a", "1e3", "0x10", "--1", ".", "", " "}) {
    for (ColorInputField* field : {red, saturation}) {
      // Puts the bad text on display as typing would. Without it the old number would still be
      // there, and the check for a restored value would prove nothing.
      if (eng::InputField* input = field->inputField.get()) input->SetTextWithoutNotify(text);
      field->EndEdit(text);
      EXPECT_EQ(picker->hsv, before) << "'" << text << "'";
      // Red is 0.2 x 255 = 51. Saturation is (0.6 - 0.2) / 0.6 = 2/3, and 2/3 x 255 = 170.
      EXPECT_EQ(FieldText(field), field == red ? "51" : "170") << "'" << text << "'";
    }
  }
  red->EndEdit("255");
  EXPECT_TRUE(Same(picker->color(), {1, 0.4f, 0.6f, 1}));
  // Unlike the texts above, this is a proper number, so it is taken and brought to the bottom of
  // the scale instead of being refused.
  saturation->EndEdit("-20");
  EXPECT_EQ(picker->hsv.s, 0) << "a number below the scale clamps";
}

TEST(ColorInputFieldTest, ParsesPlainDecimalsOnly) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  // An empty value means refused. Blanks around the number, one sign and a point with digits on
  // just one side are accepted; exponents, a second point and a lone sign are not. The last text
  // is a digit outside ASCII. Exact comparison works because 12.5 and 0.5 have exact binary forms.
  const Case cases[] = {{"128", 128.0f}, {" 12.5 ", 12.5f}, {"-3", -3.0f}, {"+7", 7.0f}, {"0.", 0.0f},
                        {".5", 0.5f},    {"nan", {}},       {"inf", {}},   {"1e2", {}}, {"1.2.3", {}},
                        {"", {}},        {"-", {}},         {"٣", {}}};
  for (const Case& c : cases) EXPECT_EQ(ColorInputField::ParseNumber(c.text), c.value) << "'" << c.text << "'";
}

}  // namespace
}  // namespace picker_test
