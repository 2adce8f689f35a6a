// The creator's freehand tool, and both halves of the mirror tool. It thins the finger's path to
// points at least one stroke width apart, draws the first four as straight pieces, then replaces
// them step by step with a centripetal Catmull-Rom spline written into a smoothed list of 600
// places that the stroke's n lines are drawn from. Its first and last points snap onto earlier
// strokes; a stroke past 148 points ends and a new one goes on from its last point.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "creator/MasterMandalaDrawer.h"

class FreehandMandalaDrawer : public MasterMandalaDrawer {
 public:
  static constexpr int SPLINE_PLACES = 600;
  static constexpr int numberOfSegmentsBetweenPoints = 4;   // B
  static constexpr int noOfPointsForSplineCalculation = 4;  // C
  static constexpr float minLineSegmentLengthAsFactorOfThickness = 1;
  static constexpr const char* BASE_NAME = "FreeHandMandalaLine";

  void AppStart() override;
  void AppStart(const std::string& baseName);
  void InitObject() override;
  void InitDrawer() override;
  void DrawBegin(eng::Vec2 touchPosition, int sortingOrder) override;
  void DrawMove(eng::Vec2 touchPosition) override;
  void DrawEnd() override;
  void CancelCurrentDrawingAction() override;

  const std::vector<eng::Vec2>& DrawnPoints(int lineIndex) const override;
  const std::vector<eng::Vec2>& RawPoints(int lineIndex) const { return linePoints.at(static_cast<size_t>(lineIndex)); }
  int EndIndex() const { return endIndex; }
  eng::Vec2 PrevPoint() const { return prevPoint; }
  // The next move would pass the smoothed list's length: the stroke is split there.
  bool NearlyFull() const;

  // For the mirror tool.
  const std::vector<eng::Vec2>& getSplinePointsOfLastLine() const;
  // Draws up to `drawEnd`, or up to where the last line ended when it is negative.
  void setSplinePointsDirectAndDrawOnLastLine(const std::vector<eng::Vec2>& list, int drawEnd = -1);
  // Where the lines of the last finished line index end.
  int LastDrawEnd() const;
  std::vector<eng::Vec2> getPointsForSplineCalculation(int lineIndex) const;

 protected:
  int PointListLength() const override { return SPLINE_PLACES; }
  std::vector<eng::Vec2>& DrawnPointsOf(int lineIndex) override;

 private:
  void StartStroke();
  void DrawStraightPhase();
  void DrawSplinePhase();
  void SnapStart();
  void MarkAllButTail();
  void ResetStroke();

  eng::Vec2 prevPoint;
  int splineStartIndex = 1;
  int endIndex = 0;
  std::vector<std::vector<eng::Vec2>> splinePoints;
  std::array<eng::Vec2, numberOfSegmentsBetweenPoints> tempFirstSegmentPoints{};
};
