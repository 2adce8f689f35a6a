// Text styles: font family (a fontconfig name), pixel size, bold, italic and underline in any
// combination, fill and outline colours, alignment, wrapping, line spacing and automatic sizing.
// Plain values; TextLayout turns them into Pango attributes.
#pragma once

#include <string>

#include "platform/Math.h"

namespace eng {

// Natural aligns to the start of the text's direction: left for Latin, right for Arabic or Hebrew.
enum class TextAlignment { Natural, Left, Center, Right };
enum class TextVerticalAlignment { Top, Middle, Bottom };
// Word keeps words whole (a word wider than the box overflows, so auto-size shrinks it); Char
// breaks anywhere.
enum class TextWrap { None, Word, Char };

// Font styles as a 3-bit set, the form texts store and undo.
enum FontStyleBits : int { kFontStyleBold = 1, kFontStyleItalic = 2, kFontStyleUnderline = 4 };

struct TextStyle {
  std::string fontName = "Noto Sans";
  float size = 32;  // pixels; the largest fitting size replaces it when autoSize is on
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Color color = Color::Black();
  float outlineWidth = 0;  // pixels outside the glyphs' edges
  Color outlineColor = Color::Black();
  TextAlignment alignment = TextAlignment::Natural;
  TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Top;
  TextWrap wrap = TextWrap::Word;
  float lineSpacing = 1;  // times the font's line height
  bool autoSize = false;
  float minSize = 8;
  float maxSize = 200;

  int FontStyle() const {
    return (bold ? kFontStyleBold : 0) | (italic ? kFontStyleItalic : 0) | (underline ? kFontStyleUnderline : 0);
  }
  void SetFontStyle(int bits) {
    bold = (bits & kFontStyleBold) != 0;
    italic = (bits & kFontStyleItalic) != 0;
    underline = (bits & kFontStyleUnderline) != 0;
  }

  bool operator==(const TextStyle&) const = default;
};

}  // namespace eng
