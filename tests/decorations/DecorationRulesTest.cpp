/*
 * Checks the plain arithmetic behind new decorations: where the next stamp goes, how large stamps,
 * texts and handles are, and in which order the stamp bar lists its pictures. The functions are
 * called directly with window sizes, zooms and scales, without a scene. The spawn grid is the part
 * with state, since each call moves it on by one place until it wraps or is reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "decorations/DecorationSizes.h"
#include "decorations/StampSpawnGrid.h"
#include "decorations/Stamporder.h"

namespace {

using decorations::CheckSizeBoundaries;

TEST(StampSpawnGridTest, PlacesWalkThreeColumnsThenThreeRowsThenStartOver) {
  StampSpawnGrid grid(1080, 1920);
  EXPECT_EQ(grid.columns(), 3);
  const eng::Vec3 expected[] = {{348, 1472, -2}, {540, 1472, -2}, {732, 1472, -2}, {348, 1280, -2}, {540, 1280, -2},
                                {732, 1280, -2}, {348, 1088, -2}, {540, 1088, -2}, {732, 1088, -2}, {348, 1472, -2}};
  for (const eng::Vec3& place : expected) EXPECT_EQ(grid.GetNextPositionOnSpawnGrid(), place);
  // Ten places are used up, the tenth being the first again. This call takes the second, so
  // without the reset the next would be the third, at x 732.
  grid.GetNextPositionOnSpawnGrid();
  grid.ResetStampSpawnGrid();
  EXPECT_EQ(grid.GetNextPositionOnSpawnGrid(), expected[0]);
}

TEST(StampSpawnGridTest, AWindowTooNarrowForACellStillWrapsInOneColumn) {
  StampSpawnGrid grid(200, 1920);
  EXPECT_EQ(grid.columns(), 1);
  // Later places are compared with the first: down one row of 192 twice, then back to the top on
  // the fourth call.
  float first = grid.GetNextPositionOnSpawnGrid().y;
  EXPECT_EQ(grid.GetNextPositionOnSpawnGrid().y, first - 192);
  EXPECT_EQ(grid.GetNextPositionOnSpawnGrid().y, first - 384);
  EXPECT_EQ(grid.GetNextPositionOnSpawnGrid().y, first);
}

TEST(DecorationSizesTest, NewStampsAndTextsAtTheZoom) {
  EXPECT_EQ(decorations::NewStampSize(1920, 2), (eng::Vec2{192, 192}));
  // A fifth of the height: 1920 / 5 = 384. Zoom 2 halves it to 192, so the stamp looks equally
  // large on screen, and a NaN zoom counts as 1.
  EXPECT_EQ(decorations::NewStampSize(1920, 1), (eng::Vec2{384, 384}));
  EXPECT_EQ(decorations::NewStampSize(1920, std::numeric_limits<float>::quiet_NaN()), (eng::Vec2{384, 384}));
  EXPECT_EQ(decorations::NewTextSize(1080, 1, {0, 0}), (eng::Vec2{648, 378}));
  // A size that is already given is returned as it is, without dividing it by the zoom.
  EXPECT_EQ(decorations::NewTextSize(1080, 4, {200, 100}), (eng::Vec2{200, 100}));
  // Odd window sizes show that fractions are dropped: 540.5 becomes 540 and 1280.67 becomes 1280.
  EXPECT_EQ(decorations::DefaultTextPosition(1081, 1921), (eng::Vec3{540, 1280, 0}));
}

TEST(DecorationSizesTest, WidthStaysWithinAFifthAndFourFifthsOfTheCanvasKeepingTheShape) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The width alone is held to the limits and the height follows by the same factor, so 100 x 400
  // becomes 200 x 800. At scale 2 the limits 200 and 800 become 100 and 400 in the object's own
  // units.
  const struct {
    eng::Vec2 size;
    float scale;
    eng::Vec2 expected;
  } cases[] = {
      {{400, 200}, 1, {400, 200}},                                 // inside
      {{1000, 500}, 1, {800, 400}},                                // above 80 % of 1000
      {{100, 400}, 1, {200, 800}},                                 // below 20 %
      {{100, 100}, 2, {100, 100}},                                 // the limits scale with the object
      {{1000, 1000}, 2, {400, 400}}, {{nan, 100}, 1, {200, 200}},  // unusable: the smallest square
      {{100, -5}, 1, {200, 200}},    {{100, 100}, 0, {200, 200}},  // no scale to divide by: taken as 1
  };
  for (const auto& c : cases) {
    eng::Vec2 got = CheckSizeBoundaries(c.size, 1000, c.scale);
    EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.size.x << " x " << c.size.y;
    EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.size.x << " x " << c.size.y;
  }
}

TEST(DecorationSizesTest, HandlesShrinkFromSmallPhonesToTablets) {
  const struct {
    float inches;
    float fraction;
  } cases[] = {{2, 0.08f}, {3.6f, 0.08f}, {6.8f, 0.065f}, {10, 0.05f}, {13, 0.05f}};
  // Between 3.6 and 10 inches the fraction falls evenly: 6.8 is half way, and so is 0.065 between
  // 0.08 and 0.05.
  for (const auto& c : cases) EXPECT_NEAR(decorations::HandleFraction(c.inches), c.fraction, 1e-6) << c.inches;
  EXPECT_EQ(decorations::ToolsetScaleDownValue(1920), 1);
  EXPECT_EQ(decorations::ToolsetScaleDownValue(900), 1);
  // 720 / 900 = 0.8, while 300 / 900 would be 0.33 and is held at 0.5.
  EXPECT_FLOAT_EQ(decorations::ToolsetScaleDownValue(720), 0.8f);
  EXPECT_FLOAT_EQ(decorations::ToolsetScaleDownValue(300), 0.5f);
}

TEST(StamporderTest, ListedNamesFirstThenTheRestInLoadOrder) {
  // Load order as the sheets give it: a listed name loaded twice keeps both, unlisted ones of a
  // listed sheet still come after the last listed name.
  std::vector<std::string> loaded = {"common_sheet_9", "common_sheet_16",           "extra",
                                     "common_sheet_0", "General stamps_flowers_11", "General stamps_flowers_1",
                                     "common_sheet_0"};
  std::vector<std::string> bar;
  // BarOrder gives indices into `loaded`, here 5, then 3 and 6 for the repeated name, 1, 0, 2 and
  // 4.
  for (size_t i : Stamporder::BarOrder(loaded)) bar.push_back(loaded[i]);
  EXPECT_EQ(bar, (std::vector<std::string>{"General stamps_flowers_1", "common_sheet_0", "common_sheet_0",
                                           "common_sheet_16", "common_sheet_9", "extra", "General stamps_flowers_11"}));
}

}  // namespace
