/*
 * Shows one point list through n line objects, each turned by its own angle about the centre.
 * AppStart takes the segment count and canvas from the creator and resets through InitDrawer,
 * which ends in InitObject, the empty hook where a tool prepares its next line index. A stroke
 * then runs StartLines, OpenUndoGroup, redraws, SetFinishedLook and FinishStroke, with
 * runningObjects holding its lines in between. lineCounter is the index being drawn or waiting for
 * a touch, and it addresses linePoints and vectroLines alike.
 */
#include "creator/MasterMandalaDrawer.h"

#include <algorithm>

#include "canvas/DrawerMain.h"
#include "canvas/UndoStackObject.h"
#include "canvas/ZoomContainer.h"
#include "creator/MandalaCreator.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/lines/LineRenderer.h"

using eng::LineRenderer;
using eng::Vec2;

namespace {

// Every point re-meshed on a redraw: the creator's lists are short or rewritten whole.
constexpr int kWholeLine = 0;
// Places at the drawn end that change between two redraws of a running stroke (a spline piece).
constexpr int kTailPoints = 24;

}  // namespace

MandalaCreator* MasterMandalaDrawer::Creator() const { return MandalaCreator::Instance(); }

void MasterMandalaDrawer::AppStart() {
  MandalaCreator* creator = Creator();
  // Count and canvas have to be in place before InitDrawer, because lines prepared from InitObject
  // are built with both.
  numberOfSymmetrySegments = creator->NumberOfSegments();
  creatorCanvas = creator->creatorCanvas;
  InitDrawer();
  // The stored source doubles as a flag, so a repeated AppStart resets the drawer without
  // subscribing a second time.
  if (ZoomContainer* zoom = ZoomContainer::Instance(); zoom && !zoomSource) {
    zoomSource = zoom;
    zoom->OnZoomChanged.Add([this] { HandleonZoomChanged(); }, this);
  }
  if (!segmentSource) {
    segmentSource = creator;
    creator->OnChangeNumberOfSegements.Add([this](int number) { HandleChangeInNumberOfSegments(number); }, this);
  }
}

void MasterMandalaDrawer::OnDestroy() {
  if (auto* zoom = static_cast<ZoomContainer*>(zoomSource.get())) zoom->OnZoomChanged.Remove(this);
  if (auto* creator = static_cast<MandalaCreator*>(segmentSource.get())) creator->OnChangeNumberOfSegements.Remove(this);
}

// Grows with the zoom so strokes keep their proportion to the drawing: an unzoomed width of 3 at
// scale 2 gives 6.
float MasterMandalaDrawer::LineThickness() const {
  MandalaCreator* creator = Creator();
  return (creator ? creator->UnzoomedLineThickness() : MandalaCreator::MIN_LINE_THICKNESS) * MandalaCreator::ZoomScale();
}

// The closing dash matters for lookups by prefix: without it index 1 would also match the names of
// index 10.
std::string MasterMandalaDrawer::LinePrefix(int lineIndex) const {
  return baseLineName + "-" + std::to_string(lineIndex) + "-";
}

Vec2 MasterMandalaDrawer::ToRotationSpace(Vec2 touchPosition) const {
  return touchPosition - MandalaCreator::ZoomPosition();
}

// An index out of range, such as -1 before the first preparation, gives an empty list. Dead lines
// are left out, so a position in the result equals the segment number only while all copies live.
std::vector<LineRenderer*> MasterMandalaDrawer::LinesOf(int lineIndex) const {
  std::vector<LineRenderer*> lines;
  if (lineIndex < 0 || lineIndex >= static_cast<int>(vectroLines.size())) return lines;
  for (const eng::Ref<LineRenderer>& line : vectroLines[static_cast<size_t>(lineIndex)])
    if (LineRenderer* live = line.get(); live && !live->gameObject()->IsDestroyRequested()) lines.push_back(live);
  return lines;
}

const std::vector<Vec2>& MasterMandalaDrawer::DrawnPoints(int lineIndex) const {
  return linePoints.at(static_cast<size_t>(lineIndex));
}

std::vector<Vec2>& MasterMandalaDrawer::DrawnPointsOf(int lineIndex) {
  return linePoints.at(static_cast<size_t>(lineIndex));
}

void MasterMandalaDrawer::InitDrawer() {
  // Must come before the clears, since it finds the lines through vectroLines.
  DestroyAllLines();
  linePoints.clear();
  vectroLines.clear();
  pointCounter = 0;
  // Starts at -1 so that the increment in InitLineIndex lands on 0.
  lineCounter = -1;
  startLineDrawn = false;
  InitObject();
}

