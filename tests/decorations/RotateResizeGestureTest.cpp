/*
 * Drives the turn-and-resize gesture with bare finger positions and checks the turn and the new
 * size of each step. Begin sets the reference point; Update then compares the finger with it, both
 * seen from the object's centre. A size outside the limits comes back empty instead of being
 * trimmed.
 */
#include <gtest/gtest.h>

#include "decorations/RotateResizeGesture.h"

namespace {

// A 200 x 200 object at the origin: half diagonal about 141, limits 100 to 400 wide.
constexpr eng::Vec2 kCentre{0, 0};
constexpr eng::Vec2 kSize{200, 200};
constexpr float kHalfDiagonal = 141.42136f;

RotateResizeGesture::Step Drag(RotateResizeGesture& g, eng::Vec2 from, eng::Vec2 to, bool outside = false) {
  g.Begin(from, kCentre);
  return g.Update(to, kCentre, kHalfDiagonal, kSize, 100, 400, outside);
}

TEST(RotateResizeGestureTest, AQuarterTurnAtTheSameDistanceTurnsWithoutResizing) {
  RotateResizeGesture g;
  // From 45 to 135 degrees as seen from the centre: counterclockwise is positive.
  auto step = Drag(g, {100, 100}, {-100, 100});
  EXPECT_NEAR(step.turnDegrees, 90, 1e-4);
  ASSERT_TRUE(step.size);
  EXPECT_NEAR(step.size->x, kSize.x, 1e-3);
  EXPECT_NEAR(Drag(g, {100, 100}, {100, -100}).turnDegrees, -90, 1e-4);
}

TEST(RotateResizeGestureTest, MovingOutGrowsByTheChangeOfDistance) {
  RotateResizeGesture g;
  auto step = Drag(g, {100, 100}, {150, 150});
  ASSERT_TRUE(step.size);
  // The distance grows from 141.42 to 212.13, so the width becomes 200 * 212.13 / 141.42 = 300.
  EXPECT_NEAR(step.size->x, 200 * (kHalfDiagonal + 70.710678f) / kHalfDiagonal, 1e-3);
  EXPECT_NEAR(step.turnDegrees, 0, 1e-4);
}

TEST(RotateResizeGestureTest, SizesPastTheLimitsAreRefusedButGrowingBackIsNot) {
  RotateResizeGesture g;
  EXPECT_FALSE(Drag(g, {100, 100}, {400, 400}).size);  // above 400 wide
  // Already below the least width, growing is still allowed.
  g.Begin({100, 100}, kCentre);
  // 80 grows to about 88, still below 100 but nearer to it.
  auto step = g.Update({110, 110}, kCentre, kHalfDiagonal, {80, 80}, 100, 400, false);
  ASSERT_TRUE(step.size);
  EXPECT_GT(step.size->x, 80);
  g.Begin({100, 100}, kCentre);
  EXPECT_FALSE(g.Update({60, 60}, kCentre, kHalfDiagonal, {80, 80}, 100, 400, false).size);
}

TEST(RotateResizeGestureTest, NearTheCentreTheGestureStopsUntilTheFingerLeavesTheFrame) {
  RotateResizeGesture g;
  Drag(g, {100, 100}, {10, 10});
  EXPECT_FALSE(g.AllowedToUseToolSet);
  auto inside = g.Update({-100, 100}, kCentre, kHalfDiagonal, kSize, 100, 400, false);
  EXPECT_EQ(inside.turnDegrees, 0);
  EXPECT_FALSE(g.AllowedToUseToolSet);
  g.Update({-100, 120}, kCentre, kHalfDiagonal, kSize, 100, 400, true);
  EXPECT_TRUE(g.AllowedToUseToolSet);
  // The update that ended the pause also set the new reference: from 129.81 degrees at (-100, 120)
  // to 50.19 is -79.61. Measured from the first press at 45 degrees it would be about +5.
  EXPECT_NEAR(g.Update({100, 120}, kCentre, kHalfDiagonal, kSize, 100, 400, true).turnDegrees, -79.61f, 0.01f);
}

}  // namespace
