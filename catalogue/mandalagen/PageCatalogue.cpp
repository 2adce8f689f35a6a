/*
 * Holds the look of the three families and builds the page list from it once, on first use, so
 * that page names and counts follow from each family's prefix and page count.
 */
#include "PageCatalogue.h"


namespace pagegen {

const std::vector<FamilyStyle>& Families() {
  static const std::vector<FamilyStyle> families = {
      {Family::Simple, "Simple", "mandala_simple_", 52, 3, 4, 6, 10, 5.0, 6.0, 7.0, 70, 400, 1, 70, 46, 64, 24, 0},
      {Family::Medium, "Medium", "mandala_medium_", 75, 5, 7, 8, 14, 4.0, 4.5, 5.0, 40, 120, 3, 40, 34, 48, 20, 1},
      {Family::Complex, "Complex", "mandala_complex_", 13, 8, 11, 12, 20, 3.8, 4.0, 4.0, 26, 78, 3, 28, 26, 36, 15, 2},
  };
  return families;
}

// Family values index the list directly, so its rows must stay in enum order.
const FamilyStyle& StyleOf(Family family) { return Families()[static_cast<size_t>(family)]; }

const std::vector<PageEntry>& AllPages() {
  static const std::vector<PageEntry> pages = [] {
    std::vector<PageEntry> list;
    for (const FamilyStyle& style : Families()) {
      for (int i = 1; i <= style.pageCount; ++i) {
        std::string number = std::to_string(i);
        // Pads to two digits: page 7 of the simple family is mandala_simple_07, while 52 stays as
        // it is.
        list.push_back({style.prefix + std::string(number.size() < 2 ? "0" : "") + number, style.family});
      }
    }
    return list;
  }();
  return pages;
}

// Compares names one by one; the result points into the static list, so callers must not free it,
// and an unknown name gives null.
const PageEntry* FindPage(const std::string& name) {
  for (const PageEntry& page : AllPages()) {
    if (page.name == name) return &page;
  }
  return nullptr;
}

const std::vector<std::string>& PopularPages() {
  static const std::vector<std::string> pages = {
      "mandala_simple_18", "mandala_simple_25", "mandala_simple_31", "mandala_medium_08",
      "mandala_medium_52", "mandala_medium_61", "mandala_complex_03", "mandala_complex_07",
  };
  return pages;
}

}  // namespace pagegen
