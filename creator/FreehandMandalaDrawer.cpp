/*
 * Turns a stream of touch positions into one smoothed stroke. DrawBegin only records the start;
 * the first DrawMove or DrawEnd opens the line, and DrawEnd snaps, marks and closes it. The raw
 * points in linePoints and the smoothed ones in splinePoints share the index lineCounter, so both
 * lists must grow together. pointCounter, splineStartIndex and endIndex describe the running
 * stroke and are reset together.
 */
#include "creator/FreehandMandalaDrawer.h"

#include <algorithm>

#include "creator/MandalaCreator.h"
#include "platform/lines/LineRenderer.h"
#include "platform/lines/Splines.h"

using eng::Vec2;

namespace {

constexpr int B = FreehandMandalaDrawer::numberOfSegmentsBetweenPoints;
constexpr int C = FreehandMandalaDrawer::noOfPointsForSplineCalculation;
// Four control points enclose three sections of four steps, so one spline piece spans 12 steps and
// writes 13 places.
constexpr int kSplineSteps = B * (C - 1);
// A tap's dot: two places one pixel apart.
constexpr Vec2 kDotOffset{1, 0};

}  // namespace

void FreehandMandalaDrawer::AppStart() { AppStart(BASE_NAME); }

void FreehandMandalaDrawer::AppStart(const std::string& baseName) {
  baseLineName = baseName;
  MasterMandalaDrawer::AppStart();
}

void FreehandMandalaDrawer::InitDrawer() {
  splinePoints.clear();
  MasterMandalaDrawer::InitDrawer();
  tempFirstSegmentPoints = {};
}

// Adds one entry to each parallel list before creating the lines for the new index. The smoothed
// list gets its full length at once, because the drawing phases write into it by index instead of
// appending.
void FreehandMandalaDrawer::InitObject() {
  ++lineCounter;
  linePoints.emplace_back();
  splinePoints.emplace_back(static_cast<size_t>(SPLINE_PLACES), Vec2{});
  vectroLines.emplace_back();
  CreateLines(lineCounter, numberOfSymmetrySegments);
}

const std::vector<Vec2>& FreehandMandalaDrawer::DrawnPoints(int lineIndex) const {
  return splinePoints.at(static_cast<size_t>(lineIndex));
}

std::vector<Vec2>& FreehandMandalaDrawer::DrawnPointsOf(int lineIndex) {
  return splinePoints.at(static_cast<size_t>(lineIndex));
}

// Opens no line yet, so a touch cancelled before any move or end has drawn nothing.
void FreehandMandalaDrawer::DrawBegin(Vec2 touchPosition, int /*sortingOrder*/) {
  pointStartTouch = ToRotationSpace(touchPosition);
}

void FreehandMandalaDrawer::StartStroke() {
  DrawStartLine(
      [this] {
        // Counts the start as the first point, so the first accepted move makes pointCounter 2.
        linePoints[static_cast<size_t>(lineCounter)].push_back(pointStartTouch);
        prevPoint = pointStartTouch;
        ++pointCounter;
      },
      this);
}

bool FreehandMandalaDrawer::NearlyFull() const {
  // 600 - 8 = 592 places: 148 points make exactly 592 and may go on, 149 make 596 and split. The
  // 149th point ends at place 589, so the spline stays inside the list.
  return startLineDrawn && (SPLINE_PLACES - 2 * B) < pointCounter * B;
}

