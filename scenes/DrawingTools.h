// The canvas's stroke tools: the line tool on "lineDrawerObject" and the eraser on
// "eraserDrawerObject", with their scene values. Built before the dispatcher, which binds its tools
// when it wakes.
#pragma once

namespace eng {
class Scene;
class Transform;
}  // namespace eng

class DrawingTools {
 public:
  // Finished strokes are placed under `drawingParent`, the zoom container's content, so they zoom
  // and pan with the drawing.
  static void Build(eng::Scene& scene, eng::Transform* drawingParent);
};