void MasterMandalaDrawer::InitLineIndex() {
  ++lineCounter;
  // The list is added before CreateLines runs, which reads its size as the length of each new
  // line. Both vectors grow by one here, keeping lineCounter their last index.
  linePoints.emplace_back(static_cast<size_t>(PointListLength()), Vec2{});
  vectroLines.emplace_back();
  CreateLines(lineCounter, numberOfSymmetrySegments);
}

void MasterMandalaDrawer::CreateLines(int lineIndex, int count) {
  auto& lines = vectroLines.at(static_cast<size_t>(lineIndex));
  const int length = static_cast<int>(DrawnPointsOf(lineIndex).size());
  for (int i = 0; i < count; ++i)
    lines.emplace_back(LineRenderer::Create(LinePrefix(lineIndex) + std::to_string(i), length, LineThickness(),
                                            eng::LineJoins::Fill, creatorCanvas));
  // Styles the lines of lineCounter, not of lineIndex, so new lines get the look only when
  // lineIndex is the current one, as both callers here pass.
  SetPropertiesOffCurrentLine();
}

void MasterMandalaDrawer::SetPropertiesOffCurrentLine() {
  MandalaCreator* creator = Creator();
  for (LineRenderer* line : LinesOf(lineCounter)) {
    if (creator) line->SetTexture(creator->LineTexture());
    line->SetEndCap(MandalaCreator::END_CAP);
    line->SetTextureScale(1);
    line->SetColor(RUNNING_COLOR);
    line->SetEndPointsUpdate(kTailPoints);
  }
}

void MasterMandalaDrawer::SetLineToDefaultPosition(LineRenderer* line) const {
  eng::Transform* t = line->transform();
  eng::Transform* parent = t->parent();
  // Accepts the canvas itself or a direct child of it as parent, so lines already moved into the
  // finished group are not pulled out by a later redraw.
  if (creatorCanvas && parent != creatorCanvas && (!parent || parent->parent() != creatorCanvas))
    t->SetParent(creatorCanvas, false);
  t->SetLocalPosition({0, 0, 0});
}

void MasterMandalaDrawer::StartLines() {
  std::vector<LineRenderer*> lines = LinesOf(lineCounter);
  // The first line's name shows whether the prepared set is still there. If not, InitObject
  // prepares one and the lookup is repeated, as lineCounter may have moved.
  if (lines.empty() || lines.front()->gameObject()->name() != LinePrefix(lineCounter) + "0") {
    InitObject();
    lines = LinesOf(lineCounter);
  }
  runningObjects.assign(lines.begin(), lines.end());
  const int n = static_cast<int>(lines.size());
  for (int i = 0; i < n; ++i) {
    SetLineToDefaultPosition(lines[static_cast<size_t>(i)]);
    lines[static_cast<size_t>(i)]->transform()->SetLocalRotation(static_cast<float>(i) * 360.0f / static_cast<float>(n));
  }
}

void MasterMandalaDrawer::OpenUndoGroup(const void* caller) {
  // The group's size is taken from runningObjects, so StartLines has to run first.
  Creator()->addLineToUndoStackBeforeAddingPoints(LinePrefix(lineCounter), static_cast<int>(runningObjects.size()),
                                                  caller);
}

void MasterMandalaDrawer::ForgetUndoGroup() {
  DrawerMain* drawer = DrawerMain::Instance();
  if (!drawer || drawer->UndoStack().empty()) return;
  const UndoStackObject& top = drawer->UndoStack().back();
  // Both action and name must match, so a record of another action or stroke stays. The name is
  // built from lineCounter, so call this before the next index is prepared.
  if (top.action == UndoAction::RemoveSymmetryLines && top.firstPartOfLineName == LinePrefix(lineCounter))
    drawer->removeLastUndoStack();
}