void FreehandMandalaDrawer::DrawMove(Vec2 touchPosition) {
  if (NearlyFull()) {
    // prevPoint is in rotation space while DrawBegin converts a touch position, so the zoom
    // position is added back before the next stroke starts from it.
    const Vec2 at = prevPoint + MandalaCreator::ZoomPosition();
    DrawEnd();
    DrawBegin(at, 0);
  }
  if (!startLineDrawn) StartStroke();
  const Vec2 v = ToRotationSpace(touchPosition);
  // A dropped move has still opened the line; if no move gets past this distance, DrawEnd finds a
  // single point and draws a dot.
  if (Vec2::Distance(prevPoint, v) <= LineThickness() * minLineSegmentLengthAsFactorOfThickness) return;
  linePoints[static_cast<size_t>(lineCounter)].push_back(v);
  prevPoint = v;
  ++pointCounter;
  if (pointCounter <= C) DrawStraightPhase();
  else DrawSplinePhase();
  SetRunningLook();
  // Two points are the first moment at which the start has a direction to search along.
  if (pointCounter == 2) SnapStart();
}

void FreehandMandalaDrawer::DrawStraightPhase() {
  const std::vector<Vec2>& raw = linePoints[static_cast<size_t>(lineCounter)];
  std::vector<Vec2>& smooth = splinePoints[static_cast<size_t>(lineCounter)];
  for (int k = 0; k < pointCounter; ++k) smooth[static_cast<size_t>(k)] = raw[static_cast<size_t>(k)];
  endIndex = pointCounter - 1;
  RedrawCurrent(endIndex);
}

// The section between the first two of the last C points was written by the previous piece, when
// the point before it was known; the fresh piece lacks that neighbour there, so its inner places
// are put back and only the shared end point is rewritten.
void FreehandMandalaDrawer::DrawSplinePhase() {
  const std::vector<Vec2>& raw = linePoints[static_cast<size_t>(lineCounter)];
  std::vector<Vec2>& smooth = splinePoints[static_cast<size_t>(lineCounter)];
  // The fifth point writes the first piece over places 1 to 13, replacing the straight points
  // there. The sixth writes places 5 to 17, and only from then on is there an earlier piece whose
  // places 6 to 8 must be kept.
  const bool restore = pointCounter >= C + 2 && B > 1;
  if (restore)
    for (int k = 1; k < B; ++k)
      tempFirstSegmentPoints[static_cast<size_t>(k)] = smooth[static_cast<size_t>(splineStartIndex + k)];
  const std::span<const Vec2> controls(raw.data() + raw.size() - C, C);
  eng::lines::CatmullRom(controls, true,
                         std::span<Vec2>(smooth).subspan(static_cast<size_t>(splineStartIndex), kSplineSteps + 1));
  if (restore)
    for (int k = 1; k < B; ++k)
      smooth[static_cast<size_t>(splineStartIndex + k)] = tempFirstSegmentPoints[static_cast<size_t>(k)];
  endIndex = splineStartIndex + kSplineSteps;
  RedrawCurrent(endIndex);
  // The next piece begins one section later, so it overlaps the last two sections of this one: the
  // first of them is put back, the second is redrawn with its new neighbour.
  splineStartIndex += B;
}

void FreehandMandalaDrawer::SnapStart() {
  std::vector<Vec2>& smooth = splinePoints[static_cast<size_t>(lineCounter)];
  const Vec2 s = Creator()->NearestLinePointInDirection(smooth[0], smooth[1] - smooth[0]);
  if (s == smooth[0]) return;
  // The raw start moves too, because the straight phase copies the raw points again at the third
  // and fourth point and would otherwise undo the snap.
  linePoints[static_cast<size_t>(lineCounter)][0] = s;
  smooth[0] = s;
  RedrawCurrent(endIndex, true);
}

void FreehandMandalaDrawer::DrawEnd() {
  if (!startLineDrawn) StartStroke();
  std::vector<Vec2>& smooth = splinePoints[static_cast<size_t>(lineCounter)];
  // A tap, or a move too short to count, has no direction, so it becomes a dot without snapping.
  if (pointCounter < 2) {
    smooth[0] = pointStartTouch + kDotOffset;
    smooth[1] = pointStartTouch;
    RedrawCurrent(1, true);
    SetFinishedLook(true);
  } else {
    // Marking comes before the search, which could not find this stroke's own beginning otherwise.
    MarkAllButTail();
    const int e = endIndex;
    smooth[static_cast<size_t>(e)] = Creator()->NearestLinePointInDirection(
        smooth[static_cast<size_t>(e)], smooth[static_cast<size_t>(e)] - smooth[static_cast<size_t>(e) - 1]);
    RedrawCurrent(e);
    SetFinishedLook(false);
  }
  ResetStroke();
  FinishStroke();
}

