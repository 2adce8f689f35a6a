// The stroke mechanics the line tool and the eraser share: raw touch points are thinned, sharp
// turns are softened, and the visible line is a spline re-fitted through the last three accepted
// points as the finger moves. One fitter follows one line piece at a time; a piece ends before the
// next fit would run past its line's point buffer.
#pragma once

#include <vector>

#include "platform/Math.h"

namespace eng {
class LineRenderer;
}

// The scene values of a stroke tool; the scene sets its own on every tool.
struct StrokeSettings {
  int numberOfSegmentsBetweenPoints = 4;
  int numberOfSegmentsBetweenPointsOnOptimizedCorner = 8;
  float minLineSegmentLengthAsFactorOfThickness = 0.5f;
  float maxWeldDistanceAsFactorOfLineThickness = 0.5f;
  float minOptimizationAngle = 10;
  float maxOptimizationAngle = 60;
};

class StrokeFitter {
 public:
  static constexpr int noOfPointsForSplineCalculation = 3;

  // What one accepted point wrote into the buffer. Before the spline starts, the raw points are
  // copied and `firstIndex` is the colour entry of the new segment; after, the spline's segments
  // run from `firstIndex`, `perInterval` of them per control interval.
  struct Fit {
    bool spline = false;
    int firstIndex = 0;
    int perInterval = 0;
    int segments = 0;
  };

  StrokeSettings settings;
  float lineThickness = 1;

  void Reset();
  // The stroke's first raw point.
  void Start(eng::Vec2 startPoint);
  // Whether the next fit could write past a buffer of `bufferLength` points: a softened corner
  // writes more segments than an ordinary point, so the index is tested, not the point count.
  bool NearlyFull(int bufferLength) const;
  // Thins, softens and accepts `point`, writes `line`'s buffer and draw end; false when the point
  // lies too close to the last one. The caller colours the segments in `fit`, then draws.
  bool Add(eng::Vec2 point, eng::LineRenderer& line, Fit& fit);
  // A tap: a segment from `start + offset` to the start point, so the line's caps make a dot.
  void WriteDot(eng::LineRenderer& line, eng::Vec2 offset) const;

  // The point replacing `point` when the turn at `prev` lies in the band [min, max] degrees short
  // of a full reversal: the turn is opened to the band's edge and the step shortened to 0.8 times
  // the width. False (and `point` kept) outside the band.
  static bool SoftenTurn(eng::Vec2 prevPrev, eng::Vec2 prev, eng::Vec2& point, float minAngle, float maxAngle,
                         float thickness);

  int PointCounter() const { return pointCounter; }
  int SplineStartIndex() const { return splineStartIndex; }
  eng::Vec2 PrevPoint() const { return prevPoint; }
  eng::Vec2 StartPoint() const { return linePoints.empty() ? eng::Vec2{} : linePoints.front(); }

 private:
  void Accept(eng::Vec2 point);

  std::vector<eng::Vec2> linePoints;
  eng::Vec2 prevPoint, prevPrevPoint;
  int pointCounter = 0;
  int splineStartIndex = 0;
  bool cornerIncreasedOnThisPoint = false;
  bool cornerIncreasedOnPreviousPoint = false;
};
