/*
 * Checks the measurements of a text layout without painting it: automatic font size, wrapping,
 * alignment, line spacing, text direction and the handling of odd input. Nearly every test goes
 * through Lay, which sets text, style and box and returns the extents that Measure reports.
 * Expected values are mostly relations, such as wider, inside the box or on the right, rather than
 * fixed numbers, so they do not depend on exact font metrics. A few tests also look at the Pango
 * layout, the log or the count of layout passes.
 */
#include <gtest/gtest.h>
#include <pango/pango.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/text/TextLayout.h"

namespace {

using eng::Rect;
using eng::TextAlignment;
using eng::TextLayout;
using eng::TextStyle;
using eng::TextWrap;
using eng::Vec2;

constexpr float kTolerance = 0.5f;  // pixels

// The union of the ink and logical rectangles. Swashes can reach outside the logical box and
// spacing can reach outside the ink, so a fit has to hold for both.
Rect Paint(const eng::TextExtents& e) {
  float x0 = std::min(e.ink.x, e.logical.x), y0 = std::min(e.ink.y, e.logical.y);
  return {x0, y0, std::max(e.ink.xMax(), e.logical.xMax()) - x0, std::max(e.ink.yMax(), e.logical.yMax()) - y0};
}

TextStyle Style(const char* font, float size = 32) {
  TextStyle style;
  style.fontName = font;
  style.size = size;
  return style;
}

// Passing {} as the box measures text at its natural size. Callers that lay out the same object
// again check or copy the extents first.
const eng::TextExtents& Lay(TextLayout& layout, const std::string& text, const TextStyle& style, Vec2 box) {
  layout.SetText(text);
  layout.SetStyle(style);
  layout.SetBoxSize(box);
  return layout.Measure();
}

struct AutoSizeCase {
  const char* name;
  const char* text;
  const char* font;
  Vec2 box;
  int maxLines;  // a word that cannot wrap must shrink, not break
};

class TextAutoSizeTest : public ::testing::TestWithParam<AutoSizeCase> {
 protected:
  // The range from 4 to 300 is wide, so the box and not a limit should decide the size; the test
  // checks that the result is above 4.
  static TextStyle AutoStyle(const char* font) {
    TextStyle style = Style(font);
    style.autoSize = true;
    style.minSize = 4;
    style.maxSize = 300;
    style.wrap = TextWrap::Word;
    return style;
  }
};

TEST_P(TextAutoSizeTest, FindsTheLargestSizeWhoseMeasuredTextLiesInsideTheBox) {
  const AutoSizeCase& c = GetParam();
  TextLayout layout;
  const eng::TextExtents& fitted = Lay(layout, c.text, AutoStyle(c.font), c.box);
  Rect paint = Paint(fitted);
  EXPECT_GE(paint.xMin(), -kTolerance);
  EXPECT_GE(paint.yMin(), -kTolerance);
  EXPECT_LE(paint.xMax(), c.box.x + kTolerance);
  EXPECT_LE(paint.yMax(), c.box.y + kTolerance);
  EXPECT_LE(fitted.lineCount, c.maxLines);
  float size = fitted.fontSize;
  EXPECT_GT(size, 4);

  // Automatic sizing is off here, so this lays the text out at exactly half a pixel more. Overflow
  // in either direction is enough to show that the chosen size was the largest, to within that
  // step.
  TextStyle bigger = Style(c.font, size + 0.5f);
  bigger.wrap = TextWrap::Word;
  Rect biggerPaint = Paint(Lay(layout, c.text, bigger, c.box));
  EXPECT_TRUE(biggerPaint.width > c.box.x || biggerPaint.height > c.box.y) << "half a pixel larger still fits";

  // A box twice as large both ways must not lead to a smaller font.
  Lay(layout, c.text, AutoStyle(c.font), {c.box.x * 2, c.box.y * 2});
  EXPECT_GE(layout.Measure().fontSize, size);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, TextAutoSizeTest,
    ::testing::Values(AutoSizeCase{"ShortWord", "Hi", "Lato", {200, 80}, 1},
                      AutoSizeCase{"LongWord", "Supercalifragilisticexpialidocious", "Lato", {150, 80}, 1},
                      AutoSizeCase{"LongSentence", "The quick brown fox jumps over the lazy dog again and again",
                                   "Comic Neue", {200, 200}, 10},
                      AutoSizeCase{"Arabic", "مرحبا بالعالم", "Noto Sans Arabic", {200, 100}, 2},
                      AutoSizeCase{"Chinese", "你好世界，欢迎", "Noto Sans CJK SC", {120, 120}, 7},
                      AutoSizeCase{"ScriptFontWithSwashes", "Flourish", "Dancing Script", {150, 60}, 1}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The minimum wins over the box: the word stays at 12 and runs past the 30-pixel width instead of
// shrinking further.
TEST(TextLayoutTest, AutoSizeStopsAtTheMinimumWhenEvenThatOverflows) {
  TextLayout layout;
  TextStyle style = Style("Lato");
  style.autoSize = true;
  style.minSize = 12;
  style.maxSize = 40;
  const eng::TextExtents& e = Lay(layout, "Unbreakableword", style, {30, 30});
  EXPECT_FLOAT_EQ(e.fontSize, 12);
  EXPECT_GT(e.logical.width, 30);
}

TEST(TextLayoutTest, MarkupLookingTextIsDrawnLiterally) {
  std::vector<std::string> logged;
  int listener = eng::Log::AddListener([&](eng::LogLevel, std::string_view line) { logged.emplace_back(line); });
  TextLayout x;
  float xWidth = Lay(x, "x", Style("Lato"), {}).logical.width;
  TextLayout markup;
  // Read as markup, this would leave little more than "x & ", far narrower than the 14 characters
  // drawn literally. The bare & and the unclosed <i> are also invalid markup, yet nothing may be
  // logged.
  const std::string text = "<b>x</b> & <i>";
  float markupWidth = Lay(markup, text, Style("Lato"), {}).logical.width;
  eng::Log::RemoveListener(listener);

  EXPECT_GT(markupWidth, 5 * xWidth);
  EXPECT_EQ(pango_layout_get_text(markup.pangoLayout()), text);
  // The iterator starts at the first range of the text, where a parsed <b> would have left a
  // weight attribute. It belongs to the caller and has to be destroyed.
  PangoAttrIterator* it = pango_attr_list_get_iterator(pango_layout_get_attributes(markup.pangoLayout()));
  EXPECT_EQ(pango_attr_iterator_get(it, PANGO_ATTR_WEIGHT), nullptr);
  EXPECT_EQ(pango_attr_iterator_get(it, PANGO_ATTR_STYLE), nullptr);
  pango_attr_iterator_destroy(it);
  EXPECT_TRUE(logged.empty());
}

TEST(TextLayoutTest, BoldAndItalicChangeTheMeasuredWidth) {
  const std::string text = "Hello colourful world";
  // Returns the width by value, since the layout it was measured on ends with the call.
  auto width = [&](bool bold, bool italic) {
    TextStyle style = Style("Lato");
    style.bold = bold;
    style.italic = italic;
    TextLayout layout;
    return Lay(layout, text, style, {}).logical.width;
  };
  float regular = width(false, false);
  EXPECT_GT(width(true, false), regular + 1);
  EXPECT_NE(width(false, true), regular);
  EXPECT_NE(width(true, true), width(true, false));
}

struct AlignmentCase {
  const char* name;
  const char* text;
  const char* font;
  TextAlignment alignment;
  TextWrap wrap;
  bool atRight;
};

class TextAlignmentTest : public ::testing::TestWithParam<AlignmentCase> {};

// The ink must be narrower than half the box, or it could touch both sides and prove nothing. The
// 10 pixels allow for the blank space fonts leave beside a letter.
TEST_P(TextAlignmentTest, InkSitsOnTheExpectedSideOfTheBox) {
  const AlignmentCase& c = GetParam();
  TextStyle style = Style(c.font);
  style.alignment = c.alignment;
  style.wrap = c.wrap;
  TextLayout layout;
  constexpr float kBoxWidth = 400;
  const eng::TextExtents& e = Lay(layout, c.text, style, {kBoxWidth, 60});
  ASSERT_LT(e.ink.width, kBoxWidth / 2);
  if (c.atRight) {
    EXPECT_GT(e.ink.xMax(), kBoxWidth - 10);
    EXPECT_LE(e.ink.xMax(), kBoxWidth + kTolerance);
  } else {
    EXPECT_LT(e.ink.xMin(), 10);
    EXPECT_GE(e.ink.xMin(), -kTolerance);
  }
}

// Natural follows the direction of the text, even for Arabic in a Latin font, while Left and Right
// mean the actual side whatever the script. Several cases come both wrapped and on one line,
// because the side must not depend on wrapping.
INSTANTIATE_TEST_SUITE_P(
    Directions, TextAlignmentTest,
    ::testing::Values(
        AlignmentCase{"ArabicNaturalWrapping", "مرحبا", "Noto Sans Arabic", TextAlignment::Natural, TextWrap::Word, true},
        AlignmentCase{"ArabicNaturalOneLine", "مرحبا", "Noto Sans Arabic", TextAlignment::Natural, TextWrap::None, true},
        AlignmentCase{"HebrewNatural", "שלום עולם", "Noto Sans Hebrew", TextAlignment::Natural, TextWrap::Word, true},
        AlignmentCase{"ArabicInALatinFontNatural", "مرحبا", "Lato", TextAlignment::Natural, TextWrap::Word, true},
        AlignmentCase{"LatinNatural", "Hello", "Lato", TextAlignment::Natural, TextWrap::Word, false},
        AlignmentCase{"ArabicLeftWrapping", "مرحبا", "Noto Sans Arabic", TextAlignment::Left, TextWrap::Word, false},
        AlignmentCase{"ArabicLeftOneLine", "مرحبا", "Noto Sans Arabic", TextAlignment::Left, TextWrap::None, false},
        AlignmentCase{"LatinRightWrapping", "Hello", "Lato", TextAlignment::Right, TextWrap::Word, true},
        AlignmentCase{"LatinRightOneLine", "Hello", "Lato", TextAlignment::Right, TextWrap::None, true}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The five letters are measured one by one in their isolated forms and added up. The joined word
// must be more than 5 pixels narrower than that sum.
TEST(TextLayoutTest, ArabicIsShapedRightToLeftIntoJoinedForms) {
  TextLayout joined;
  const eng::TextExtents& word = Lay(joined, "مرحبا", Style("Noto Sans Arabic"), {});
  EXPECT_TRUE(word.rightToLeft);
  float isolatedWidth = 0;
  for (const char* letter : {"م", "ر", "ح", "ب", "ا"}) {
    TextLayout one;
    isolatedWidth += Lay(one, letter, Style("Noto Sans Arabic"), {}).logical.width;
  }
  EXPECT_LT(word.logical.width, isolatedWidth - 5) << "joined letters take less room than isolated ones";
}

// Setting equal values again must not cost a layout pass, while a new box width costs exactly one,
// taken by the next Measure.
TEST(TextLayoutTest, AnUnchangedLayoutIsNotLaidOutAgain) {
  TextLayout layout;
  Lay(layout, "Cached", Style("Lato"), {200, 50});
  uint64_t passes = layout.layoutPasses();
  layout.Measure();
  layout.SetText("Cached");
  layout.SetStyle(Style("Lato"));
  layout.SetBoxSize({200, 50});
  layout.Measure();
  EXPECT_EQ(layout.layoutPasses(), passes);

  layout.SetBoxSize({300, 50});
  layout.Measure();
  EXPECT_EQ(layout.layoutPasses(), passes + 1);
}

TEST(TextLayoutTest, InvalidUtf8IsReplacedAndStillMeasured) {
  TextLayout layout;
  // The literal is split so that the b is not read as part of the hex escape, and the length of 5
  // keeps the zero byte. Both the bad byte and the zero byte become U+FFFD.
  const eng::TextExtents& e = Lay(layout, std::string("a\xff" "b\0c", 5), Style("Lato"), {});
  EXPECT_EQ(layout.text(), "a\uFFFDb\uFFFDc");
  EXPECT_GT(e.logical.width, 0);
}

// A box height of 0 does not limit the number of lines. Without wrapping the sentence stays on one
// line past the width, and Char mode breaks inside a word that has no spaces.
TEST(TextLayoutTest, WrappingBreaksASentenceIntoLinesWithinTheBox) {
  TextStyle style = Style("Lato", 20);
  TextLayout layout;
  const eng::TextExtents& e = Lay(layout, "one two three four five six seven", style, {100, 0});
  EXPECT_GE(e.lineCount, 3);
  EXPECT_LE(e.logical.xMax(), 100 + kTolerance);

  style.wrap = TextWrap::None;
  EXPECT_EQ(Lay(layout, "one two three four five six seven", style, {100, 0}).lineCount, 1);

  style.wrap = TextWrap::Char;
  const eng::TextExtents& broken = Lay(layout, "Supercalifragilisticexpialidocious", style, {100, 0});
  EXPECT_GE(broken.lineCount, 3);
  EXPECT_LE(broken.logical.xMax(), 100 + kTolerance);
}

TEST(TextLayoutTest, LineSpacingScalesTheDistanceBetweenLines) {
  TextStyle style = Style("Lato", 20);
  TextLayout layout;
  float single = Lay(layout, "one\ntwo\nthree", style, {}).logical.height;
  style.lineSpacing = 2;
  float doubled = Lay(layout, "one\ntwo\nthree", style, {}).logical.height;
  EXPECT_GT(doubled, 1.6f * single);
}

// The logical rectangle is compared, since the ink's height depends on the letters. In a 100-pixel
// box the top edge sits at 0, the centre at 50 or the bottom edge at 100.
TEST(TextLayoutTest, VerticalAlignmentPlacesTheLinesInTheBox) {
  TextStyle style = Style("Lato", 20);
  TextLayout layout;
  constexpr float kHeight = 100;
  style.verticalAlignment = eng::TextVerticalAlignment::Top;
  EXPECT_NEAR(Lay(layout, "Middle", style, {200, kHeight}).logical.yMin(), 0, kTolerance);
  style.verticalAlignment = eng::TextVerticalAlignment::Middle;
  EXPECT_NEAR(Lay(layout, "Middle", style, {200, kHeight}).logical.center().y, kHeight / 2, kTolerance);
  style.verticalAlignment = eng::TextVerticalAlignment::Bottom;
  EXPECT_NEAR(Lay(layout, "Middle", style, {200, kHeight}).logical.yMax(), kHeight, kTolerance);
}

}  // namespace
