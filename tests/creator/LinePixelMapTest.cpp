#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "creator/LinePixelMap.h"
#include "creator/MandalaCreator.h"

namespace {

using eng::Vec2;

// A 200 x 100 map: rotation-space (0, 0) is canvas pixel (100, 50).
class LinePixelMapTest : public ::testing::Test {
 protected:
  LinePixelMapTest() { map.Allocate({200, 100}); }
  bool At(Vec2 rotation) const {
    Vec2 c = map.RotationToCanvasSpace(rotation);
    return map.IsLine(static_cast<int>(c.x), static_cast<int>(c.y));
  }
  LinePixelMap map;
};

TEST(CreatorSizesTest, WidthAndSnapReachFollowTheScreenHeight) {
  struct Case {
    int height;
    float width;
    int reach;
  };
  for (Case c : {Case{1920, 6.72f, 15}, Case{600, 3, 5}, Case{1080, 3.78f, 9}, Case{100, 3, 1}}) {
    EXPECT_NEAR(MandalaCreator::LineThicknessFor(c.height), c.width, 1e-4) << c.height;
    EXPECT_EQ(MandalaCreator::SnapDistanceFor(c.height), c.reach) << c.height;
  }
}

TEST_F(LinePixelMapTest, AStrokeIsMarkedOncePerSegmentTurnedAboutTheCentre) {
  std::vector<Vec2> points{{10, 0}, {30, 0}};
  map.OpenGroup(1);
  map.Mark(points, 0, 2, 4, 1, 1);
  for (Vec2 p : {Vec2{20, 0}, Vec2{0, 20}, Vec2{-20, 0}, Vec2{0, -20}}) EXPECT_TRUE(At(p)) << p.x << "," << p.y;
  EXPECT_FALSE(At({20, 20}));
  EXPECT_EQ(map.GroupPixels(1)->size(), 4u * 21u);
}

TEST_F(LinePixelMapTest, MarkingDividesByTheZoom) {
  std::vector<Vec2> points{{20, 0}, {60, 0}};
  map.OpenGroup(1);
  map.Mark(points, 0, 2, 1, 2, 1);
  EXPECT_TRUE(At({10, 0}));
  EXPECT_TRUE(At({30, 0}));
  EXPECT_FALSE(At({40, 0}));
}

TEST_F(LinePixelMapTest, APointOnTheCentreDoesNotEndTheMarking) {
  std::vector<Vec2> points{{-20, 0}, {0, 0}, {20, 0}};
  map.OpenGroup(1);
  map.Mark(points, 0, 3, 1, 1, 1);
  EXPECT_TRUE(At({-10, 0}));
  EXPECT_TRUE(At({10, 0}));
}

TEST_F(LinePixelMapTest, TheBorderRowAndColumnAndPixelsOutsideAreNeverMarked) {
  // From rotation (-100, -50) (canvas (0, 0)) along the bottom row and past the far corner.
  std::vector<Vec2> points{{-100, -50}, {150, -50}, {150, 80}};
  map.OpenGroup(1);
  map.Mark(points, 0, 3, 1, 1, 1);
  for (int x = 0; x < 200; ++x) EXPECT_FALSE(map.IsLine(x, 0)) << x;
  for (const eng::Vec2Int& p : *map.GroupPixels(1)) {
    EXPECT_GT(p.x, 0);
    EXPECT_GT(p.y, 0);
    EXPECT_LT(p.x, 200);
    EXPECT_LT(p.y, 100);
  }
}

TEST_F(LinePixelMapTest, UndoingACrossingStrokeKeepsTheOlderStrokesPixels) {
  std::vector<Vec2> older{{-30, 0}, {30, 0}}, crossing{{0, -30}, {0, 30}};
  map.OpenGroup(1);
  map.Mark(older, 0, 2, 1, 1, 1);
  map.OpenGroup(2);
  map.Mark(crossing, 0, 2, 1, 1, 2);
  map.Unmark(2);
  EXPECT_TRUE(At({0, 0}));
  EXPECT_TRUE(At({-30, 0}));
  EXPECT_FALSE(At({0, 10}));
  EXPECT_EQ(map.GroupPixels(2), nullptr);
}

// A vertical stroke at x = 10; the source lies on the horizontal axis heading right.
TEST_F(LinePixelMapTest, SnappingFindsAStrokeWithinReachAlongTheDirection) {
  std::vector<Vec2> wall{{10, -40}, {10, 40}};
  map.OpenGroup(1);
  map.Mark(wall, 0, 2, 1, 1, 1);
  struct Case {
    Vec2 source, direction;
    float zoom;
    Vec2 expected;
  };
  const Case cases[] = {
      {{0, 0}, {1, 0}, 1, {10, 0}},      // 10 px before it: snaps
      {{-10, 0}, {1, 0}, 1, {-10, 0}},   // 20 px before it: out of reach
      {{20, 0}, {1, 0}, 1, {10, 0}},     // 10 px past it: found backwards
      {{0, 0}, {0, 1}, 1, {0, 0}},       // heading along it: nothing ahead or behind
      {{0, 0}, {0, 0}, 1, {0, 0}},       // no direction: unchanged
      {{0, 0}, {2, 0}, 2, {20, 0}},      // at zoom 2 the answer is at zoom 2 again
  };
  for (const Case& c : cases) {
    Vec2 got = map.Nearest(c.source, c.direction, 15, c.zoom);
    EXPECT_NEAR(got.x, c.expected.x, 1e-3) << c.source.x << "," << c.source.y;
    EXPECT_NEAR(got.y, c.expected.y, 1e-3) << c.source.x << "," << c.source.y;
    EXPECT_FALSE(std::isnan(got.x));
  }
}

TEST_F(LinePixelMapTest, SnappingNeverLandsNearTheFarEdges) {
  // A stroke along the canvas's right edge, x = 197, within 5 px of it.
  std::vector<Vec2> edge{{97, -40}, {97, 40}};
  map.OpenGroup(1);
  map.Mark(edge, 0, 2, 1, 1, 1);
  Vec2 source{90, 0};
  EXPECT_EQ(map.Nearest(source, {1, 0}, 15, 1), source);
}

}  // namespace
