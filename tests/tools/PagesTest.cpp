/*
 * Checks the committed coloring pages, their generated table and the gradient masks. Decode turns
 * a resource file into a texture, which the page tests use in two ways. Whole-catalogue checks
 * share FactsOfListedPages, which decodes the listed pages once, while the flood-fill and
 * line-width checks load only the kSample pages through LoadPage. Two further tests run the
 * generator again and compare its result with the committed files exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chrome/SettingsTheme.h"
#include "catalogue/mandalagen/MandalaPlan.h"
#include "pagegen/PageOutput.h"
#include "pagegen/TableSource.h"
#include "platform/ImageCodec.h"

namespace {

constexpr int kPageSize = 1024;
constexpr int kLineAlpha = 151;  // the app reads alpha 151..255 as line art
constexpr int kCells = 256;

// A file that cannot be opened gives an empty vector rather than an error, so callers must treat
// empty as missing.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<eng::Texture2D> Decode(const std::string& resource) {
  std::vector<uint8_t> bytes = ReadBytes(std::string(MANDALA_RESOURCES) + "/" + resource);
  return bytes.empty() ? nullptr : eng::ImageCodec::DecodePng(bytes, resource);
}

// The alpha of a decoded page, top row first like the generator's pictures.
struct Page {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
  bool Line(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x] >= kLineAlpha; }
};

Page LoadPage(const std::string& name) {
  Page page;
  if (auto texture = Decode("ColoringPages/1024/" + name + ".png")) {
    page.width = texture->width();
    page.height = texture->height();
    // Texture rows count from the bottom, so walking y downwards stores the top row first: on a
    // 1024-pixel page, texture row 1023 becomes row 0 of alpha.
    for (int y = page.height - 1; y >= 0; --y) {
      for (int x = 0; x < page.width; ++x) page.alpha.push_back(texture->GetPixel32(x, y).a);
    }
  }
  return page;
}

// The box is inclusive at both ends, so its width is maxX - minX + 1.
struct Region {
  int minX, minY, maxX, maxY, pixels;
};

// Fillable regions (alpha 150 and below), flooded through edges only or through corners too.
std::vector<Region> Regions(const Page& page, bool throughCorners) {
  std::vector<int> seen(page.alpha.size(), 0);
  std::vector<Region> regions;
  std::vector<int> stack;
  for (int start = 0; start < static_cast<int>(page.alpha.size()); ++start) {
    if (seen[start] || page.alpha[start] >= kLineAlpha) continue;
    Region region{page.width, page.height, 0, 0, 0};
    // Pixels are marked when pushed, not when popped, so none enters the stack twice and the
    // region's pixel count stays exact.
    seen[start] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
      int at = stack.back();
      stack.pop_back();
      int x = at % page.width, y = at / page.width;
      region.minX = std::min(region.minX, x), region.maxX = std::max(region.maxX, x);
      region.minY = std::min(region.minY, y), region.maxY = std::max(region.maxY, y);
      ++region.pixels;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          // The equality holds for the centre and for the four corners. The centre has dx 0 and is
          // always skipped; a corner is skipped unless throughCorners is set. So dx 1, dy 0 passes
          // either way, while dx 1, dy 1 passes only with corners on.
          if ((dx == 0) == (dy == 0) && !(throughCorners && dx != 0)) continue;
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= page.width || ny >= page.height) continue;
          int next = ny * page.width + nx;
          if (seen[next] || page.alpha[next] >= kLineAlpha) continue;
          seen[next] = 1;
          stack.push_back(next);
        }
      }
    }
    regions.push_back(region);
  }
  return regions;
}

std::vector<std::string> ListedPages() {
  std::vector<std::string> names;
  for (const auto& [name, category] : SettingsTheme::ColoringPagesInCategory()) names.push_back(name);
  return names;
}

// Three pages of each family, from the start, the middle and the end of its numbering.
const std::vector<std::string> kSample = {
    "mandala_simple_01",  "mandala_simple_26",  "mandala_simple_52",  "mandala_medium_01",  "mandala_medium_38",
    "mandala_medium_75",  "mandala_complex_01", "mandala_complex_07", "mandala_complex_13",
};

// Categories come in the order of their first page: Flowers, the three mandala families, Animals.
TEST(PagesTest, TheThemeListsEachFamilyInItsCategory) {
  const std::map<std::string, std::string> prefixOf = {{"Flowers", "flower_"}, {"Simple", "mandala_simple_"}, {"Medium", "mandala_medium_"},
                                                       {"Complex", "mandala_complex_"}, {"Animals", "animal_"}};
  std::map<std::string, int> perCategory;
  std::vector<std::string> order;
  std::set<std::string> names;
  for (const auto& [name, category] : SettingsTheme::ColoringPagesInCategory()) {
    ++perCategory[category];
    names.insert(name);
    // A category is recorded whenever it differs from the entry before, so one split into two runs
    // would appear twice in order and fail the comparison below.
    if (order.empty() || order.back() != category) order.push_back(category);
    // Stops the test here, because at() on the next line throws for an unknown category.
    ASSERT_TRUE(prefixOf.count(category)) << category;
    EXPECT_EQ(name.rfind(prefixOf.at(category), 0), 0u) << name << " in " << category;
  }
  EXPECT_EQ(perCategory, (std::map<std::string, int>{{"Flowers", 16}, {"Simple", 52}, {"Medium", 75}, {"Complex", 13}, {"Animals", 21}}));
  EXPECT_EQ(order, (std::vector<std::string>{"Flowers", "Simple", "Medium", "Complex", "Animals"}));
  // The counts add up to 16 + 52 + 75 + 13 + 21 = 177 entries, so 177 distinct names mean that no
  // page is listed twice.
  EXPECT_EQ(names.size(), 177u);
}

TEST(PagesTest, PopularPagesAreListedPagesOfEveryFamily) {
  std::map<std::string, std::string> categoryOf(SettingsTheme::ColoringPagesInCategory().begin(),
                                                SettingsTheme::ColoringPagesInCategory().end());
  const auto& popular = SettingsTheme::popularColoringPages();
  ASSERT_EQ(popular.size(), 8u);
  std::set<std::string> categories;
  for (const std::string& name : popular) {
    ASSERT_TRUE(categoryOf.count(name)) << name;
    categories.insert(categoryOf[name]);
  }
  // Exactly these three: a popular page from Flowers or Animals fails as surely as a mandala
  // family with none.
  EXPECT_EQ(categories, (std::set<std::string>{"Simple", "Medium", "Complex"}));
  EXPECT_EQ(std::set<std::string>(popular.begin(), popular.end()).size(), popular.size());
}

// What the app needs of every page file, read once.
struct PageFacts {
  bool decoded = false;
  int width = 0, height = 0;
  bool black = true;  // every pixel's colour, whatever its alpha
  int line = 0, clear = 0;
  // One bit per 4 x 4 cell of the page: whether any line art lies in it.
  std::vector<uint64_t> inkedCells = std::vector<uint64_t>(kCells * kCells / 64);
};

const std::map<std::string, PageFacts>& FactsOfListedPages() {
  // The lambda runs on the first call only; the static map then serves later tests in the same
  // process without decoding the pages again.
  static const std::map<std::string, PageFacts> facts = [] {
    std::map<std::string, PageFacts> all;
    for (const std::string& name : ListedPages()) {
      // The entry is made before decoding, so a page that fails to load stays in the map with
      // decoded false for a test to find.
      PageFacts& f = all[name];
      auto texture = Decode("ColoringPages/1024/" + name + ".png");
      if (!texture) continue;
      f.decoded = true;
      f.width = texture->width();
      f.height = texture->height();
      std::vector<eng::Color32> pixels = texture->GetPixels32();
      for (size_t i = 0; i < pixels.size(); ++i) {
        const eng::Color32& pixel = pixels[i];
        f.black &= pixel.r == 0 && pixel.g == 0 && pixel.b == 0;
        f.line += pixel.a >= kLineAlpha;
        f.clear += pixel.a == 0;
        // Scales a pixel to its cell, then to a bit. On a 1024-pixel page, column 5, row 9 falls
        // in cell 1, 2, which is bit 2 * 256 + 1 = 513: word 8, bit 1. Rows are not flipped here,
        // which does not matter because the cells are compared only between pages.
        int x = static_cast<int>(i % f.width) * kCells / f.width, y = static_cast<int>(i / f.width) * kCells / f.height;
        if (pixel.a >= kLineAlpha) f.inkedCells[(y * kCells + x) / 64] |= uint64_t{1} << ((y * kCells + x) % 64);
      }
    }
    return all;
  }();
  return facts;
}

TEST(PagesTest, EveryListedPageIsABlackLineArtSquareOf1024) {
  for (const auto& [name, f] : FactsOfListedPages()) {
    ASSERT_TRUE(f.decoded) << name;
    EXPECT_EQ(f.width, kPageSize) << name;
    EXPECT_EQ(f.height, kPageSize) << name;
    EXPECT_TRUE(f.black) << name;
    // Mostly transparent, with real line art on it.
    EXPECT_GT(f.clear, kPageSize * kPageSize / 2) << name;
    EXPECT_GT(f.line, kPageSize * kPageSize / 50) << name;
  }
}

// Pages differ in more than detail: over a third of the places inked on either page are blank on the other.
TEST(PagesTest, EveryPageLooksDifferent) {
  const auto& facts = FactsOfListedPages();
  for (auto a = facts.begin(); a != facts.end(); ++a) {
    for (auto b = std::next(a); b != facts.end(); ++b) {
      int either = 0, one = 0;
      for (size_t i = 0; i < a->second.inkedCells.size(); ++i) {
        either += std::popcount(a->second.inkedCells[i] | b->second.inkedCells[i]);
        one += std::popcount(a->second.inkedCells[i] ^ b->second.inkedCells[i]);
      }
      // Multiplying avoids the rounding of an integer division. With 9000 cells inked on either
      // page, 3000 differing cells give 9000 and fail, while 3001 pass. Two blank pages also fail,
      // as 0 is not greater than 0.
      EXPECT_GT(one * 3, either) << a->first << " and " << b->first;
    }
  }
}

TEST(PagesTest, SampledPagesHaveNoRegionTooSmallToColourAndNoLeakThroughCorners) {
  for (const std::string& name : kSample) {
    Page page = LoadPage(name);
    // Flooding through corners can join these regions but never split one, so equal counts below
    // mean that no two of them meet at a corner.
    std::vector<Region> regions = Regions(page, false);
    for (const Region& r : regions) {
      EXPECT_GE(r.maxX - r.minX + 1, 12) << name << " region at " << r.minX << "," << r.minY;
      EXPECT_GE(r.maxY - r.minY + 1, 12) << name << " region at " << r.minX << "," << r.minY;
      EXPECT_GE(r.pixels, 100) << name << " region at " << r.minX << "," << r.minY;
    }
    // The app floods through corners too; no line may let it pass from one region into another.
    EXPECT_EQ(Regions(page, true).size(), regions.size()) << name;
  }
}

// Every line pixel lies in a 3 x 3 block of line pixels or, on an anti-aliased edge, touches one.
TEST(PagesTest, SampledPagesHaveLinesAtLeastThreePixelsWide) {
  for (const std::string& name : kSample) {
    Page page = LoadPage(name);
    std::vector<char> inBlock(page.alpha.size(), 0);
    for (int y = 0; y + 2 < page.height; ++y) {
      for (int x = 0; x + 2 < page.width; ++x) {
        bool block = true;
        // i runs over the block row by row: i 5 is column 2, row 1. The first loop stops at a
        // pixel that is no line, and the second then does nothing, so only complete blocks are
        // marked.
        for (int i = 0; i < 9 && block; ++i) block = page.Line(x + i % 3, y + i / 3);
        for (int i = 0; i < 9 && block; ++i) inBlock[(y + i / 3) * page.width + x + i % 3] = 1;
      }
    }
    int thin = 0;
    for (int y = 0; y < page.height; ++y) {
      for (int x = 0; x < page.width; ++x) {
        if (!page.Line(x, y) || inBlock[y * page.width + x]) continue;
        bool touches = false;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            touches |= nx >= 0 && ny >= 0 && nx < page.width && ny < page.height && inBlock[ny * page.width + nx];
          }
        }
        // A line two pixels wide holds no block, so away from thicker lines all its pixels are
        // counted here; a single fringe pixel beside a block is not.
        thin += !touches;
      }
    }
    EXPECT_EQ(thin, 0) << name;
  }
}

TEST(PagesTest, RegeneratingAPageGivesTheCommittedPixels) {
  std::vector<pagegen::MandalaPlan> plans = pagegen::PlanCatalogue();
  for (const char* name : {"mandala_simple_07", "mandala_medium_42", "mandala_complex_05"}) {
    auto plan = std::find_if(plans.begin(), plans.end(), [&](const pagegen::MandalaPlan& p) { return p.name == name; });
    ASSERT_NE(plan, plans.end()) << name;
    // All alpha values must match, with no tolerance. Comparing inside EXPECT_TRUE keeps a failure
    // to the page name instead of a dump of values.
    EXPECT_TRUE(pagegen::RenderPage(*plan).image.alpha == LoadPage(name).alpha) << name;
  }
}

TEST(PagesTest, TheCommittedPageTableIsTheGeneratorsOwn) {
  std::vector<uint8_t> committed = ReadBytes(std::string(MANDALA_RESOURCES) + "/../chrome/ColoringPageTable.cpp");
  std::vector<outlineart::OutlinePage> outlinePages;
  ASSERT_TRUE(outlineart::ReadPageList(outlineart::DefaultPageListPath(), outlinePages));
  EXPECT_EQ(std::string(committed.begin(), committed.end()), pagegen::ColoringPageTableSource(outlinePages));
}

// Grey level at a point given from the bottom-left, 0..1 across the mask.
int GreyAt(const eng::Texture2D& mask, double u, double v) {
  // A u or v of 1 lands on the last pixel, not past it. Fractions are cut off, so 0.5 on a mask
  // 256 wide reads column 127.
  eng::Color32 c = mask.GetPixel32(static_cast<int>(u * (mask.width() - 1)), static_cast<int>(v * (mask.height() - 1)));
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
  EXPECT_TRUE(c.r == c.g && c.g == c.b && c.a == 255);
  return c.r;
}

TEST(PagesTest, GradientMasksAreGreyRampsOfTheirShape) {
  auto radial = Decode("GradientMasks/radial.png");
  auto diagonal = Decode("GradientMasks/diagonal.png");
  auto ripple = Decode("GradientMasks/ripple.png");
  ASSERT_TRUE(radial && diagonal && ripple);

  EXPECT_GT(GreyAt(*radial, 0.5, 0.5), 250);
  EXPECT_GT(GreyAt(*radial, 0.5, 0.5), GreyAt(*radial, 0.5, 0.75));
  EXPECT_GT(GreyAt(*radial, 0.75, 0.5), GreyAt(*radial, 1, 0.5));
  EXPECT_LT(GreyAt(*radial, 1, 0.5), 5);

  EXPECT_LT(GreyAt(*diagonal, 0, 0), 5);
  EXPECT_GT(GreyAt(*diagonal, 1, 1), 250);
  EXPECT_NEAR(GreyAt(*diagonal, 0, 1), GreyAt(*diagonal, 1, 0), 2);
  EXPECT_LT(GreyAt(*diagonal, 0.3, 0.3), GreyAt(*diagonal, 0.6, 0.6));

  // Bright and dark rings in turn, fading towards the edge.
  std::vector<int> along;
  for (int i = 0; i <= 128; ++i) along.push_back(GreyAt(*ripple, 0.5 + i / 256.0, 0.5));
  int turns = 0, rising = 0;
  for (size_t i = 1; i < along.size(); ++i) {
    int step = along[i] > along[i - 1] ? 1 : along[i] < along[i - 1] ? -1 : 0;
    // Counts changes of direction from the centre to the right edge. Level stretches give step 0
    // and leave rising alone, so 250, 200, 200, 230 makes one turn; the first slope sets rising
    // without counting.
    turns += step != 0 && rising != 0 && step != rising;
    if (step != 0) rising = step;
  }
  EXPECT_GE(turns, 5);
  EXPECT_GT(along.front(), 250);
  EXPECT_LT(along.back(), 5);
}

}  // namespace
