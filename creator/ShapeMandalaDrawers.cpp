/*
 * Each shape tool turns a touch into one stroke that is redrawn in place while the finger moves.
 * DrawBegin only stores the start in rotation space; the first DrawMove, or DrawEnd when there was
 * none, calls StartStroke, so a press alone draws nothing. The count in pointCounter then tells a
 * tap from a drag, and DrawEnd draws a dot or the full shape before FinishStroke. Cancelling
 * clears the current line's state and builds its lines again under the same lineCounter.
 */
#include "creator/ShapeMandalaDrawers.h"

#include <cmath>
#include <numbers>

#include "creator/MandalaCreator.h"
#include "platform/Engine.h"
#include "platform/Log.h"

using eng::Vec2;

namespace {

// Shapes begun closer to the centre than this part of the screen height are centred on it.
constexpr int kCentreSnapPartOfScreenHeight = 25;
// Second point of a tap's segment, one unit to the side, so that the segment has a length.
constexpr Vec2 kDotOffset{1, 0};

}  // namespace

// The name is set before the base start-up runs, so it is already in place there; the other tools
// keep the same order.
void EllipseMandalaDrawer::AppStart() {
  baseLineName = BASE_NAME;
  MasterMandalaDrawer::AppStart();
}

void DiamondMandalaDrawer::AppStart() {
  baseLineName = BASE_NAME;
  MasterMandalaDrawer::AppStart();
}

void TriangleMandalaDrawer::AppStart() {
  baseLineName = BASE_NAME;
  MasterMandalaDrawer::AppStart();
}

// Places 0 and length - 1 fall on the same angle, which closes the outline. With length 4 and
// radii (120, 100) the offsets are about (0, 100), (104, -50), (-104, -50) and (0, 100) again. A
// length of 1 would divide by zero.
Vec2 EllipseTypeMandalaDrawer::ShapePoint(Vec2 start, Vec2 radii, int k, int length) {
  const double angle = static_cast<double>(k) * 360.0 / (length - 1) * std::numbers::pi / 180.0;
  return start + Vec2{static_cast<float>(std::sin(angle)) * radii.x, static_cast<float>(std::cos(angle)) * radii.y};
}

void EllipseTypeMandalaDrawer::DrawBegin(Vec2 touchPosition, int /*sortingOrder*/) {
  pointStartTouch = ToRotationSpace(touchPosition);
  // Whole-number division: a height of 1920 gives 76, and a start exactly 76 away is not snapped.
  const int nearCentre = eng::Screen::height() / kCentreSnapPartOfScreenHeight;
  if (pointStartTouch.Length() < static_cast<float>(nearCentre)) {
    eng::Log::Info("MandalaShape: start snapped to the centre");
    pointStartTouch = {0, 0};
  }
}

void EllipseTypeMandalaDrawer::StartStroke() {
  DrawStartLine([this] { ++pointCounter; }, nullptr);
}

void EllipseTypeMandalaDrawer::DrawMove(Vec2 touchPosition) {
  if (!startLineDrawn) StartStroke();
  ++pointCounter;
  const Vec2 v = ToRotationSpace(touchPosition);
  // The radii keep their sign, so dragging below the start gives a negative radius and turns the
  // shape over.
  const Vec2 radii{(v.x - pointStartTouch.x) * factors.x, (v.y - pointStartTouch.y) * factors.y};
  std::vector<Vec2>& points = DrawnPointsOf(lineCounter);
  for (int k = 0; k < length; ++k) points[static_cast<size_t>(k)] = ShapePoint(pointStartTouch, radii, k, length);
  RedrawCurrent(length - 1, true);
  SetRunningLook();
}

void EllipseTypeMandalaDrawer::DrawEnd() {
  if (!startLineDrawn) StartStroke();
  std::vector<Vec2>& points = DrawnPointsOf(lineCounter);
  // StartStroke counts one and every move one more, so a count below two means the finger never
  // moved. Only the first two places are used for the dot, and its points are not handed to the
  // creator.
  if (pointCounter < 2) {
    points[0] = pointStartTouch;
    points[1] = pointStartTouch + kDotOffset;
    RedrawCurrent(1, true);
    SetFinishedLook(true);
  } else {
    RedrawCurrent(length - 1, true);
    SetFinishedLook(false);
    Creator()->adLinePoints(points);
  }
  FinishStroke();
}

// A touch that never reached StartStroke has no undo group to forget. The count must return to
// zero because it decides between dot and shape, and the cleared flag makes the next touch start
// its own stroke.
void EllipseTypeMandalaDrawer::CancelCurrentDrawingAction() {
  if (startLineDrawn) ForgetUndoGroup();
  DestroyLines(lineCounter);
  DrawnPointsOf(lineCounter).assign(static_cast<size_t>(length), Vec2{});
  startLineDrawn = false;
  pointCounter = 0;
  runningObjects.clear();
  CreateLines(lineCounter, numberOfSymmetrySegments);
}

void StraightLineMandalaDrawer::AppStart() {
  baseLineName = BASE_NAME;
  MasterMandalaDrawer::AppStart();
}

void StraightLineMandalaDrawer::DrawBegin(Vec2 touchPosition, int /*sortingOrder*/) {
  pointStartTouch = ToRotationSpace(touchPosition);
}

void StraightLineMandalaDrawer::StartStroke() {
  DrawStartLine(
      [this] {
        DrawnPointsOf(lineCounter)[0] = pointStartTouch;
        ++pointCounter;
      },
      nullptr);
}

void StraightLineMandalaDrawer::DrawMove(Vec2 touchPosition) {
  if (!startLineDrawn) StartStroke();
  ++pointCounter;
  std::vector<Vec2>& points = DrawnPointsOf(lineCounter);
  points[1] = ToRotationSpace(touchPosition);
  // Only the first move snaps the start, since a press has no direction yet; points[1] must be set
  // before this. Later moves leave the start where it landed.
  if (pointCounter == 2) points[0] = Creator()->NearestLinePointInDirection(points[0], points[1] - points[0]);
  RedrawCurrent(1, true);
  SetRunningLook();
}

void StraightLineMandalaDrawer::DrawEnd() {
  if (!startLineDrawn) StartStroke();
  std::vector<Vec2>& points = DrawnPointsOf(lineCounter);
  if (pointCounter < 2) {
    points[0] = pointStartTouch;
    points[1] = pointStartTouch + kDotOffset;
    RedrawCurrent(1, true);
    SetFinishedLook(true);
  } else {
    // The end follows the finger freely during the drag and is snapped once here, looking along
    // the line from start to finger.
    points[1] = Creator()->NearestLinePointInDirection(points[1], points[1] - points[0]);
    RedrawCurrent(1, true);
    SetFinishedLook(false);
    Creator()->adLinePoints(points);
  }
  FinishStroke();
}

void StraightLineMandalaDrawer::CancelCurrentDrawingAction() {
  if (startLineDrawn) ForgetUndoGroup();
  DestroyLines(lineCounter);
  DrawnPointsOf(lineCounter).assign(2, Vec2{});
  startLineDrawn = false;
  pointCounter = 0;
  runningObjects.clear();
  CreateLines(lineCounter, numberOfSymmetrySegments);
}