// A line's points are rotation-space positions at the current zoom; in the line's own turned
// space under the creator canvas (scaled by the zoom) they are those positions over the zoom, so
// every copy shows the same list turned by its own angle.
void MasterMandalaDrawer::RedrawLines(int lineIndex, int drawEnd, bool whole) {
  const std::vector<Vec2>& points = DrawnPointsOf(lineIndex);
  // Also protects the clamp below, whose upper bound would be -1 for an empty list.
  if (points.empty()) return;
  drawEnd = std::clamp(drawEnd, 0, static_cast<int>(points.size()) - 1);
  const float zoom = MandalaCreator::ZoomScale();
  for (LineRenderer* line : LinesOf(lineIndex)) {
    SetLineToDefaultPosition(line);
    // At zoom 2 the point (100, 0) becomes (50, 0) in the line's space, and LocalToWorld then
    // applies the canvas scale and this copy's turn.
    const eng::Affine2D toWorld = line->transform()->LocalToWorld() * eng::Affine2D::Scaling(1.0 / zoom, 1.0 / zoom);
    std::vector<Vec2>& buffer = line->points();
    for (int k = 0; k <= drawEnd && k < static_cast<int>(buffer.size()); ++k)
      buffer[static_cast<size_t>(k)] = toWorld.Apply(points[static_cast<size_t>(k)]);
    line->SetDrawEnd(drawEnd);
    // Full re-meshing is switched on for this one draw only; the tail setting returns afterwards
    // so that later moves stay cheap.
    if (whole) line->SetEndPointsUpdate(kWholeLine);
    line->Draw();
    if (whole) line->SetEndPointsUpdate(kTailPoints);
  }
}

void MasterMandalaDrawer::RedrawCurrent(int drawEnd, bool whole) { RedrawLines(lineCounter, drawEnd, whole); }

void MasterMandalaDrawer::SetRunningLook() {
  for (const eng::Ref<LineRenderer>& object : runningObjects)
    if (LineRenderer* line = object.get()) {
      line->SetSortingLayerName(RENDER_LAYER);
      line->SetSortingOrder(RUNNING_ORDER);
    }
}

void MasterMandalaDrawer::SetFinishedLook(bool dot) {
  const int layer = eng::Layers::NameToLayer(MandalaCreator::DESIGN_LAYER);
  eng::Transform* finished = Creator()->FinishedStrokes();
  for (const eng::Ref<LineRenderer>& object : runningObjects)
    if (LineRenderer* line = object.get()) {
      if (finished) line->transform()->SetParent(finished, false);
      line->SetColor(FINISHED_COLOR);
      // Strokes other than dots keep the sorting layer they already have.
      if (dot) line->SetSortingLayerName(RENDER_LAYER);
      line->SetSortingOrder(FINISHED_ORDER);
      line->gameObject()->SetLayer(layer);
    }
}

void MasterMandalaDrawer::FinishStroke() {
  pointCounter = 0;
  startLineDrawn = false;
  MandalaCreator* creator = Creator();
  // Registration comes before InitObject, which can advance lineCounter and would make LinesOf
  // return the new, undrawn lines.
  creator->registerNewMandalaLines(LinesOf(lineCounter));
  runningObjects.clear();
  InitObject();
  creator->SetOkButtonStatus(true);
}

// Empties the slot but keeps it, so other indexes do not shift, and leaves the point list for
// CreateLines to build on again.
void MasterMandalaDrawer::DestroyLines(int lineIndex) {
  LineRenderer::Destroy(LinesOf(lineIndex));
  if (lineIndex >= 0 && lineIndex < static_cast<int>(vectroLines.size()))
    vectroLines[static_cast<size_t>(lineIndex)].clear();
}

void MasterMandalaDrawer::DestroyAllLines() {
  for (int i = 0; i < static_cast<int>(vectroLines.size()); ++i) DestroyLines(i);
  runningObjects.clear();
}

void MasterMandalaDrawer::HandleChangeInNumberOfSegments(int number) {
  MandalaCreator* creator = Creator();
  // Tools that are not active ignore the change and keep their prepared lines.
  if (creator && creator->ActiveCreatorDrawingTool() == this) ChangeNumberOfSegments(number);
}

// Only the prepared line index changes: finished strokes keep their own count.
void MasterMandalaDrawer::ChangeNumberOfSegments(int number) {
  MandalaCreator* creator = Creator();
  // Nothing is rebuilt when the count already agrees with the creator's or no index is prepared
  // yet.
  if (!creator || numberOfSymmetrySegments == creator->NumberOfSegments() || lineCounter < 0) return;
  // The old set goes before the new one is appended to the same slot: from 16 to 8, sixteen lines
  // are destroyed and eight built on the same point list.
  DestroyLines(lineCounter);
  numberOfSymmetrySegments = number;
  CreateLines(lineCounter, number);
}

void MasterMandalaDrawer::HandleonZoomChanged() {
  const float width = LineThickness();
  // Touches the current index only; widths of earlier strokes are not set here.
  for (LineRenderer* line : LinesOf(lineCounter)) line->SetWidth(width);
}

void MasterMandalaDrawer::ClearObjects() {
  // Index 0 with no stroke started means there is nothing drawn, so the prepared lines are kept.
  if (lineCounter == 0 && !startLineDrawn) return;
  InitDrawer();
}
