/*
 * Tests the committed outline pages and the code that makes them from SVG pictures. Tests over the
 * real pages walk the page list and compare two views of each entry: the committed PNG, decoded
 * into alpha and labelled into fillable regions, and the SVG source, converted again in memory.
 * The other tests feed small SVG strings, path data or text art straight to one step. The page
 * list and the conversions sit in function-level statics filled on first use, so the tests can run
 * in any order or alone. Checks that later lines rely on use ASSERT, the rest EXPECT, so one run
 * reports as many failing pages as it can.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PageChecks.h"
#include "catalogue/mandalagen/PngFile.h"
#include "outlineart/LineCleanup.h"
#include "outlineart/PageConversion.h"
#include "outlineart/PageList.h"
#include "outlineart/ShapeMap.h"
#include "outlineart/SubpathClosing.h"
#include "outlineart/SvgSource.h"
#include "platform/ImageCodec.h"

namespace {

// Passed to outlineart::Eroded before shapes are compared with regions. It drops the rim of each
// shape, where the drawn line and its soft edge make it unclear which side a pixel belongs to.
constexpr int kShapeErosion = 12;

// A file that cannot be opened gives an empty vector, not an error, so callers must notice
// emptiness themselves or through a check that fails on it.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string PagePath(const std::string& name) {
  return std::string(MANDALA_RESOURCES) + "/ColoringPages/1024/" + name + ".png";
}

// A missing or undecodable page comes back as a 0 x 0 LinePage. Several page checks find nothing
// wrong with an empty page, so callers must assert its size, directly or through
// BlackOnTransparent, before trusting any other result.
pagechecks::LinePage LoadCommittedPage(const std::string& name) {
  std::vector<uint8_t> bytes = ReadBytes(PagePath(name));
  auto texture = bytes.empty() ? nullptr : eng::ImageCodec::DecodePng(bytes, name);
  return texture ? pagechecks::FromTexture(*texture) : pagechecks::LinePage{};
}

// The list is read once, by the first test that asks. The check inside the lambda is EXPECT
// because ASSERT returns void and cannot be used where a value is returned. If reading fails, that
// first test reports it and later ones see whatever was read.
const std::vector<outlineart::OutlinePage>& OutlinePages() {
  static const std::vector<outlineart::OutlinePage> pages = [] {
    std::vector<outlineart::OutlinePage> list;
    EXPECT_TRUE(outlineart::ReadPageList(outlineart::DefaultPageListPath(), list));
    return list;
  }();
  return pages;
}

// The committed picture of a page, read and converted as the converter does.
struct Conversion {
  // True only when loading, converting and mapping the shapes all succeeded. Otherwise `error`
  // explains the failure, and `page` and `shapes` must not be relied on.
  bool ok = false;
  std::string error;
  outlineart::ConvertedPage page;
  outlineart::ShapeMap shapes;
};

// Converts each page once per run and keeps the result by name, failures included, so names must
// be unique. The returned reference stays valid while other pages are added, because std::map does
// not move its elements.
const Conversion& Converted(const outlineart::OutlinePage& page) {
  static std::map<std::string, Conversion> done;
  auto found = done.find(page.name);
  if (found != done.end()) return found->second;
  Conversion& c = done[page.name];
  pugi::xml_document document;
  // The order matters: the conversion fills in `page.placement`, which VisibleShapes takes so that
  // its map lines up with the converted picture. The && chain stops at the first failure, leaving
  // that step's error in place.
  c.ok = outlineart::LoadSvg(outlineart::ColourSvgPath(outlineart::DefaultArtFolder(), page), document, c.error) &&
         outlineart::ConvertOutlinePicture(document, c.page, c.error) &&
         outlineart::VisibleShapes(document, c.page.placement, c.shapes, c.error);
  return c;
}

// A picture of the size of the viewBox used by the fixtures, with the given groups.
std::string Picture(const std::string& colour, const std::string& line) {
  return "<svg viewBox=\"0 0 72 72\" xmlns=\"http://www.w3.org/2000/svg\"><g id=\"color\">" + colour +
         "</g><g id=\"line\">" + line + "</g></svg>";
}

// Reports the parser's or converter's reason here and also returns the outcome, so that a caller
// can wrap the call in ASSERT_TRUE and stop before reading a page that was not made.
bool ConvertText(const std::string& svg, outlineart::ConvertedPage& page) {
  pugi::xml_document document;
  std::string error;
  bool ok =
      outlineart::ParseSvg(svg, "fixture", document, error) && outlineart::ConvertOutlinePicture(document, page, error);
  EXPECT_TRUE(ok) << error;
  return ok;
}

// Each '#' becomes alpha 255 and any other character 0. The width is taken from the first row, so
// there must be at least one row and all must be equally long, or later pixels shift out of place.
pagegen::AlphaImage FromArt(const std::vector<std::string>& rows) {
  pagegen::AlphaImage image{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
  for (const std::string& row : rows) {
    for (char c : row) image.alpha.push_back(c == '#' ? 255 : 0);
  }
  return image;
}

TEST(OutlinePagesTest, TheListHasTheFlowersThenTheAnimalsWithTheirPicturesAndLicence) {
  const auto& pages = OutlinePages();
  // Stops the test on a wrong count, since the fixed indices below, up to 36, would otherwise run
  // past the end.
  ASSERT_EQ(pages.size(), 37u);
  std::map<std::string, int> perCategory;
  for (size_t i = 0; i < pages.size(); ++i) {
    bool flower = i < 16;
    // Numbering restarts with the animals: index 15 is flower_16, index 16 gives 16 - 15 = 1 and
    // so animal_01, and the last index, 36, gives animal_21. Single digits get a leading zero.
    std::string number = std::to_string(flower ? i + 1 : i - 15);
    EXPECT_EQ(pages[i].name, (flower ? "flower_" : "animal_") + std::string(number.size() < 2 ? "0" : "") + number);
    EXPECT_EQ(pages[i].category, flower ? "Flowers" : "Animals");
    ++perCategory[pages[i].category];
    for (const char* kind : {"/color/", "/black/"}) {
      EXPECT_TRUE(std::filesystem::is_regular_file(outlineart::DefaultArtFolder() + kind + pages[i].hexcode + ".svg"))
          << pages[i].hexcode;
    }
  }
  EXPECT_EQ(pages[0].hexcode, "1F337");
  EXPECT_EQ(pages[15].hexcode, "1F341");
  EXPECT_EQ(pages[16].hexcode, "1F981");
  EXPECT_EQ(pages[27].annotation, "butterfly");
  EXPECT_EQ(pages[36].hexcode, "1F980");
  // A missing licence file reads as empty, so the search below fails for it as well as for a wrong
  // text.
  std::vector<uint8_t> licence = ReadBytes(outlineart::DefaultArtFolder() + "/LICENSE.txt");
  EXPECT_NE(std::string(licence.begin(), licence.end()).find("Attribution-ShareAlike 4.0 International"),
            std::string::npos);
}

TEST(OutlinePagesTest, EveryOutlinePageIsFillable) {
  for (const auto& entry : OutlinePages()) {
    pagechecks::LinePage page = LoadCommittedPage(entry.name);
    // Must come first and must be an ASSERT: a page that failed to load is 0 x 0, which this check
    // refuses by its size, while the three below would pass it for having no faulty pixel.
    ASSERT_TRUE(pagechecks::BlackOnTransparent(page)) << entry.name;
    EXPECT_TRUE(pagechecks::RegionsAlikeThroughCorners(page)) << entry.name;
    EXPECT_TRUE(pagechecks::NoRegionTooSmall(page)) << entry.name;
    EXPECT_TRUE(pagechecks::LinesAtLeast(page, pagechecks::kOutlineLineBlock)) << entry.name;
  }
}

// Each filled shape of the source, where the page shows it and away from its edges, must be
// closed off from the outside, and a tap on it must not colour a part of another colour too.
TEST(OutlinePagesTest, EveryFilledShapeIsClosedAndApartFromOtherColours) {
  for (const auto& entry : OutlinePages()) {
    const Conversion& c = Converted(entry);
    ASSERT_TRUE(c.ok) << entry.name << ": " << c.error;
    pagechecks::RegionLabels labels = pagechecks::LabelRegions(LoadCommittedPage(entry.name));
    // The loop below uses one index for both the decoded page and the shape map, so they must have
    // the same number of pixels. This also catches a page that failed to load.
    ASSERT_EQ(labels.of.size(), c.shapes.shape.size()) << entry.name;
    outlineart::ShapeMap inner = outlineart::Eroded(c.shapes, kShapeErosion);
    std::map<int, std::set<std::string>> coloursOfRegion;
    int leaking = 0, shown = 0;
    for (size_t i = 0; i < inner.shape.size(); ++i) {
      // A negative shape means no shape remains at this pixel after the erosion, and a negative
      // label means the pixel is line. Neither says anything about what a tap would colour.
      if (inner.shape[i] < 0 || labels.of[i] < 0) continue;
      ++shown;
      // Adds one for each shape pixel that shares a region with the page's corner, which means its
      // outline has a hole. If the corner itself were line, Outer() would be -1, which no label
      // reaching this point equals.
      leaking += labels.of[i] == labels.Outer();
      // Collects colours, not shapes, so two shapes of the same colour may share a region, while
      // two colours in one region fail below.
      coloursOfRegion[labels.of[i]].insert(inner.shapes[inner.shape[i]].colour);
    }
    // Without this, a page whose shapes all vanished in the erosion or under lines would pass with
    // nothing compared.
    EXPECT_GT(shown, 0) << entry.name;
    EXPECT_EQ(leaking, 0) << entry.name << ": shape pixels in the outer region";
    for (const auto& [region, colours] : coloursOfRegion) {
      const pagechecks::RegionBox& box = labels.regions[region];
      EXPECT_EQ(colours.size(), 1u) << entry.name << ": region at" << pagechecks::Place(box.minX, box.minY) << " holds "
                                    << colours.size() << " colours";
    }
  }
}

// Compares whole PNG files, so a change to the encoder's output fails here just as a change to the
// drawing does. Either one means the committed pages have to be made again.
TEST(OutlinePagesTest, ConvertingTheCommittedPicturesGivesTheCommittedBytes) {
  for (const auto& entry : OutlinePages()) {
    const Conversion& c = Converted(entry);
    ASSERT_TRUE(c.ok) << entry.name << ": " << c.error;
    // Comparing inside EXPECT_TRUE keeps gtest from printing two whole files' worth of bytes on a
    // mismatch.
    EXPECT_TRUE(pagegen::EncodeLineArtPng(c.page.image) == ReadBytes(PagePath(entry.name))) << entry.name;
  }
  // Converts one picture a second time, bypassing the cache in Converted, to show that the result
  // depends on the picture alone and not on what was converted before it.
  const outlineart::OutlinePage& butterfly = OutlinePages().at(27);
  pugi::xml_document document;
  std::string error;
  outlineart::ConvertedPage again;
  ASSERT_TRUE(
      outlineart::LoadSvg(outlineart::ColourSvgPath(outlineart::DefaultArtFolder(), butterfly), document, error) &&
      outlineart::ConvertOutlinePicture(document, again, error))
      << error;
  EXPECT_TRUE(again.image.alpha == Converted(butterfly).page.image.alpha);
}

// Centred, with the margin on the longer side and at least the margin on the other.
TEST(OutlinePagesTest, TheInkIsFittedIntoThePageWithinItsMargin) {
  constexpr int kSlack = 3;
  for (const auto& entry : OutlinePages()) {
    pagechecks::LinePage page = LoadCommittedPage(entry.name);
    ASSERT_EQ(page.alpha.size(), size_t{1024 * 1024}) << entry.name;
    // The minimums start past the last pixel and the maximums before the first, so the first inked
    // pixel replaces all four.
    int minX = 1024, minY = 1024, maxX = -1, maxY = -1;
    for (int y = 0; y < page.height; ++y) {
      for (int x = 0; x < page.width; ++x) {
        // Any alpha above zero counts as ink, so the faint outer pixels of a soft edge must keep
        // to the margin too.
        if (page.alpha[y * page.width + x] == 0) continue;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
    // Counts the clear columns and rows on each side. Ink from column 40 to 983 leaves 40 on the
    // left and 1023 - 983 = 40 on the right.
    int left = minX, right = 1023 - maxX, top = minY, bottom = 1023 - maxY;
    EXPECT_GE(std::min({left, right, top, bottom}), outlineart::kPageMargin - kSlack) << entry.name;
    // The smaller sum belongs to the axis the ink fills most. Its two margins may exceed the
    // wanted ones only by the slack, which catches art drawn too small; the check above catches
    // art drawn too large.
    EXPECT_LE(std::min(left + right, top + bottom), 2 * (outlineart::kPageMargin + kSlack)) << entry.name;
    EXPECT_LE(std::abs(left - right), kSlack) << entry.name;
    EXPECT_LE(std::abs(top - bottom), kSlack) << entry.name;
  }
}

// Runs of line pixels down the page's middle column, as lengths.
std::vector<int> LineRunsDownTheMiddle(const pagegen::AlphaImage& image) {
  std::vector<int> runs;
  int run = 0;
  for (int y = 0; y < image.height; ++y) {
    bool line = image.alpha[static_cast<size_t>(y) * image.width + image.width / 2] > pagegen::kFillableAlpha;
    if (line) ++run;
    // A run is recorded at the first fillable pixel below it, so the art must leave the bottom row
    // clear for its last run to count.
    if (!line && run > 0) runs.push_back(run), run = 0;
  }
  return runs;
}

// Each case draws one horizontal stroke at y = 36, the middle of the 72-unit box, so the middle
// column crosses it once and the run's length is the stroke's width. Source widths of 0.5 and 4, a
// pale colour and an opacity of 0.3 must all give the same black line.
TEST(OutlinePagesTest, EveryStrokeIsDrawnBlackAtOneWidth) {
  struct Case {
    const char* what;
    std::string svg;
  };
  const Case cases[] = {
      {"a thin line",
       Picture("", "<line x1=\"10\" y1=\"36\" x2=\"62\" y2=\"36\" stroke=\"#000000\" stroke-width=\"0.5\"/>")},
      {"a thick line",
       Picture("", "<line x1=\"10\" y1=\"36\" x2=\"62\" y2=\"36\" stroke=\"#000000\" stroke-width=\"4\"/>")},
      {"a coloured stroke outside the line group",
       Picture("<path d=\"M10 36H62\" fill=\"none\" stroke=\"#FCEA2B\" stroke-width=\"2\" opacity=\"0.3\"/>", "")},
      {"a stroke inherited from its group",
       "<svg viewBox=\"0 0 72 72\" xmlns=\"http://www.w3.org/2000/svg\"><g id=\"line\" fill=\"none\" stroke=\"#000\" "
       "stroke-width=\"2\"><path d=\"M10 36H62\"/></g></svg>"},
  };
  for (const Case& c : cases) {
    outlineart::ConvertedPage page;
    ASSERT_TRUE(ConvertText(c.svg, page)) << c.what;
    std::vector<int> runs = LineRunsDownTheMiddle(page.image);
    ASSERT_EQ(runs.size(), 1u) << c.what;
    EXPECT_NEAR(runs[0], outlineart::kStrokePixels, 2) << c.what;
  }
}

// Each shape is centred on (36, 36), which lands on the page's centre at (512, 512). A filled
// shape outside the line group must become an outline around an empty inside; a fill in the line
// group must itself become solid line.
TEST(OutlinePagesTest, FilledShapesBecomeClosedRegionsAndLineFillsBecomeLine) {
  struct Case {
    const char* what;
    std::string svg;
    bool centreIsLine;
  };
  const Case cases[] = {
      {"an unstroked coloured disc", Picture("<circle cx=\"36\" cy=\"36\" r=\"20\" fill=\"#B1CC33\"/>", ""), false},
      {"a disc filled black by default", Picture("<circle cx=\"36\" cy=\"36\" r=\"20\" style=\"stroke:none\"/>", ""),
       false},
      {"an open filled path, its last edge left to the fill",
       Picture("<path d=\"M10 10H62V62H10\" fill=\"#B1CC33\"/>", ""), false},
      {"a filled polyline", Picture("<polyline points=\"10,10 62,10 62,62 10,62\" fill=\"#B1CC33\"/>", ""), false},
      {"a disc in the line group", Picture("", "<circle cx=\"36\" cy=\"36\" r=\"20\" fill=\"#000000\"/>"), true},
  };
  for (const Case& c : cases) {
    outlineart::ConvertedPage page;
    ASSERT_TRUE(ConvertText(c.svg, page)) << c.what;
    pagechecks::LinePage lines = pagechecks::FromAlpha(page.image);
    EXPECT_EQ(lines.Line(512, 512), c.centreIsLine) << c.what;
    if (c.centreIsLine) continue;
    pagechecks::RegionLabels labels = pagechecks::LabelRegions(lines);
    EXPECT_NE(labels.At(512, 512), labels.Outer()) << c.what;
    // Exactly two regions, the outside and the inside. Fewer means the outline leaks, as it would
    // if the undrawn left edge of the open path were not added; more means stray enclosed slivers.
    EXPECT_EQ(labels.regions.size(), 2u) << c.what;
  }
}

TEST(OutlinePagesTest, OpenSubpathsAreClosedWhereTheyEnd) {
  struct Case {
    const char* d;
    const char* closed;
  };
  // In the second case the pen ends at (10, 10). Adding Z sends it back to (0, 0), so the relative
  // `m5 5` has to be rewritten as the absolute `M 15 15`. After a real `z`, as in the third, `m2
  // 2` does count from the start and gives `M 2 2`. The fourth packs its numbers: `015` is the
  // flags 0 and 1 followed by 5, and `3-3.5e1` is 3 and -35. Data that is already closed or cannot
  // be read comes back unchanged, character for character.
  const Case cases[] = {
      {"M0 0L10 0L10 10", "M 0 0 L 10 0 L 10 10 Z"},
      // A relative move after an open subpath starts from where that subpath ended.
      {"m0 0 l10 0 0 10 m5 5 l1 1", "M 0 0 l 10 0 l 0 10 Z M 15 15 l 1 1 Z"},
      {"M0 0h10v10zm2 2h1v1", "M 0 0 h 10 v 10 Z M 2 2 h 1 v 1 Z"},
      {"M0 0a5 5 0 015 5c1 1 2 2 3-3.5e1", "M 0 0 a 5 5 0 0 1 5 5 c 1 1 2 2 3 -35 Z"},
      {"M0 0L1 0L1 1Z", "M0 0L1 0L1 1Z"},
      {"M0 0L1 x", "M0 0L1 x"},
  };
  for (const Case& c : cases) EXPECT_EQ(outlineart::CloseSubpaths(c.d), c.closed) << c.d;
}

TEST(OutlinePagesTest, TwoTouchingShapesOfDifferentColoursGetALineBetweenThem) {
  outlineart::ConvertedPage page;
  ASSERT_TRUE(ConvertText(Picture("<rect x=\"10\" y=\"10\" width=\"26\" height=\"52\" fill=\"#D22F27\"/>"
                                  "<rect x=\"36\" y=\"10\" width=\"26\" height=\"52\" fill=\"#1E50A0\"/>",
                                  ""),
                          page));
  pagechecks::RegionLabels labels = pagechecks::LabelRegions(pagechecks::FromAlpha(page.image));
  // The outside and one region for each rectangle. The rectangles meet at x = 36, the page's
  // middle column, so the two points probed below lie equally far to either side of the shared
  // edge.
  EXPECT_EQ(labels.regions.size(), 3u);
  EXPECT_NE(labels.At(300, 512), labels.At(724, 512));
}

// A shape's edge a little outside the line drawn over it: the page shows the line once, at its
// width, with no sliver between edge and line; where the line stops short, the edge closes the shape.
TEST(OutlinePagesTest, AShapeEdgeBesideALineGivesOneLine) {
  std::vector<uint8_t> fixture = ReadBytes(std::string(MANDALA_TEST_FIXTURES) + "/outlineart/edge_beside_line.svg");
  struct Case {
    const char* what;
    std::string svg;
  };
  const Case cases[] = {
      {"a closed line", std::string(fixture.begin(), fixture.end())},
      {"a line open along the bottom",
       Picture("<rect x=\"10\" y=\"10\" width=\"52\" height=\"52\" fill=\"#B1CC33\"/>",
               "<path d=\"M11 50V11H61V50\" fill=\"none\" stroke=\"#000\" stroke-width=\"2\"/>")},
  };
  for (const Case& c : cases) {
    outlineart::ConvertedPage page;
    ASSERT_TRUE(ConvertText(c.svg, page)) << c.what;
    std::vector<int> runs = LineRunsDownTheMiddle(page.image);
    // The middle column should cross the top line and the bottom line and nothing else. In the
    // second case the drawn line has no bottom, so the second run can only come from the
    // rectangle's own edge at y = 62.
    ASSERT_EQ(runs.size(), 2u) << c.what;
    EXPECT_NEAR(runs[0], outlineart::kStrokePixels, 2) << c.what << ": the top is not one line";
    pagechecks::RegionLabels labels = pagechecks::LabelRegions(pagechecks::FromAlpha(page.image));
    // A sliver enclosed between the shape's edge at 10 and the line at 11 would count as a third
    // region.
    EXPECT_EQ(labels.regions.size(), 2u) << c.what;
    EXPECT_NE(labels.At(512, 512), labels.Outer()) << c.what;
  }
}

TEST(OutlinePagesTest, OpenSubpathsEndWhereTheirStrokesStop) {
  struct Case {
    const char* d;
    std::vector<std::pair<double, double>> ends;
  };
  // Each open subpath gives its start and then its end; closed ones and unreadable data give
  // nothing. In the second case the pen goes from (1, 1) to (3, 1), `m3 3` moves it on from there
  // to (6, 4), and `h1` ends at (7, 4). The coordinates are whole numbers, so comparing doubles
  // exactly is sound.
  const Case cases[] = {
      {"M0 0L10 0", {{0, 0}, {10, 0}}},
      {"m1 1 l2 0 m3 3 h1", {{1, 1}, {3, 1}, {6, 4}, {7, 4}}},
      {"M0 0h10v10z", {}},
      {"M0 0h10v10zM5 5l1 1", {{5, 5}, {6, 6}}},
      {"M0 0L1 x", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<double, double>> ends;
    for (const outlineart::PathPoint& p : outlineart::OpenSubpathEnds(c.d)) ends.emplace_back(p.x, p.y);
    EXPECT_EQ(ends, c.ends) << c.d;
  }
}

TEST(OutlinePagesTest, NarrowGapsBetweenLinesAreFusedAndWiderOnesKept) {
  // Two bars five rows thick are drawn with `gap` clear rows between them and eight clear rows
  // above and below, so the gap is the only narrow space in the picture.
  for (int gap : {1, 4, 6, 7, 10}) {
    std::vector<std::string> rows(8, std::string(40, '.'));
    for (int i = 0; i < 5; ++i) rows.push_back(std::string(40, '#'));
    for (int i = 0; i < gap; ++i) rows.push_back(std::string(40, '.'));
    for (int i = 0; i < 5; ++i) rows.push_back(std::string(40, '#'));
    for (int i = 0; i < 8; ++i) rows.push_back(std::string(40, '.'));
    pagegen::AlphaImage image = FromArt(rows);
    outlineart::FuseNarrowGaps(image);
    // The first bar fills rows 8 to 12, so the gap starts at row 13 and this reads its middle row:
    // row 13 for a gap of 1, row 18 for a gap of 10.
    bool fused = image.alpha[(13 + gap / 2) * 40 + 20] > pagegen::kFillableAlpha;
    EXPECT_EQ(fused, gap <= outlineart::kFusedGap) << "gap " << gap;
    // Row 7 is the last clear row above the upper bar. It must stay fully clear, since fusing may
    // fill between lines but not thicken them on their open side.
    EXPECT_EQ(image.alpha[7 * 40 + 20], 0) << "gap " << gap << ": the line grew outwards";
  }
}

TEST(OutlinePagesTest, ThinLinesAreThickenedUntilEachTouchesABlock) {
  pagegen::AlphaImage image = FromArt({
      "................",
      ".#..............",
      "..#.............",
      "...#............",
      "....##########..",
      "....##########..",
      "................",
      "................",
  });
  // Makes sure the art really starts out too thin, or the last check would prove nothing. The
  // diagonal is one pixel wide and the bar two rows deep, so no 4 x 4 block of line exists yet.
  ASSERT_FALSE(pagechecks::LinesAtLeast(pagechecks::FromAlpha(image), pagechecks::kOutlineLineBlock));
  EXPECT_GT(outlineart::ThickenThinLines(image), 0);
  EXPECT_TRUE(pagechecks::LinesAtLeast(pagechecks::FromAlpha(image), pagechecks::kOutlineLineBlock));
}

TEST(OutlinePagesTest, PicturesReferringToOtherFilesAreRefusedNamingTheFile) {
  struct Case {
    std::string svg;
    const char* named;
  };
  const std::string ns = " xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
  // Covers the ways a picture can point outside itself: plain and namespaced links, and url() in
  // an attribute or, with spaces and quotes, in a style. For these the error must name the file
  // referred to. Entities and processing instructions are refused as a kind, so there the error
  // names the construct instead.
  const Case cases[] = {
      {"<svg viewBox=\"0 0 72 72\"" + ns + "><image href=\"photo.png\" width=\"72\" height=\"72\"/></svg>",
       "photo.png"},
      {"<svg viewBox=\"0 0 72 72\"" + ns + "><use xlink:href=\"/etc/leaf.svg#a\"/></svg>", "/etc/leaf.svg"},
      {"<svg viewBox=\"0 0 72 72\"" + ns + "><use href=\"file:///tmp/x.svg#a\"/></svg>", "file:///tmp/x.svg"},
      {"<svg viewBox=\"0 0 72 72\"" + ns + "><path d=\"M0 0H9V9z\" fill=\"url(paints.svg#red)\"/></svg>", "paints.svg"},
      {"<svg viewBox=\"0 0 72 72\"" + ns + "><path d=\"M0 0H9V9z\" style=\"fill: url( 'sheet.svg#g' )\"/></svg>",
       "sheet.svg"},
      {"<!DOCTYPE svg [<!ENTITY art SYSTEM \"art.xml\">]><svg viewBox=\"0 0 72 72\"" + ns + ">&art;</svg>", "entities"},
      {"<?xml-stylesheet href=\"look.css\"?><svg viewBox=\"0 0 72 72\"" + ns + "/>", "processing instruction"},
  };
  for (const Case& c : cases) {
    pugi::xml_document document;
    std::string error;
    EXPECT_FALSE(outlineart::ParseSvg(c.svg, "picture.svg", document, error)) << c.svg;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_NE(error.find("picture.svg"), std::string::npos) << error;
  }
  pugi::xml_document document;
  std::string error;
  EXPECT_FALSE(
      outlineart::LoadSvg(std::string(MANDALA_TEST_FIXTURES) + "/outlineart/outside_reference.svg", document, error));
  EXPECT_NE(error.find("leaves.svg"), std::string::npos) << error;
  // The counterpart to the refusals: a picture that refers to nothing outside must still be read,
  // even into a document and error string left over from a failed load.
  EXPECT_TRUE(
      outlineart::ParseSvg(Picture("<path d=\"M0 0H9V9z\" fill=\"#D22F27\"/>", ""), "plain.svg", document, error))
      << error;
}

TEST(OutlinePagesTest, ADamagedOrUnknownPictureIsRefusedWithItsReason) {
  pugi::xml_document document;
  std::string error;
  EXPECT_FALSE(outlineart::LoadSvg(std::string(MANDALA_TEST_FIXTURES) + "/outlineart/damaged.svg", document, error));
  EXPECT_NE(error.find("damaged.svg: not readable XML at byte"), std::string::npos) << error;
  EXPECT_FALSE(outlineart::LoadSvg(std::string(MANDALA_TEST_FIXTURES) + "/outlineart/none.svg", document, error));
  EXPECT_NE(error.find("none.svg: cannot be read"), std::string::npos) << error;
  const std::string ns = " xmlns=\"http://www.w3.org/2000/svg\"";
  // The pictures lack a viewBox, contain text, or have a root other than svg. The last is spelled
  // as a std::string because the braced list needs elements of one type for the loop to deduce it.
  for (const std::string& svg :
       {"<svg" + ns + "><path d=\"M0 0H9V9z\"/></svg>",
        "<svg viewBox=\"0 0 72 72\"" + ns + "><text x=\"9\" y=\"9\">A</text></svg>", std::string("<html/>")}) {
    EXPECT_FALSE(outlineart::ParseSvg(svg, "odd.svg", document, error)) << svg;
  }
}

TEST(OutlinePagesTest, PageListRowsThatCannotBePagesAreRefused) {
  const std::string good = "flower_01\tFlowers\t1F337\ttulip\n";
  struct Case {
    std::string rows;
    bool read;
  };
  // Every refused case but the last starts with a row known to be good, so the refusal comes from
  // the second row: a missing column, a capital in the name, a repeated name, a lower-case
  // hexcode, a path in the hexcode, and names that may not be used. The hexcode check matters
  // because the code is joined into a file path. The last case shows that a list without pages is
  // refused too.
  const Case cases[] = {
      {"# name\tcategory\thexcode\tannotation\n" + good, true},
      {good + "flower_02\tFlowers\t1F338\n", false},
      {good + "Flower_02\tFlowers\t1F338\tcherry blossom\n", false},
      {good + "flower_01\tFlowers\t1F338\tcherry blossom\n", false},
      {good + "flower_02\tFlowers\t1f338\tcherry blossom\n", false},
      {good + "flower_02\tFlowers\t../1F338\tcherry blossom\n", false},
      {good + "clear_rose\tFlowers\t1F339\trose\n", false},
      {good + "mystery_rose\tFlowers\t1F339\trose\n", false},
      {good + "rose_01_02\tFlowers\t1F339\trose\n", false},
      {"# only a heading\n", false},
  };
  std::string path = (std::filesystem::temp_directory_path() / "outline_pages_test.tsv").string();
  for (const Case& c : cases) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read below, and opening it again replaces the previous case's rows.
    std::ofstream(path) << c.rows;
    std::vector<outlineart::OutlinePage> pages;
    EXPECT_EQ(outlineart::ReadPageList(path, pages), c.read) << c.rows;
  }
  std::filesystem::remove(path);
}

// The fetch script checks the package before it writes anything.
TEST(OutlinePagesTest, APackageWithAnotherChecksumStopsTheFetchBeforeItWrites) {
  std::filesystem::path work = std::filesystem::temp_directory_path() / "outline_fetch_test";
  // Clears anything left by an earlier run that was cut short, since a stray file in the
  // destination would break the exact comparison at the end.
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work / "dest");
  std::ofstream(work / "openmoji-17.0.0.tgz") << "not the package";
  // A file already in the destination, so the final comparison shows both that nothing was added
  // and that nothing was removed before the checksum was tested.
  std::ofstream(work / "dest" / "kept.txt") << "kept";
  std::string command = "bash '" + std::string(MANDALA_RESOURCES) + "/../tools/fetch-outline-art.sh' --tarball '" +
                        (work / "openmoji-17.0.0.tgz").string() + "' --dest '" + (work / "dest").string() +
                        "' 2>/dev/null";
  int status = std::system(command.c_str());
  EXPECT_NE(status, 0);
  std::vector<std::string> left;
  for (const auto& file : std::filesystem::recursive_directory_iterator(work / "dest"))
    left.push_back(file.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"kept.txt"});
  std::filesystem::remove_all(work);
}

// The shared checks on text-art pages: each catches its fault and passes the mended page.
TEST(OutlinePagesTest, ThePageChecksCatchTheFaultsTheyAreFor) {
  auto page = [](const std::vector<std::string>& rows) { return pagechecks::FromAlpha(FromArt(rows)); };
  std::vector<std::string> leak(20, std::string(20, '.'));
  // Draws a staircase two pixels wide. Row i covers columns i and i + 1 and row i + 1 starts at
  // column i + 1, so neighbouring rows share an edge and leave no diagonal way through. The
  // minimum keeps the last row inside the page.
  for (int i = 0; i < 20; ++i) leak[i][i] = '#', leak[i][std::min(i + 1, 19)] = '#';
  EXPECT_TRUE(pagechecks::RegionsAlikeThroughCorners(page(leak)));
  // Now row 10 holds only column 10 and row 11 starts at column 11, so the line holds by a corner
  // alone. The clear pixels (11,10) and (10,11) belong to different regions and touch diagonally,
  // which is the leak the check looks for.
  leak[10][11] = '.';
  EXPECT_FALSE(pagechecks::RegionsAlikeThroughCorners(page(leak)));

  std::vector<std::string> small(30, std::string(30, '.'));
  for (int i = 5; i < 20; ++i) small[5][i] = small[19][i] = small[i][5] = small[i][19] = '#';
  EXPECT_TRUE(pagechecks::NoRegionTooSmall(page(small)));  // 13 x 13 inside
  // Cuts the 13 x 13 inside into two parts of 13 x 6, each below the minimum side of 12 and, with
  // 78 pixels, below the minimum of 100.
  small[12] = std::string(30, '#');
  EXPECT_FALSE(pagechecks::NoRegionTooSmall(page(small)));

  std::vector<std::string> thin(12, std::string(12, '.'));
  // A bar three rows deep holds 3 x 3 blocks but no 4 x 4 one, so it passes at the mandala width
  // and fails at the outline width.
  for (int y = 3; y < 6; ++y) thin[y] = "..########..";
  EXPECT_TRUE(pagechecks::LinesAtLeast(page(thin), pagechecks::kMandalaLineBlock));
  EXPECT_FALSE(pagechecks::LinesAtLeast(page(thin), pagechecks::kOutlineLineBlock));
}

}  // namespace
