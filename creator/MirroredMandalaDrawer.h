// The creator's mirror tool: two freehand drawers, one following the finger and one its reflection
// in the axis through the symmetry centre and the stroke's first point, so every stroke shows 2n
// times. At the end the mirrored half takes the exact reflection of the normal half's smooth curve.
// Both halves share one stroke group; the mirrored half's undo record lies on top and is flagged.
#pragma once

#include "creator/MasterMandalaDrawer.h"

class FreehandMandalaDrawer;

class MirroredMandalaDrawer : public MasterMandalaDrawer {
 public:
  static constexpr const char* NORMAL_BASE_NAME = "normalSymmetryLine";
  static constexpr const char* MIRRORED_BASE_NAME = "mirroredSymmetryLine";

  void AppStart() override;
  void OnDestroy() override;
  void ChangeNumberOfSegments(int number) override;
  void InitDrawer() override;
  void InitObject() override;
  void ClearObjects() override;
  void DrawBegin(eng::Vec2 touchPosition, int sortingOrder) override;
  void DrawMove(eng::Vec2 touchPosition) override;
  void DrawEnd() override;
  void CancelCurrentDrawingAction() override;

  FreehandMandalaDrawer* NormalDrawer() const { return normalDrawer; }
  FreehandMandalaDrawer* MirroredDrawer() const { return mirroredDrawer; }
  eng::Vec2 ReflectionLine() const { return reflectionLine; }
  // p reflected in the axis along the unit vector u: 2 (u . p) u - p.
  static eng::Vec2 Reflect(eng::Vec2 p, eng::Vec2 u);
  // The axis of a stroke beginning at `start` (rotation space); the vertical one at the centre.
  static eng::Vec2 AxisThrough(eng::Vec2 start);

 protected:
  int PointListLength() const override { return 0; }

 private:
  void EndBothHalves();

  FreehandMandalaDrawer* normalDrawer = nullptr;
  FreehandMandalaDrawer* mirroredDrawer = nullptr;
  eng::Vec2 reflectionLine{0, 1};
};
