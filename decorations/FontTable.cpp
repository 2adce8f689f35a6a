/*
 * Finds fonts by exact, case-sensitive name in the fixed table; GetFont turns an unknown Latin
 * name into the first entry, Comic Neue.
 */
#include "decorations/FontTable.h"

namespace decorations {

std::string_view GetFont(std::string_view fontName, bool nonLatin) {
  if (nonLatin) return kNonLatinFont;
  int index = LatinFontIndex(fontName);
  return kLatinFonts[index < 0 ? 0 : static_cast<size_t>(index)];
}

int LatinFontIndex(std::string_view fontName) {
  for (size_t i = 0; i < kLatinFonts.size(); ++i) {
    if (kLatinFonts[i] == fontName) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace decorations
