// Curves written into a line's point buffer: Catmull-Rom splines through control points and
// closed ellipses, and the ranges the buffer refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/lines/LineRenderer.h"
#include "platform/lines/Splines.h"

namespace {

using eng::Vec2;

// The length of the output vector is the only thing that tells CatmullRom how many points to
// write. A curve of n segments has n + 1 ends, so 32 segments need 33 points.
std::vector<Vec2> Spline(const std::vector<Vec2>& controls, int segments, bool centripetal) {
  std::vector<Vec2> out(static_cast<size_t>(segments) + 1);
  eng::lines::CatmullRom(controls, centripetal, out);
  return out;
}

// Compares index by index over the length of `a`, so `b` must hold at least as many points.
// Callers pass two curves made with the same segment count.
float LargestGap(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  float worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, Vec2::Distance(a[i], b[i]));
  return worst;
}

// Neighbours lie about 30, 96, 34 and 97 units apart, uneven enough for the two parametrisations
// to part.
const std::vector<Vec2> kUneven{{0, 0}, {4, 30}, {100, 34}, {104, 0}, {180, 60}};

class SplineThroughControls : public ::testing::TestWithParam<bool> {};

TEST_P(SplineThroughControls, LandsOnEveryControlPointAndBetweenThemOnTheCurve) {
  const int perInterval = 8;
  // Five controls make four intervals, so 32 segments in all, and control i must fall exactly on
  // index 8 * i, the last on 32.
  std::vector<Vec2> out = Spline(kUneven, perInterval * 4, GetParam());
  for (size_t i = 0; i < kUneven.size(); ++i) EXPECT_EQ(out[i * perInterval], kUneven[i]) << "control " << i;
  for (size_t k = 0; k + 1 < out.size(); ++k) {
    EXPECT_TRUE(std::isfinite(out[k].x) && std::isfinite(out[k].y));
    // The longest interval is about 97 units over 8 steps, roughly 12 a step on average. The limit
    // of 40 leaves room for uneven speed but catches a jump from one control to the next across a
    // long interval.
    EXPECT_LT(Vec2::Distance(out[k], out[k + 1]), 40.0f) << "a step of the curve stays short, at " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(UniformAndCentripetal, SplineThroughControls, ::testing::Bool());

TEST(Spline, CentripetalDiffersFromUniformOnlyWhereTheSpacingIsUneven) {
  EXPECT_GT(LargestGap(Spline(kUneven, 40, false), Spline(kUneven, 40, true)), 2.0f);
  const std::vector<Vec2> even{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
  // With equal distances every interval gets the same knot spacing, so both kinds trace one curve,
  // apart from rounding.
  EXPECT_LT(LargestGap(Spline(even, 30, false), Spline(even, 30, true)), 1e-4f);
}

// Centripetal knots are spaced by the distance between controls. The first and last intervals here
// have length zero, which turns into a division by zero and NaN unless it is handled.
TEST(Spline, RepeatedControlPointsGiveFinitePoints) {
  for (bool centripetal : {false, true})
    for (Vec2 p : Spline({{5, 5}, {5, 5}, {9, 1}, {9, 1}}, 12, centripetal))
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "centripetal " << centripetal;
}

class LineBufferTest : public ::testing::Test {
 protected:
  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
  eng::LineRenderer* line = eng::LineRenderer::Create("line", 10, 4, eng::LineJoins::Fill);

  void Mark() {
    // A marker that none of the curves in these tests passes through, so an untouched point can be
    // told from a written one.
    for (Vec2& p : line->points()) p = {-1, -1};
  }
};

TEST_F(LineBufferTest, SplineWritesSegmentsPlusOnePointsFromTheStartIndex) {
  Mark();
  // Six segments from index 3 fill points 3 to 9, exactly to the end of the ten-point buffer. Two
  // intervals of three segments put the middle control at index 6.
  ASSERT_TRUE(line->MakeSpline({{0, 0}, {10, 5}, {20, 0}}, 6, 3));
  const auto& p = line->points();
  EXPECT_EQ(p[2], Vec2(-1, -1));
  EXPECT_EQ(p[3], Vec2(0, 0));
  EXPECT_EQ(p[6], Vec2(10, 5));
  EXPECT_EQ(p[9], Vec2(20, 0));
  EXPECT_EQ(line->pointCount(), 10);
}

TEST_F(LineBufferTest, RefusesWhatDoesNotFitAndLeavesTheBufferAlone) {
  struct Case {
    std::vector<Vec2> controls;
    int segments;
    int start;
  };
  // In order: 9 segments from index 1 need points 1 to 10, one past the end; a negative start; a
  // single control; no segments.
  const Case cases[] = {
      {{{0, 0}, {1, 1}}, 9, 1}, {{{0, 0}, {1, 1}}, 3, -1}, {{{0, 0}}, 3, 0}, {{{0, 0}, {1, 1}}, 0, 0}};
  for (const Case& c : cases) {
    Mark();
    EXPECT_FALSE(line->MakeSpline(c.controls, c.segments, c.start));
    for (Vec2 q : line->points()) EXPECT_EQ(q, Vec2(-1, -1));
  }
  Mark();
  EXPECT_FALSE(line->MakeEllipse({0, 0}, 5, 5, 9, 1));
  EXPECT_EQ(line->points()[1], Vec2(-1, -1));
}

TEST_F(LineBufferTest, EllipseIsClosedAndEveryPointLiesOnIt) {
  Mark();
  // Eight steps of 45 degrees fill points 1 to 9, the ninth repeating the first. Point 3 is two
  // steps on, at 90 degrees, so its y is 40 + 10.
  ASSERT_TRUE(line->MakeEllipse({50, 40}, 20, 10, 8, 1));
  const auto& p = line->points();
  EXPECT_EQ(p[0], Vec2(-1, -1));
  EXPECT_EQ(p[1], p[9]);
  EXPECT_NEAR(p[1].x, 70, 1e-4);
  EXPECT_NEAR(p[3].y, 50, 1e-4);  // a quarter of the way round, counter-clockwise
  for (int i = 1; i <= 9; ++i) {
    // Dividing by the radii maps the ellipse onto the unit circle, where u² + v² is 1.
    float u = (p[i].x - 50) / 20, v = (p[i].y - 40) / 10;
    EXPECT_NEAR(u * u + v * v, 1, 1e-4) << i;
  }
}

}  // namespace
