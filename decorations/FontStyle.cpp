/*
 * Translates between style bit sets, their saved text and the style buttons. What FontStyleText
 * writes, ParseFontStyle reads back as the same set: 3 is saved as "3", 1 as "Bold".
 */
#include "decorations/FontStyle.h"

#include "platform/text/TextStyle.h"

namespace decorations {

namespace {

int ButtonBit(std::string_view buttonName) {
  if (buttonName == "Bold") return eng::kFontStyleBold;
  if (buttonName == "Italic") return eng::kFontStyleItalic;
  if (buttonName == "Underline") return eng::kFontStyleUnderline;
  return 0;
}

constexpr int kAllStyles = eng::kFontStyleBold | eng::kFontStyleItalic | eng::kFontStyleUnderline;

}  // namespace

int ParseFontStyle(std::string_view text) {
  if (int bit = ButtonBit(text)) return bit;
  // Digits are taken for combinations only, because single styles are written by name; "1" gives
  // 0.
  if (text == "3" || text == "5" || text == "6" || text == "7") return text[0] - '0';
  return 0;
}

std::string FontStyleText(int style) {
  // Bits outside the three styles are dropped first, so 9 is written as "Bold".
  style &= kAllStyles;
  switch (style) {
    case 0: return "Normal";
    case eng::kFontStyleBold: return "Bold";
    case eng::kFontStyleItalic: return "Italic";
    case eng::kFontStyleUnderline: return "Underline";
    default: return std::to_string(style);
  }
}

int NextFontStyle(std::string_view buttonName, int current, int previous) {
  // With bold set, Italic gives 1 ^ 2 = 3; pressed again it gives 1.
  if (int bit = ButtonBit(buttonName)) return (current ^ bit) & kAllStyles;
  return previous == -1 ? current : previous & kAllStyles;
}

bool IsStyleButtonActive(std::string_view buttonName, int style) { return (style & ButtonBit(buttonName)) != 0; }

}  // namespace decorations
