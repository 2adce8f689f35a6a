// The creator's shape tools. The ellipse, the diamond and the triangle are one shape maker: a
// closed polygon of L - 1 sides inscribed in an ellipse through the finger, whose radii are the
// finger's offset from the start times the tool's factors; a start near the centre moves onto it.
// The straight line runs from the start to the finger and snaps both ends onto earlier strokes.
#pragma once

#include "creator/MasterMandalaDrawer.h"

class EllipseTypeMandalaDrawer : public MasterMandalaDrawer {
 public:
  void InitObject() override { InitLineIndex(); }
  void DrawBegin(eng::Vec2 touchPosition, int sortingOrder) override;
  void DrawMove(eng::Vec2 touchPosition) override;
  void DrawEnd() override;
  void CancelCurrentDrawingAction() override;

  // Place k of a shape of `length` places: start + (sin a * rx, cos a * ry), a = k * 360 / (length - 1).
  static eng::Vec2 ShapePoint(eng::Vec2 start, eng::Vec2 radii, int k, int length);

 protected:
  EllipseTypeMandalaDrawer(int places, eng::Vec2 radiusFactors) : length(places), factors(radiusFactors) {}
  int PointListLength() const override { return length; }

 private:
  void StartStroke();

  int length;
  eng::Vec2 factors;
};

class EllipseMandalaDrawer : public EllipseTypeMandalaDrawer {
 public:
  static constexpr const char* BASE_NAME = "EllipseMandalaLine";
  EllipseMandalaDrawer() : EllipseTypeMandalaDrawer(80, {1, 1}) {}
  void AppStart() override;
};

class DiamondMandalaDrawer : public EllipseTypeMandalaDrawer {
 public:
  static constexpr const char* BASE_NAME = "DiamondMandalaLine";
  DiamondMandalaDrawer() : EllipseTypeMandalaDrawer(5, {1, 1}) {}
  void AppStart() override;
};

class TriangleMandalaDrawer : public EllipseTypeMandalaDrawer {
 public:
  static constexpr const char* BASE_NAME = "TriangleMandalaLine";
  TriangleMandalaDrawer() : EllipseTypeMandalaDrawer(4, {1.2f, 2}) {}
  void AppStart() override;
};

class StraightLineMandalaDrawer : public MasterMandalaDrawer {
 public:
  static constexpr const char* BASE_NAME = "StraightLineMandalaLine";

  void AppStart() override;
  void InitObject() override { InitLineIndex(); }
  void DrawBegin(eng::Vec2 touchPosition, int sortingOrder) override;
  void DrawMove(eng::Vec2 touchPosition) override;
  void DrawEnd() override;
  void CancelCurrentDrawingAction() override;

 protected:
  int PointListLength() const override { return 2; }

 private:
  void StartStroke();
};