// The tail within twice the snapping reach of the end stays unmarked, so the end cannot snap onto
// its own stroke; a loop's end still finds its marked beginning.
void FreehandMandalaDrawer::MarkAllButTail() {
  MandalaCreator* creator = Creator();
  const std::vector<Vec2>& smooth = splinePoints[static_cast<size_t>(lineCounter)];
  const int e = endIndex;
  const float zoom = MandalaCreator::ZoomScale();
  const float tail = 2.0f * static_cast<float>(creator->DistanceForLineSnap());
  // Walks back from the end to the first place beyond the tail, measured in canvas pixels. With a
  // snap distance of 20 the tail is 40; at zoom 2 a place 100 screen pixels away counts as 50 and
  // stops the walk. A stroke that stays within the tail marks nothing.
  for (int k = e - 1; k >= 0; --k) {
    if (Vec2::Distance(smooth[static_cast<size_t>(k)], smooth[static_cast<size_t>(e)]) / zoom <= tail) continue;
    if (k >= 1) creator->adLinePoints(smooth, 0, k);
    return;
  }
}

void FreehandMandalaDrawer::ResetStroke() {
  pointCounter = 0;
  // Place 0 holds the start point itself, so the first spline piece begins at place 1.
  splineStartIndex = 1;
  endIndex = 0;
}

// Rebuilds the current index in place instead of moving on to a new one. The smoothed list is
// refilled to its full length, not emptied, since the next stroke writes into it by index.
void FreehandMandalaDrawer::CancelCurrentDrawingAction() {
  if (startLineDrawn) ForgetUndoGroup();
  DestroyLines(lineCounter);
  splinePoints[static_cast<size_t>(lineCounter)].assign(static_cast<size_t>(SPLINE_PLACES), Vec2{});
  linePoints[static_cast<size_t>(lineCounter)].clear();
  startLineDrawn = false;
  runningObjects.clear();
  ResetStroke();
  CreateLines(lineCounter, numberOfSymmetrySegments);
}

const std::vector<Vec2>& FreehandMandalaDrawer::getSplinePointsOfLastLine() const {
  // Before any stroke is finished this falls back to the list at index 0.
  return splinePoints.at(static_cast<size_t>(std::max(lineCounter - 1, 0)));
}

int FreehandMandalaDrawer::LastDrawEnd() const {
  std::vector<eng::LineRenderer*> lines = LinesOf(lineCounter - 1);
  return lines.empty() ? 0 : lines.front()->drawEnd();
}

void FreehandMandalaDrawer::setSplinePointsDirectAndDrawOnLastLine(const std::vector<Vec2>& list, int drawEnd) {
  const int last = lineCounter - 1;
  if (last < 0) return;
  std::vector<Vec2>& smooth = splinePoints[static_cast<size_t>(last)];
  smooth = list;
  // A shorter list is padded and a longer one cut, so the line's list keeps the length that
  // indexed writes expect.
  smooth.resize(static_cast<size_t>(SPLINE_PLACES));
  RedrawLines(last, drawEnd < 0 ? LastDrawEnd() : drawEnd, true);
}

std::vector<Vec2> FreehandMandalaDrawer::getPointsForSplineCalculation(int lineIndex) const {
  const std::vector<Vec2>& raw = linePoints.at(static_cast<size_t>(lineIndex));
  // A line with fewer than four points gives all it has, in drawing order.
  const size_t count = std::min(static_cast<size_t>(C), raw.size());
  return {raw.end() - static_cast<std::ptrdiff_t>(count), raw.end()};
}
