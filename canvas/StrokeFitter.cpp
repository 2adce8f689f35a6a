/*
 * Filters touch points and writes the line's buffer, overwriting its tail as the stroke grows.
 * Start must come before Add, because the distance test and the turn test compare with stored
 * points. An accepted point passes through thinning, softening and storing; the second is copied
 * raw, and from the third on a spline is fitted at `splineStartIndex`. Colouring and drawing are
 * left to the caller.
 */
#include "canvas/StrokeFitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/lines/LineRenderer.h"

using eng::Vec2;

namespace {

constexpr float kSoftenedStepOfWidth = 0.8f;

float Degrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }

Vec2 Rotated(Vec2 v, float degrees) {
  float r = degrees * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void StrokeFitter::Reset() {
  linePoints.clear();
  prevPoint = prevPrevPoint = {};
  pointCounter = 0;
  splineStartIndex = 0;
  cornerIncreasedOnThisPoint = false;
  cornerIncreasedOnPreviousPoint = false;
}

void StrokeFitter::Start(Vec2 startPoint) {
  Reset();
  Accept(startPoint);
}

void StrokeFitter::Accept(Vec2 point) {
  linePoints.push_back(point);
  prevPrevPoint = prevPoint;
  prevPoint = point;
  ++pointCounter;
}

bool StrokeFitter::NearlyFull(int bufferLength) const {
  int widest =
      std::max(settings.numberOfSegmentsBetweenPoints, settings.numberOfSegmentsBetweenPointsOnOptimizedCorner);
  // By default the widest fit spans 2 * 8 = 16 segments, so with 300 points a start index of 280
  // still fits (296) and 284 does not (300 > 299).
  int lastWritten = splineStartIndex + (noOfPointsForSplineCalculation - 1) * widest;
  return lastWritten > bufferLength - 1;
}

bool StrokeFitter::SoftenTurn(Vec2 prevPrev, Vec2 prev, Vec2& point, float minAngle, float maxAngle, float thickness) {
  Vec2 before = prev - prevPrev, v = point - prev;
  // A zero-length step has no direction, and the scaling below would divide by zero.
  if (before.Length() == 0 || v.Length() == 0) return false;
  float z = Degrees(std::atan2(v.y, v.x) - std::atan2(before.y, before.x));
  // Brings the turn into 0 to 360, where 180 is a full reversal. With a band of 10 to 60, a turn
  // of 150 opens to 120 and one of 200 to 240, while 175 is left alone.
  z = std::fmod(z + 720.0f, 360.0f);
  float target;
  if (z > minAngle + 180 && z < maxAngle + 180) target = maxAngle + 180;
  else if (z > 180 - maxAngle && z < 180 - minAngle) target = 180 - maxAngle;
  else return false;
  Vec2 turned = Rotated(v, target - z);
  point = prev + turned * (kSoftenedStepOfWidth * thickness / turned.Length());
  return true;
}

bool StrokeFitter::Add(Vec2 point, eng::LineRenderer& line, Fit& fit) {
  if (Vec2::Distance(point, prevPoint) <= lineThickness * settings.minLineSegmentLengthAsFactorOfThickness)
    return false;
  if (pointCounter > 2)
    cornerIncreasedOnThisPoint = SoftenTurn(prevPrevPoint, prevPoint, point, settings.minOptimizationAngle,
                                            settings.maxOptimizationAngle, lineThickness);
  Accept(point);

  std::vector<Vec2>& buffer = line.points();
  if (pointCounter < noOfPointsForSplineCalculation) {
    for (int i = 0; i < pointCounter && i < line.pointCount(); ++i)
      buffer[static_cast<size_t>(i)] = linePoints[static_cast<size_t>(i)];
    line.SetDrawEnd(pointCounter - 1);
    fit = {false, pointCounter - 1, 0, 1};
    return true;
  }

  const int controls = std::min(noOfPointsForSplineCalculation, static_cast<int>(linePoints.size()));
  std::vector<Vec2> controlPoints(linePoints.end() - controls, linePoints.end());
  // The finer division also covers the fit after a softened point, as that corner is still among
  // its three control points.
  const bool corner = cornerIncreasedOnThisPoint || cornerIncreasedOnPreviousPoint;
  const int s =
      corner ? settings.numberOfSegmentsBetweenPointsOnOptimizedCorner : settings.numberOfSegmentsBetweenPoints;
  const int segments = s * (controls - 1);
  if (line.MakeSpline(controlPoints, segments, splineStartIndex)) line.SetDrawEnd(segments + splineStartIndex);
  fit = {true, splineStartIndex, s, segments};
  // Advances by one interval only, so the next fit replaces the last one: with 4 segments the
  // first fit fills points 0 to 8 and the second 4 to 12.
  splineStartIndex += s;
  cornerIncreasedOnPreviousPoint = cornerIncreasedOnThisPoint;
  cornerIncreasedOnThisPoint = false;
  return true;
}

void StrokeFitter::WriteDot(eng::LineRenderer& line, Vec2 offset) const {
  if (line.pointCount() < 2) return;
  Vec2 start = StartPoint();
  line.points()[0] = start + offset;
  line.points()[1] = start;
  line.SetDrawEnd(1);
}
