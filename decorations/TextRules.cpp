/*
 * Decides how a text's words are classed and where its button bar may go, as functions that keep
 * no state between calls. Bytes are first decoded to code points, and both the blank test and the
 * font decision work on that result, so broken input reaches them as U+FFFD. The font decision
 * takes its character lookup as a parameter, and a shorter overload supplies the font catalog's.
 * The bar functions work in two steps: detector points are tested against the screen, then the
 * crossings of both sides are weighed into a new anchor.
 */
#include "decorations/TextRules.h"

#include <algorithm>
#include <array>

#include "decorations/FontTable.h"
#include "platform/text/FontCatalog.h"

namespace decorations {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr float kLowestBarHeight = 0.34f;

constexpr std::array<char32_t, 46> kSpecialCharacters = {
    0x0020, 0x0021, 0x00A1, 0x0022, 0x0023, 0x0024, 0x20AC, 0x0025, 0x0026, 0x0028, 0x0029, 0x002A,
    0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x003A, 0x003B, 0x003C, 0x003D, 0x2260, 0x003E, 0x003F,
    0x00BF, 0x0040, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x007B, 0x007C, 0x007D, 0x007E, 0x0060,
    0x0027, 0x2014, 0x02C7, 0x00B4, 0x00B0, 0x00A8, 0x02DD, 0x00B8, 0x02D9, 0x02C9,
};

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // This length check must come before the loop, which reads up to `length` - 1 bytes past the
    // lead.
    bool ok = length > 0 && i + length <= utf8.size();
    for (int k = 1; ok && k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(utf8[i + k]);
      ok = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && c >= kSmallest[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    out.push_back(ok ? c : kReplacement);
    // A failure skips one byte only, so a good character behind a broken sequence survives: E2 82
    // 41 gives U+FFFD twice, then A.
    i += ok ? static_cast<size_t>(length) : 1;
  }
  return out;
}

bool IsUnicodeSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool ContainsOnlySpaceCharacter(std::string_view utf8) {
  std::u32string text = DecodeUtf8(utf8);
  return std::all_of(text.begin(), text.end(), IsUnicodeSpace);
}

bool IsSpecialCharacter(char32_t c) {
  return (c >= '0' && c <= '9') ||
         std::find(kSpecialCharacters.begin(), kSpecialCharacters.end(), c) != kSpecialCharacters.end();
}

bool IsFontSelectionAllowed(std::string_view utf8, std::string_view currentFont, const HasCharacter& hasCharacter) {
  bool sawOther = false;
  for (char32_t c : DecodeUtf8(utf8)) {
    // Any white space decides as little as the plain space does.
    if (IsSpecialCharacter(c) || IsUnicodeSpace(c)) continue;
    // One drawable character settles it, so mixed text stays Latin.
    if (hasCharacter(currentFont, c) || hasCharacter(kLatinFonts[0], c)) return true;
    sawOther = true;
  }
  return !sawOther;
}

bool IsFontSelectionAllowed(std::string_view utf8, std::string_view currentFont) {
  return IsFontSelectionAllowed(
      utf8, currentFont, [](std::string_view family, char32_t c) { return eng::FontCatalog::HasCharacter(family, c); });
}

std::string KeyboardStartText(std::string_view shown, std::string_view exampleText) {
  return shown == exampleText ? std::string() : std::string(shown);
}

bool IsDetectorOutOfView(eng::Vec2 p, eng::Vec2 screen, float top) {
  // Y grows upward: on a screen 1000 high, points below 340 are out.
  return p.y < kLowestBarHeight * screen.y || p.y > std::min(top, screen.y) || p.x < 0 || p.x > screen.x;
}

std::optional<float> ButtonBarJumpTarget(BarCrossing here, BarCrossing otherSide, float anchorY) {
  if (!here.top && !here.bottom) return std::nullopt;
  if (otherSide.top || otherSide.bottom) return std::nullopt;
  // With one pair out, the bar moves away from it: top out gives 0, bottom out gives 1.
  if (here.top != here.bottom) return here.top ? 0.0f : 1.0f;
  // With both pairs out, the bar swaps sides; an anchor between the two, such as 0.5, gives no
  // jump.
  if (anchorY == 1) return 0.0f;
  if (anchorY == 0) return 1.0f;
  return std::nullopt;
}

}  // namespace decorations
