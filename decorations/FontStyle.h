// Font styles as the 3-bit sets of eng::TextStyle (bold 1, italic 2, underline 4): the style
// buttons toggle a bit, records carry a style's text.
#pragma once

#include <string>
#include <string_view>

namespace decorations {

// "Bold" 1, "Italic" 2, "Underline" 4, "3", "5", "6", "7"; anything else (including "Normal") 0.
int ParseFontStyle(std::string_view text);
// "Normal", "Bold", "Italic", "Underline" for no or one style, the number for a combination.
std::string FontStyleText(int style);
// The style after a style button: "Bold", "Italic" and "Underline" toggle their bit; any other
// name takes `previous` unless it is -1, when the style stays.
int NextFontStyle(std::string_view buttonName, int current, int previous);
// Whether a style button shows its active icon.
bool IsStyleButtonActive(std::string_view buttonName, int style);

}  // namespace decorations
