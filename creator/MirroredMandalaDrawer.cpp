/*
 * Draws a stroke together with its mirror image by steering two freehand drawers, which own the
 * lines and points. The axis runs from the symmetry centre through the first touch and holds for
 * the whole stroke. Moves go to one half as they come and to the other reflected; at the end the
 * mirrored half's points are replaced by the reflection of the normal half's. AppStart creates
 * both halves and must precede any drawing.
 */
#include "creator/MirroredMandalaDrawer.h"

#include <cmath>
#include <vector>

#include "creator/FreehandMandalaDrawer.h"
#include "creator/MandalaCreator.h"
#include "platform/GameObject.h"

using eng::Vec2;

// Needs u at unit length. With u = (0, 1) and p = (3, 4) the dot product is 4, giving (0, 8) - (3,
// 4) = (-3, 4).
Vec2 MirroredMandalaDrawer::Reflect(Vec2 p, Vec2 u) { return u * (2 * Vec2::Dot(u, p)) - p; }

// A stroke from the centre itself has no direction to mirror about.
Vec2 MirroredMandalaDrawer::AxisThrough(Vec2 start) {
  const float length = start.Length();
  // Written as a negated comparison so that NaN also falls back to the vertical axis.
  if (!(length > 0) || !std::isfinite(length)) return {0, 1};
  return start / length;
}

void MirroredMandalaDrawer::AppStart() {
  // The halves are made once; later calls reuse them and only run their start-up again.
  if (!normalDrawer) {
    normalDrawer = eng::GameObject::Create("normalSymmetryDrawer", transform())->AddComponent<FreehandMandalaDrawer>();
    mirroredDrawer =
        eng::GameObject::Create("mirroredSymmetryDrawer", transform())->AddComponent<FreehandMandalaDrawer>();
  }
  MandalaCreator* creator = Creator();
  creator->SetMirrorPencil(mirroredDrawer);
  normalDrawer->SetSortingLayer(SortingLayer());
  mirroredDrawer->SetSortingLayer(SortingLayer());
  normalDrawer->AppStart(NORMAL_BASE_NAME);
  mirroredDrawer->AppStart(MIRRORED_BASE_NAME);
  if (!segmentSource) {
    segmentSource = creator;
    creator->OnChangeNumberOfSegements.Add([this](int number) { HandleChangeInNumberOfSegments(number); }, this);
  }
}

void MirroredMandalaDrawer::OnDestroy() {
  if (auto* creator = static_cast<MandalaCreator*>(segmentSource.get())) creator->OnChangeNumberOfSegements.Remove(this);
}

// The inherited handler lets only the active tool through, which is this object and not its
// halves, so the count is handed on here.
void MirroredMandalaDrawer::ChangeNumberOfSegments(int number) {
  normalDrawer->ChangeNumberOfSegments(number);
  mirroredDrawer->ChangeNumberOfSegments(number);
}

void MirroredMandalaDrawer::InitDrawer() {
  // Both halves are created together, so checking one is enough.
  if (!normalDrawer) return;
  normalDrawer->InitDrawer();
  mirroredDrawer->InitDrawer();
}

void MirroredMandalaDrawer::InitObject() {
  if (!normalDrawer) return;
  normalDrawer->InitObject();
  mirroredDrawer->InitObject();
}

void MirroredMandalaDrawer::ClearObjects() {
  normalDrawer->ClearObjects();
  mirroredDrawer->ClearObjects();
}

void MirroredMandalaDrawer::DrawBegin(Vec2 touchPosition, int sortingOrder) {
  // The start lies on the axis and is its own reflection, which is why both halves can begin at
  // the same touch.
  reflectionLine = AxisThrough(ToRotationSpace(touchPosition));
  normalDrawer->DrawBegin(touchPosition, sortingOrder);
  mirroredDrawer->DrawBegin(touchPosition, sortingOrder);
}

// A long stroke is split for both halves at once, keeping the axis, so each piece's halves share
// their own stroke group.
void MirroredMandalaDrawer::DrawMove(Vec2 touchPosition) {
  if (normalDrawer->NearlyFull() || mirroredDrawer->NearlyFull()) {
    const Vec2 centre = MandalaCreator::ZoomPosition();
    // PrevPoint is relative to the centre while DrawBegin takes a touch position, so the centre is
    // added back.
    const Vec2 normalAt = normalDrawer->PrevPoint() + centre, mirroredAt = mirroredDrawer->PrevPoint() + centre;
    EndBothHalves();
    normalDrawer->DrawBegin(normalAt, 0);
    mirroredDrawer->DrawBegin(mirroredAt, 0);
  }
  const Vec2 centre = MandalaCreator::ZoomPosition();
  normalDrawer->DrawMove(touchPosition);
  // With centre (500, 400) and a vertical axis, a touch at (530, 450) is (30, 50) from the centre,
  // reflects to (-30, 50) and is drawn at (470, 450).
  mirroredDrawer->DrawMove(centre + Reflect(touchPosition - centre, reflectionLine));
}

void MirroredMandalaDrawer::DrawEnd() { EndBothHalves(); }

void MirroredMandalaDrawer::EndBothHalves() {
  // Both strokes end first, because the spline points are then read from, and written to, each
  // half's last line.
  normalDrawer->DrawEnd();
  mirroredDrawer->DrawEnd();
  std::vector<Vec2> reflected = normalDrawer->getSplinePointsOfLastLine();
  for (Vec2& p : reflected) p = Reflect(p, reflectionLine);
  // The normal half's end: the mirrored half's own thinning may have ended elsewhere.
  mirroredDrawer->setSplinePointsDirectAndDrawOnLastLine(reflected, normalDrawer->LastDrawEnd());
}

// The mirrored half's record lies on top of the normal half's, so it is taken back first.
void MirroredMandalaDrawer::CancelCurrentDrawingAction() {
  mirroredDrawer->CancelCurrentDrawingAction();
  normalDrawer->CancelCurrentDrawingAction();
}
