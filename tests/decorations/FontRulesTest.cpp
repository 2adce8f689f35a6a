/*
 * Checks the rules for text decorations: which font a saved name leads to, how font styles are
 * read, written and toggled, and how typed text is decoded and judged. Styles are sums of the bits
 * 1 (bold), 2 (italic) and 4 (underline). The text rules work on UTF-8 input, where malformed
 * bytes must still give a defined result, and they decide whether a Latin font may be kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "decorations/FontStyle.h"
#include "decorations/FontTable.h"
#include "decorations/TextRules.h"

namespace {

TEST(FontTableTest, LatinNamesFindTheirFontAndAnyOtherTheFirst) {
  // Names must match in full and in case, so "Lobster" and "lato" both fall back to the first
  // font. For non-Latin text the name is not used, even when it is a known one.
  const struct {
    const char* name;
    bool nonLatin;
    const char* font;
  } cases[] = {
      {"Lobster Two", false, "Lobster Two"}, {"Noto Serif", false, "Noto Serif"},
      {"Lobster", false, "Comic Neue"},      {"", false, "Comic Neue"},
      {"lato", false, "Comic Neue"},         {"/usr/share/fonts/x.ttf", false, "Comic Neue"},
      {"Lobster Two", true, "Noto Sans"},
  };
  for (const auto& c : cases) EXPECT_EQ(decorations::GetFont(c.name, c.nonLatin), c.font) << c.name;
  // Pins a place in the table: putting a font in front of this one fails here.
  EXPECT_EQ(decorations::LatinFontIndex("Dancing Script"), 2);
}

TEST(FontStyleTest, RecordTextsAndBits) {
  // A single style is written by name and a sum by its digit, as 3 = 1 + 2. "1" is therefore no
  // valid text for bold and reads as 0, like the other unknown texts, which are then written back
  // as "Normal".
  const struct {
    const char* text;
    int style;
    const char* written;
  } cases[] = {
      {"Normal", 0, "Normal"},
      {"Bold", 1, "Bold"},
      {"Italic", 2, "Italic"},
      {"3", 3, "3"},
      {"Underline", 4, "Underline"},
      {"5", 5, "5"},
      {"6", 6, "6"},
      {"7", 7, "7"},
      {"", 0, "Normal"},
      {"8", 0, "Normal"},
      {"bold", 0, "Normal"},
      {"1", 0, "Normal"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decorations::ParseFontStyle(c.text), c.style) << c.text;
    EXPECT_EQ(decorations::FontStyleText(c.style), c.written) << c.text;
  }
}

TEST(FontStyleTest, ButtonsToggleTheirBitAndUndoSetsThePreviousStyle) {
  int style = decorations::NextFontStyle("Italic", 0, -1);
  style = decorations::NextFontStyle("Bold", style, -1);
  EXPECT_EQ(style, 3);
  EXPECT_TRUE(decorations::IsStyleButtonActive("Bold", style));
  EXPECT_FALSE(decorations::IsStyleButtonActive("Underline", style));
  // Italic is already set in 3, so pressing it again takes its bit away: 3 - 2 = 1.
  EXPECT_EQ(decorations::NextFontStyle("Italic", style, -1), 1);
  EXPECT_EQ(decorations::NextFontStyle("Previous", 3, 6), 6);
  // An unknown button leaves the style as it was.
  EXPECT_EQ(decorations::NextFontStyle("None", 3, -1), 3);
}

TEST(TextRulesTest, AnyUnicodeWhiteSpaceCountsAsEmpty) {
  // The zero-width space U+200B does not have Unicode's White_Space property, so it counts as
  // content. So does a malformed byte, which is not dropped.
  const struct {
    const char* text;
    bool blank;
  } cases[] = {
      {"", true},       {"   ", true},           {"\t\n", true},
      {"\u00A0", true}, {"\u2003 \u3000", true}, {"\u202F\u205F", true},
      {" a ", false},   {"\u200B", false},       {"\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(decorations::ContainsOnlySpaceCharacter(c.text), c.blank) << c.text;
}

TEST(TextRulesTest, MalformedUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(decorations::DecodeUtf8("a\xC3\xA9"), (std::u32string{U'a', U'\u00E9'}));
  EXPECT_EQ(decorations::DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));              // overlong '/'
  EXPECT_EQ(decorations::DecodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));  // surrogate
  // One replacement per byte, not per broken sequence: two bytes cut short give two characters.
  EXPECT_EQ(decorations::DecodeUtf8("\xE2\x82"), (std::u32string{0xFFFD, 0xFFFD}));              // cut short
}

TEST(TextRulesTest, LatinFontsStayWhileAnyWordCharacterIsTheirs) {
  // A font that has ASCII letters only.
  auto asciiOnly = [](std::string_view, char32_t c) { return c < 0x80; };
  const struct {
    const char* text;
    bool latin;
  } cases[] = {
      {"hello", true},         {"123 ?!", true},        {"", true},          {"\u3000\u00A0", true},
      {"\u0645\u0631", false}, {"\u4F60\u597D", false}, {"\u4F60 ok", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decorations::IsFontSelectionAllowed(c.text, "Lato", asciiOnly), c.latin) << c.text;
}

TEST(TextRulesTest, InstalledLatinFontsLackArabicAndCjk) {
  // No lookup is passed here, so the answer comes from the default one.
  EXPECT_TRUE(decorations::IsFontSelectionAllowed("Bonjour", "Lobster Two"));
  EXPECT_FALSE(decorations::IsFontSelectionAllowed("\u0645\u0631\u062D\u0628\u0627", "Comic Neue"));
  EXPECT_FALSE(decorations::IsFontSelectionAllowed("\u65E5\u672C\u8A9E", "Comic Neue"));
}

TEST(TextRulesTest, TheKeyboardStartsEmptyOnTheExampleText) {
  EXPECT_EQ(decorations::KeyboardStartText("Tap to type", "Tap to type"), "");
  EXPECT_EQ(decorations::KeyboardStartText("Hi", "Tap to type"), "Hi");
}

}  // namespace
