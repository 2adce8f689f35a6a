/*
 * Turns a touch into white lines or, for a short tap on a stamp, into hiding that stamp. DrawBegin
 * merely notes the touch; the line starts with the first move or at the end, once the touch is
 * known not to be a tap. An empty line is kept prepared as the current one, and each finished or
 * cancelled piece is followed by a fresh one. Long strokes are split into several lines, each with
 * its own creation record.
 */
#include "canvas/EraserDrawer.h"

#include <algorithm>

#include "canvas/DrawerMain.h"
#include "canvas/UndoStackObject.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

using eng::LineRenderer;
using eng::Vec2;

void EraserDrawer::Awake() {
  // Two percent of the screen height but at least 1: a height of 1000 gives 20, a height of 40
  // would give 0.8 and is raised to 1.
  lineThickness = std::max(1.0f, static_cast<float>(eng::Screen::height()) * WIDTH_OF_SCREEN_HEIGHT);
}

void EraserDrawer::AppStart() {
  // The eraser draws without a line texture of its own, so its cap's line picture fills its lines.
  StrokeLines::LoadBrush(END_CAP, "LineTextures/Thickline", "LinecapTextures/Thickline");
  InitDrawer();
}

std::vector<LineRenderer*> EraserDrawer::Lines() const {
  std::vector<LineRenderer*> shown = lines.Live();
  // Undone lines still exist but are inactive, so they are left out here and in the count of
  // finished lines.
  std::erase_if(shown, [](const LineRenderer* line) { return !line->gameObject()->activeSelf(); });
  return shown;
}

int EraserDrawer::FinishedLineCount() const {
  std::vector<LineRenderer*> shown = Lines();
  return static_cast<int>(
      std::count_if(shown.begin(), shown.end(), [this](const LineRenderer* line) { return line != lines.Current(); }));
}

void EraserDrawer::InitDrawer() {
  lines.DestroyAll();
  ResetStroke();
  InitObject();
}

void EraserDrawer::InitObject() {
  LineRenderer* line = lines.Prepare(maxNumberOffPointsPerLine, lineThickness, eng::LineJoins::Weld, parentTransform);
  line->SetMaxWeldDistance(settings.maxWeldDistanceAsFactorOfLineThickness * lineThickness);
  line->SetEndCap(END_CAP);
  line->SetTextureScale(1);
  line->SetColor(eng::Color::White());
  line->SetEndPointsUpdate(settings.numberOfSegmentsBetweenPoints * (StrokeFitter::noOfPointsForSplineCalculation + 1));
}

// Measured from the press, not from DrawBegin: the dispatcher hands a still touch its begin and
// its end in the same frame.
double EraserDrawer::TouchSeconds() const { return eng::Time::time() - timeStartTouch; }

void EraserDrawer::DrawBegin(Vec2 touchPosition, int sortingOrder) {
  DrawerMain* drawer = DrawerMain::Instance();
  timeStartTouch = drawer->TimeStartTouch();
  pointStartTouch = touchPosition;
  sortingOrderStartTouch = sortingOrder;
  // With a drag target under the finger the touch may still be a tap, so erasing waits; without
  // one it may start at once.
  eraseLine = drawer->DragTarget() == nullptr;
}

void EraserDrawer::StartLine() {
  LineRenderer* line = lines.Current();
  fitter.settings = settings;
  fitter.lineThickness = lineThickness;
  fitter.Start(pointStartTouch);
  StrokeLines::RecordCreated(line->gameObject());
  StrokeLines::SetOrder(line, sortingLayer, sortingOrderStartTouch);
  startLineDrawn = true;
}

// Undone while it was being drawn (Ctrl+Z during a stroke): the stroke goes on in a fresh line.
void EraserDrawer::ReplaceLostLine() {
  if (lines.Current()) return;
  // Read before the fitter is reset, so the new line continues from the last fitted point.
  if (startLineDrawn) pointStartTouch = fitter.PrevPoint();
  fitter.Reset();
  startLineDrawn = false;
  InitObject();
}

void EraserDrawer::DrawMove(Vec2 touchPosition) {
  ReplaceLostLine();
  if (startLineDrawn && fitter.NearlyFull(maxNumberOffPointsPerLine)) {
    // The next piece begins at the last fitted point, which leaves no gap between the two lines.
    pointStartTouch = fitter.PrevPoint();
    FinishPiece();
  }
  if (!eraseLine) {
    if (TouchSeconds() <= timeTresholdClickOrDrag) return;
    // The finger has outstayed the tap limit of 0.2 seconds, so erasing begins where it is now and
    // not on the target it pressed.
    pointStartTouch = touchPosition;
    eraseLine = true;
  }
  if (!startLineDrawn) StartLine();
  LineRenderer* line = lines.Current();
  StrokeFitter::Fit fit;
  if (fitter.Add(touchPosition, *line, fit)) line->Draw();
}

void EraserDrawer::DrawEnd() {
  if (!eraseLine && TouchSeconds() < timeTresholdClickOrDrag) {
    HideTouchedStamp();
    ResetStroke();
    return;
  }
  ReplaceLostLine();
  if (!startLineDrawn) StartLine();
  // One point makes no line, so a dot is written: a finger resting for 0.5 seconds on a stamp
  // erases a dot there and does not hide the stamp.
  if (fitter.PointCounter() < 2) {
    LineRenderer* line = lines.Current();
    fitter.WriteDot(*line, {1, 0});
    line->Draw();
  }
  FinishPiece();
  ResetStroke();
}

void EraserDrawer::HideTouchedStamp() {
  DrawerMain* drawer = DrawerMain::Instance();
  eng::GameObject* target = drawer->DragTarget();
  if (!target || !target->CompareTag(STAMP_TAG)) return;
  target->SetActive(false);
  drawer->addToUndoStack({target, UndoAction::RemoveStamp, target->transform()->localPosition()});
}

// The piece stays where it was made, under the zoom container; a fresh line waits for what follows.
void EraserDrawer::FinishPiece() {
  fitter.Reset();
  startLineDrawn = false;
  InitObject();
}

void EraserDrawer::ResetStroke() {
  fitter.Reset();
  startLineDrawn = false;
  eraseLine = false;
}

void EraserDrawer::CancelCurrentDrawingAction() {
  // Only a started line has been recorded, and the record must go while its object still exists,
  // before DestroyCurrent.
  if (LineRenderer* line = lines.Current(); line && startLineDrawn) StrokeLines::ForgetCreated(line->gameObject());
  ResetStroke();
  lines.DestroyCurrent();
  InitObject();
}

void EraserDrawer::ClearObjects() {
  if (lines.Counter() == 0) return;
  InitDrawer();
}
