// The eraser: it paints opaque white lines over the drawing, in the same stacking sequence as fills
// and lines, so an eraser stroke hides what lies below it and later strokes lie above it again. A
// quick tap on a stamp hides that stamp. Strokes are fitted as the line tool's are.
#pragma once

#include <string>
#include <vector>

#include "canvas/IDrawer.h"
#include "canvas/StrokeFitter.h"
#include "canvas/StrokeLines.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/lines/LineRenderer.h"

namespace eng {
class Transform;
}

class EraserDrawer : public eng::Component, public IDrawer {
 public:
  static constexpr int maxNumberOffPointsPerLine = 1000;
  static constexpr const char* LINE_NAME_PREFIX = "MyLineEraser-";
  static constexpr const char* END_CAP = "RoundedEnd_Eraser";
  // A touch shorter than this, in seconds, that did not draw is a click.
  static constexpr double timeTresholdClickOrDrag = 0.2;
  static constexpr float WIDTH_OF_SCREEN_HEIGHT = 0.02f;
  // Only stamps are hidden by a click; other drag targets are left alone.
  static constexpr const char* STAMP_TAG = "StampObject";

  // Scene values.
  StrokeSettings settings;
  eng::Transform* parentTransform = nullptr;

  void Awake() override;
  bool WantsUpdate() const override { return false; }

  const std::string& SortingLayer() const override { return sortingLayer; }
  void SetSortingLayer(const std::string& layer) override { sortingLayer = layer; }
  void AppStart() override;
  void InitObject() override;
  void ActivateDrawer() override {}
  void ClearObjects() override;
  void DrawBegin(eng::Vec2 touchPosition, int sortingOrder) override;
  void DrawMove(eng::Vec2 touchPosition) override;
  void DrawEnd() override;
  void CancelCurrentDrawingAction() override;
  void ChangeColor() override {}

  float LineThickness() const { return lineThickness; }
  eng::LineRenderer* CurrentLine() const { return lines.Current(); }
  // As the line tool's.
  std::vector<eng::LineRenderer*> Lines() const;
  int FinishedLineCount() const;

 private:
  void InitDrawer();
  void StartLine();
  void FinishPiece();
  void ReplaceLostLine();
  void ResetStroke();
  // Seconds since the finger went down, as the dispatcher saw it.
  double TouchSeconds() const;
  void HideTouchedStamp();

  std::string sortingLayer = "Background";
  StrokeLines lines{LINE_NAME_PREFIX};
  StrokeFitter fitter;
  float lineThickness = 1;
  eng::Vec2 pointStartTouch;
  int sortingOrderStartTouch = 0;
  double timeStartTouch = 0;
  bool eraseLine = false;
  bool startLineDrawn = false;
};
