/*
 * Checks how the points of a stroke become spline vertices in a line's buffer. SoftenTurn is
 * tested on its own with three points, while the fixture feeds points through Start and then Add,
 * which rewrites the end of the line and reports in `fit` what it wrote. Start has to come first
 * because it sets the point the next one is measured from. The tests cover which points are
 * accepted, where they land in the buffer and when the buffer counts as full.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "canvas/StrokeFitter.h"
#include "platform/Engine.h"
#include "platform/lines/LineRenderer.h"

namespace {

using eng::Vec2;

// Angles run anticlockwise from +x, so Heading(180, 50) is about (-50, 0), straight back.
Vec2 Heading(float degrees, float length) {
  float r = degrees * std::numbers::pi_v<float> / 180;
  return {length * std::cos(r), length * std::sin(r)};
}

// A turn at (100, 0) after heading along +x, by `turn` degrees anticlockwise.
struct TurnCase {
  float turn;
  bool softened;
  float openedTo;  // the turn after softening
};

class SoftenTurnTest : public ::testing::TestWithParam<TurnCase> {};

// The band is 10..60 degrees short of a full reversal, on either side.
TEST_P(SoftenTurnTest, OnlyTurnsInTheBandAreOpenedToItsEdge) {
  // A turn of 125 is 55 short of 180 and so inside the band; it is opened to 120. A turn of 119 is
  // 61 short and 175 is only 5 short, so both stay as they are.
  const TurnCase c = GetParam();
  const Vec2 prev{100, 0};
  Vec2 point = prev + Heading(c.turn, 50);
  const Vec2 raw = point;
  EXPECT_EQ(StrokeFitter::SoftenTurn({0, 0}, prev, point, 10, 60, 14), c.softened);
  if (!c.softened) {
    EXPECT_EQ(point, raw);
    return;
  }
  // A softened point also moves closer: it ends 0.8 * 14 = 11.2 from `prev`, not the 50 it arrived
  // at. For the turn of 125 that is about (94.4, 9.7).
  Vec2 expected = prev + Heading(c.openedTo, 0.8f * 14);
  EXPECT_NEAR(point.x, expected.x, 1e-3);
  EXPECT_NEAR(point.y, expected.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Turns, SoftenTurnTest,
                         ::testing::Values(TurnCase{0, false, 0}, TurnCase{90, false, 0}, TurnCase{119, false, 0},
                                           TurnCase{125, true, 120}, TurnCase{169, true, 120}, TurnCase{175, false, 0},
                                           TurnCase{180, false, 0}, TurnCase{-175, false, 0},
                                           TurnCase{-150, true, -120}, TurnCase{-121, true, -120},
                                           TurnCase{-100, false, 0}),
                         [](const auto& test) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the sign becomes a word: -150 gives Right150 and 125 gives
                           // Left125. It also keeps 175 and -175 from sharing one name.
                           float turn = test.param.turn;
                           return (turn < 0 ? "Right" : "Left") + std::to_string(static_cast<int>(std::fabs(turn)));
                         });

class StrokeFitterTest : public ::testing::Test {
 protected:
  StrokeFitterTest() {
    fitter.lineThickness = 14;
    line = eng::LineRenderer::Create("line", 300, 14, eng::LineJoins::Weld);
  }
  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
  StrokeFitter fitter;
  eng::LineRenderer* line = nullptr;
  StrokeFitter::Fit fit;
};

// The width is 14, so the limit is 7 and the limit itself is still ignored: 107 is exactly 7 away,
// 107.5 is just beyond. With two points accepted the line is a single straight segment ending at
// index 1.
TEST_F(StrokeFitterTest, PointsWithinHalfAWidthOfTheLastAreIgnored) {
  fitter.Start({100, 100});
  EXPECT_FALSE(fitter.Add({107, 100}, *line, fit));
  EXPECT_EQ(fitter.PointCounter(), 1);
  EXPECT_TRUE(fitter.Add({107.5f, 100}, *line, fit));
  EXPECT_EQ(fitter.PointCounter(), 2);
  EXPECT_EQ(line->points()[1], (Vec2{107.5f, 100}));
  EXPECT_EQ(line->drawEnd(), 1);
}

TEST_F(StrokeFitterTest, EachPointRefitsTheLastTwoIntervalsThroughTheAcceptedPoints) {
  fitter.Start({100, 100});
  const Vec2 points[] = {{140, 110}, {180, 100}, {220, 120}, {260, 100}};
  for (Vec2 p : points) ASSERT_TRUE(fitter.Add(p, *line, fit));
  // Four segments per interval: accepted point k lies at index 4 * k.
  EXPECT_EQ(line->drawEnd(), 16);
  // The last interval starts at index 12, where (220, 120) lies, and ends at index 16 with (260,
  // 100).
  EXPECT_EQ(fitter.SplineStartIndex(), 12);
  // points[0] is the second accepted point, after the one given to Start, hence k + 1: (140, 110)
  // lies at index 4. The early points must still be in place after later fits rewrote the
  // intervals around them.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(line->points()[static_cast<size_t>(4 * (k + 1))], points[k]) << k;
}

// Every point of this zigzag is a softened corner, which writes 8 segments instead of 4: a test
// counting points would let the fit run past the buffer long before it notices.
TEST_F(StrokeFitterTest, TheBufferIsFullBeforeACornerFitWouldRunPastIt) {
  fitter.Start({500, 500});
  float heading = 0;
  // Two points straight along +x give the first corner a known heading of 0 to turn from.
  ASSERT_TRUE(fitter.Add({550, 500}, *line, fit));
  ASSERT_TRUE(fitter.Add({600, 500}, *line, fit));
  int corners = 0;
  while (!fitter.NearlyFull(line->pointCount())) {
    Vec2 from = fitter.PrevPoint();
    // A turn of 150 is 30 short of a reversal and so always inside the softening band.
    ASSERT_TRUE(fitter.Add(from + Heading(heading + 150, 50), *line, fit));
    // The heading is measured from the point as accepted, because softening has moved it away from
    // the direction asked for. Adding 150 to the requested heading instead would let the real
    // turns drift out of the band.
    Vec2 step = fitter.PrevPoint() - from;
    heading = std::atan2(step.y, step.x) * 180 / std::numbers::pi_v<float>;
    if (fit.perInterval == 8) ++corners;
    ASSERT_LE(fit.firstIndex + fit.segments, line->pointCount() - 1);
    ASSERT_EQ(line->drawEnd(), fit.firstIndex + fit.segments) << "the spline did not fit";
  }
  EXPECT_GT(corners, 30);
  // What a count of 4 segments a point would say at this moment. It is still below its limit
  // although NearlyFull has ended the loop, because each corner used 8.
  const int counted = fitter.PointCounter() * 4, countedLimit = line->pointCount() - 2 * 4;
  EXPECT_LT(counted, countedLimit) << "counting points alone would not have split yet";
}

// The offset goes on the first point and the second is the exact start, so the dot is a segment
// 0.001 long that still has a direction.
TEST_F(StrokeFitterTest, ADotIsATinySegmentEndingAtTheStart) {
  fitter.Start({300, 400});
  fitter.WriteDot(*line, {-0.001f, 0});
  EXPECT_EQ(line->points()[0], (Vec2{300 - 0.001f, 400}));
  EXPECT_EQ(line->points()[1], (Vec2{300, 400}));
  EXPECT_EQ(line->drawEnd(), 1);
}

}  // namespace
