/*
 * Checks the scanline flood fill against marked text art and against a plain breadth-first flood.
 * A tap runs in two steps: SeekStartPixel moves the tapped pixel to a usable one nearby, then
 * calculateFillArea floods from it, writing fillCanvasColors and blocking the same pixels in
 * boolProcessColor. BuildMaskAndRegister then turns the flooded box into a mask and area ids.
 * These steps write through a FillMap view onto the TestMap's own vectors, so a test that compares
 * with the reference flood must copy the work map before it floods.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "canvas/FloodFill.h"
#include "tests/canvas/FillTestMaps.h"

namespace {

using fill_test::FramedRegion;
using fill_test::ReferenceFlood;
using fill_test::TestMap;

// The one-pixel box a flood starts from, in the order minX, maxX, minY, maxY. On a map 12 wide,
// pixel 29 is column 5 of row 2 and gives {5, 5, 2, 2}.
FillBounds TapBounds(const TestMap& map, int pixel) {
  int x = pixel % map.width, y = pixel / map.width;
  return {x, x, y, y};
}

// Seeks and floods as a tap does; returns the pixel flooded from (-1 when the tap did nothing).
int Tap(TestMap& map, int pixel, FillBounds* boundsOut = nullptr) {
  FillMap view = map.View();
  int chosen = FloodFill::SeekStartPixel(view, pixel);
  // The seek hands back a pixel even when it finds no free one, so a pixel that is still blocked
  // here means the tap fills nothing.
  if (map.boolProcessColor[static_cast<size_t>(chosen)]) return -1;
  std::vector<FloodLine> queue;
  // The starting box is that of the tapped pixel, not of the chosen one, which can lie a few
  // columns away.
  FillBounds bounds = FloodFill::calculateFillArea(view, chosen, TapBounds(map, pixel), queue);
  if (boundsOut) *boundsOut = bounds;
  return chosen;
}

class FillFixtureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FillFixtureTest, TapFloodsExactlyTheMarkedRegionLikeAPlainFlood) {
  TestMap map = TestMap::FromFixture(GetParam());
  ASSERT_GE(map.tap, 0);
  // Copied before the tap, because the flood blocks what it fills and ReferenceFlood gives an
  // empty result from a blocked start.
  std::vector<uint8_t> workMap = map.boolProcessColor;

  int chosen = Tap(map, map.tap);

  ASSERT_GE(chosen, 0);
  EXPECT_EQ(map.fillCanvasColors, map.expected) << fill_test::Draw(map, map.fillCanvasColors);
  EXPECT_EQ(map.fillCanvasColors, ReferenceFlood(workMap, map.width, map.height, chosen));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FillFixtureTest,
                         ::testing::Values("diagonal_gap.txt", "line_1px.txt", "border_columns.txt"),
                         [](const auto& paramInfo) {
                           // GoogleTest accepts only letters, digits and underscores in a test
                           // name, so the name ends before the dot: diagonal_gap.txt becomes
                           // diagonal_gap.
                           std::string name = paramInfo.param;
                           return name.substr(0, name.find('.'));
                         });

TEST(FillFloodTest, FloodMarksTheRegionBlockedAndReportsItsBoundingBox) {
  TestMap map = TestMap::FromFixture("diagonal_gap.txt");
  FillBounds bounds;
  Tap(map, map.tap, &bounds);

  for (size_t i = 0; i < map.expected.size(); ++i)
    if (map.expected[i]) {
      EXPECT_TRUE(map.boolProcessColor[i]) << "pixel " << i;
    }
  // The limits are inclusive, so 1 to 9 is nine columns. Column 0 can't be part of a flood, since
  // the work map blocks both ends of each row.
  EXPECT_EQ(bounds.minX, 1);
  EXPECT_EQ(bounds.maxX, 9);
  EXPECT_EQ(bounds.minY, 1);
  EXPECT_EQ(bounds.maxY, 6);
}

struct ThickLineTap {
  const char* name;
  int x;         // tap column on row 6; the line covers columns 3 to 11
  int reachedX;  // a column of the region that must fill, -1 for none
};

class FillThickLineTest : public ::testing::TestWithParam<ThickLineTap> {};

TEST_P(FillThickLineTest, TapOnLineArtFillsTheNearestRegionWithinFourPixels) {
  TestMap map = TestMap::FromFixture("thick_line.txt");
  const ThickLineTap& tap = GetParam();
  std::vector<uint8_t> workMap = map.boolProcessColor;

  int chosen = Tap(map, map.Index(tap.x, 6));

  if (tap.reachedX < 0) {
    // Tap gives up before flooding, so the canvas must also be untouched.
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(std::count(map.fillCanvasColors.begin(), map.fillCanvasColors.end(), 1), 0);
    return;
  }
  // The reference starts at reachedX rather than at the chosen pixel. Each pixel of a region gives
  // the same flood, so this fixes which side of the line fills and not where the seek landed.
  EXPECT_EQ(map.fillCanvasColors, ReferenceFlood(workMap, map.width, map.height, map.Index(tap.reachedX, 6)));
}

// With the line on columns 3 to 11, column 8 is four away from free column 12 and six from column
// 2, so the right side fills. From column 7 both sides are five away, which is out of reach.
INSTANTIATE_TEST_SUITE_P(
    Taps, FillThickLineTest,
    ::testing::Values(ThickLineTap{"RightEdgeOfLine", 11, 12}, ThickLineTap{"ThreeInsideRightEdge", 8, 13},
                      ThickLineTap{"FourInsideBothEdges", 7, -1}, ThickLineTap{"OneInsideLeftEdge", 3, 1},
                      ThickLineTap{"ThreeRightOfTheLine", 14, 13}, ThickLineTap{"BetweenLineAndBorder", 1, 2}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(FillFloodTest, SeekPrefersAFilledPixelOverBlockedOnesAndLooksRightFirst) {
  TestMap map = TestMap::FromFixture("thick_line.txt");
  // The view points into the map's vectors, so the ids set below are seen without taking a new
  // view.
  FillMap view = map.View();
  int tap = map.Index(7, 6);
  map.fillObjectIDForPixel[static_cast<size_t>(tap - 2)] = 3;  // a line pixel registered to area 3
  map.fillObjectIDForPixel[static_cast<size_t>(tap + 3)] = 4;

  // Two to the left beats three to the right: distance decides first, and the right side wins only
  // at equal distance, as the next check shows.
  EXPECT_EQ(FloodFill::SeekStartPixel(view, tap), tap - 2);
  map.fillObjectIDForPixel[static_cast<size_t>(tap + 2)] = 5;
  EXPECT_EQ(FloodFill::SeekStartPixel(view, tap), tap + 2);
}

TEST(FillFloodTest, TapOnLineArtInTheBottomOrTopFiveRowsIsUsedAsItIs) {
  TestMap map = TestMap::FromFixture("line_1px.txt");
  FillMap view = map.View();
  for (int y : {0, 4, 8, 12}) EXPECT_EQ(FloodFill::SeekStartPixel(view, map.Index(5, y)), map.Index(5, y)) << y;
  // Row 5 is the first row above the bottom band, so here the seek does look around and moves one
  // pixel to the right, off the line.
  EXPECT_EQ(FloodFill::SeekStartPixel(view, map.Index(5, 5)), map.Index(6, 5));
}

// A span in the first or last row still spreads into the row beside it.
TEST(FillFloodTest, TapInTheBottomOrTopRowFillsTheWholeRegion) {
  for (int y : {0, 9}) {
    // A new map for each row, since the first flood leaves the region blocked.
    TestMap map = TestMap::Blank(12, 10);
    std::vector<uint8_t> workMap = map.boolProcessColor;
    Tap(map, map.Index(5, y));
    EXPECT_EQ(map.fillCanvasColors, ReferenceFlood(workMap, map.width, map.height, map.Index(5, y))) << "row " << y;
  }
}

// Random line maps, several fills in a row on the same map, each checked against the plain flood.
TEST(FillFloodTest, RandomLineMapsFloodLikeAPlainEightConnectedFlood) {
  std::mt19937 random(1234);
  for (int round = 0; round < 300; ++round) {
    // Widths run from 3 to 42, so at least one column lies between the blocked row ends, and
    // heights from 1 to 30, so maps of a single row occur too.
    int width = 3 + static_cast<int>(random() % 40), height = 1 + static_cast<int>(random() % 30);
    float density = 0.15f + 0.1f * static_cast<float>(round % 6);
    TestMap map = TestMap::Blank(width, height);
    std::bernoulli_distribution line(density);
    for (auto& pixel : map.lineMap) pixel = line(random);
    // Blank built the work map before the lines were drawn, so it has to be built again.
    map.ResetWorkMap();
    for (int fill = 0; fill < 4; ++fill) {
      int start = static_cast<int>(random() % map.lineMap.size());
      // A blocked start has an empty reference flood, so it is passed over and a round can make
      // fewer than four fills.
      if (map.boolProcessColor[static_cast<size_t>(start)]) continue;
      std::vector<uint8_t> before = map.boolProcessColor;
      std::vector<FloodLine> queue;
      FillBounds bounds = FloodFill::calculateFillArea(map.View(), start, TapBounds(map, start), queue);

      std::vector<uint8_t> expected = ReferenceFlood(before, width, height, start);
      ASSERT_EQ(map.fillCanvasColors, expected) << "round " << round << "\n" << fill_test::Draw(map, expected);
      FillBounds box = TapBounds(map, start);
      for (int i = 0; i < width * height; ++i) {
        if (!expected[static_cast<size_t>(i)]) continue;
        box = {std::min(box.minX, i % width), std::max(box.maxX, i % width), std::min(box.minY, i / width),
               std::max(box.maxY, i / width)};
      }
      EXPECT_EQ(bounds.minX, box.minX);
      EXPECT_EQ(bounds.maxX, box.maxX);
      EXPECT_EQ(bounds.minY, box.minY);
      EXPECT_EQ(bounds.maxY, box.maxY);
      // The next fill is compared with a reference of that fill alone, so this one must leave no
      // flooded pixels behind.
      FloodFill::ClearFlooded(map.View(), bounds);
      ASSERT_EQ(std::count(map.fillCanvasColors.begin(), map.fillCanvasColors.end(), 1), 0);
    }
  }
}

TEST(FillFloodTest, FullResolutionMaskIsTheFloodedBoxAndRegistersExactlyTheFloodedPixels) {
  TestMap map = FramedRegion(7, 5);
  FillBounds bounds;
  Tap(map, map.Index(5, 5), &bounds);
  std::vector<uint8_t> mask;

  // One canvas pixel per mask pixel, and 9 as the id to register.
  AreaMaskSize size = FloodFill::BuildMaskAndRegister(map.View(), bounds, 1, 9, mask);

  EXPECT_EQ(size.width, 7);
  EXPECT_EQ(size.height, 5);
  EXPECT_EQ(std::count(mask.begin(), mask.end(), 1), 35);
  for (size_t i = 0; i < map.lineMap.size(); ++i)
    EXPECT_EQ(map.fillObjectIDForPixel[i], map.fillCanvasColors[i] ? 9 : 0) << "pixel " << i;
}

// A thin diagonal region (kept out of the top rows, where the look-around above is left out): at
// half resolution each sprite pixel stands for a 2 x 2 block, so the mask keeps every block the
// region touches, and the registration covers the flood and the line pixels right beside it.
TEST(FillFloodTest, HalfResolutionMaskKeepsEveryTouchedBlockAndRegistersAround) {
  TestMap map = TestMap::Blank(64, 64);
  // Leaves a diagonal band three pixels wide: row 30 is free from column 29 to 31. Rows 57 to 63
  // are all line.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) map.lineMap[static_cast<size_t>(map.Index(x, y))] = std::abs(x - y) > 1 || y > 56;
  map.ResetWorkMap();
  FillBounds bounds;
  Tap(map, map.Index(30, 30), &bounds);
  std::vector<uint8_t> mask;

  AreaMaskSize size = FloodFill::BuildMaskAndRegister(map.View(), bounds, 2, 7, mask);

  // An odd width rounds up. The band runs from column 1 to 57, and (57 + 1) / 2 gives 29 mask
  // columns.
  ASSERT_EQ(size.width, (bounds.Width() + 1) / 2);
  auto flooded = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < 64 && y < 64 && map.fillCanvasColors[static_cast<size_t>(map.Index(x, y))];
  };
  for (int sy = 0; sy < size.height; ++sy)
    for (int sx = 0; sx < size.width; ++sx) {
      // Blocks are counted from the corner of the flooded box, not of the canvas: with minX at 1
      // the first covers columns 1 and 2.
      int x = bounds.minX + 2 * sx, y = bounds.minY + 2 * sy;
      bool touched = flooded(x, y) || flooded(x + 1, y) || flooded(x, y + 1) || flooded(x + 1, y + 1);
      EXPECT_EQ(mask[static_cast<size_t>(sx + sy * size.width)], touched) << sx << ", " << sy;
    }
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      int16_t id = map.fillObjectIDForPixel[static_cast<size_t>(map.Index(x, y))];
      if (flooded(x, y)) {
        EXPECT_EQ(id, 7) << x << ", " << y;
      }
      bool nearFlood = false;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) nearFlood = nearFlood || flooded(x + dx, y + dy);
      // Pixels within two of the flood may carry either id, as registration may spill over there;
      // farther out it must not.
      if (!nearFlood) {
        EXPECT_EQ(id, 0) << x << ", " << y;
      }
    }
}

TEST(FillFloodTest, HalfResolutionRegistrationStaysInsideAWideCanvas) {
  TestMap map = TestMap::Blank(300, 8);
  FillBounds bounds;
  Tap(map, map.Index(150, 7), &bounds);
  std::vector<uint8_t> mask;

  AreaMaskSize size = FloodFill::BuildMaskAndRegister(map.View(), bounds, 2, 1, mask);

  EXPECT_EQ(size.width, 149);  // columns 1 to 298
  EXPECT_EQ(size.height, 4);
  EXPECT_EQ(map.fillObjectIDForPixel[static_cast<size_t>(map.Index(150, 7))], 1);
}

}  // namespace
