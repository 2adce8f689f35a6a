// The fonts texts are written in: the Latin fonts in font bar order, and one non-Latin font whose
// family list reaches Arabic and CJK glyphs. Names come from saved records and are looked up only
// among these, never used as paths.
#pragma once

#include <array>
#include <string_view>

namespace decorations {

inline constexpr std::array<std::string_view, 8> kLatinFonts = {
    "Comic Neue", "Comfortaa", "Dancing Script", "Lobster Two", "Quicksand", "Lato", "Noto Sans", "Noto Serif",
};
inline constexpr std::string_view kNonLatinFont = "Noto Sans";
// Where the non-Latin font finds the glyphs it lacks (fontconfig tries them in this order).
inline constexpr std::array<std::string_view, 2> kNonLatinFallbacks = {"Noto Sans Arabic", "Noto Sans CJK SC"};

// The non-Latin font when `nonLatin`; otherwise the Latin font of that name, or the first Latin
// font when none has it.
std::string_view GetFont(std::string_view fontName, bool nonLatin);
// The font's place in the bar, or -1.
int LatinFontIndex(std::string_view fontName);

}  // namespace decorations
