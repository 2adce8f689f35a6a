// Rules over a text's words: what counts as empty, which characters every font is assumed to
// have, and whether the Latin fonts can draw what was typed. Words are plain UTF-8, never markup.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace decorations {

// Code points of the UTF-8 text; a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
// Any Unicode white space (tab, no-break space, the em space, the ideographic space, ...).
bool IsUnicodeSpace(char32_t c);
// True for the empty text too: such a text shows the example text again.
bool ContainsOnlySpaceCharacter(std::string_view utf8);
// Digits, blanks and punctuation that decide nothing about the script.
bool IsSpecialCharacter(char32_t c);

using HasCharacter = std::function<bool(std::string_view family, char32_t c)>;
// Whether the text can stay in the Latin fonts: yes when a character, other than special ones and
// white space, is in `currentFont` or the first Latin font; no when there were such characters and
// none is in either; yes for a text of special characters only.
bool IsFontSelectionAllowed(std::string_view utf8, std::string_view currentFont, const HasCharacter& hasCharacter);
// The installed fonts' answer, through fontconfig.
bool IsFontSelectionAllowed(std::string_view utf8, std::string_view currentFont);

// What the keyboard starts with: the shown words, or nothing while they are the example text.
std::string KeyboardStartText(std::string_view shown, std::string_view exampleText);

// The button bar's two tests: both detectors of its top pair, or of its bottom pair, out of view.
struct BarCrossing {
  bool top = false;
  bool bottom = false;
};
// Out of view: off the screen, above `top` (the top bar's lower edge), or over the tool bars in the
// lowest 34 % of its height.
bool IsDetectorOutOfView(eng::Vec2 screenPoint, eng::Vec2 screenSize, float top);
// The bar's new anchor height (0 below the text, 1 above) when it crosses an edge where it is and
// would cross none on the other side; nothing otherwise. `anchorY` is where its anchors are now.
std::optional<float> ButtonBarJumpTarget(BarCrossing here, BarCrossing otherSide, float anchorY);

}  // namespace decorations
