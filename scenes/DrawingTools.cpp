/*
 * Creates the line tool and the eraser on objects of their own and gives both the same stroke
 * values and the same parent for their strokes.
 */
#include "scenes/DrawingTools.h"

#include "canvas/EraserDrawer.h"
#include "canvas/LineDrawer.h"
#include "platform/GameObject.h"
#include "scenes/SceneValues.h"

namespace {

// Returned by value, so each tool owns its copy and changing one tool's settings leaves the
// other's alone.
StrokeSettings Stroke() {
  StrokeSettings s;
  s.numberOfSegmentsBetweenPoints = SceneValues::LINE_SEGMENTS_BETWEEN_POINTS;
  s.numberOfSegmentsBetweenPointsOnOptimizedCorner = SceneValues::LINE_SEGMENTS_ON_OPTIMIZED_CORNER;
  s.minLineSegmentLengthAsFactorOfThickness = SceneValues::LINE_MIN_SEGMENT_OF_WIDTH;
  s.maxWeldDistanceAsFactorOfLineThickness = SceneValues::LINE_MAX_WELD_OF_WIDTH;
  s.minOptimizationAngle = SceneValues::LINE_MIN_OPTIMIZATION_ANGLE;
  s.maxOptimizationAngle = SceneValues::LINE_MAX_OPTIMIZATION_ANGLE;
  return s;
}

}  // namespace

// The parent is stored as a plain assignment on each tool, so the zoom content has to exist before
// this is called.
void DrawingTools::Build(eng::Scene& scene, eng::Transform* drawingParent) {
  auto* line = eng::GameObject::CreateIn(scene, SceneValues::LINE_DRAWER_OBJECT)->AddComponent<LineDrawer>();
  line->settings = Stroke();
  line->parentTransform = drawingParent;
  auto* eraser = eng::GameObject::CreateIn(scene, SceneValues::ERASER_DRAWER_OBJECT)->AddComponent<EraserDrawer>();
  eraser->settings = Stroke();
  eraser->parentTransform = drawingParent;
}
