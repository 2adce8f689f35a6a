// The UI raycast: the graphics under a screen point that are raycast targets, topmost first. Canvases
// are asked by priority first (a GraphicRaycaster component on a canvas's object names it; 0 without
// one), then topmost first; within a canvas the last drawn comes first. A graphic is skipped when it
// is not a raycast target, inactive, under a canvas group that does not block raycasts, outside a
// rect mask around it, or transparent there by its alpha test. Built on Canvas and CanvasRegistry.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"

namespace eng {

class GraphicRaycaster : public Component {
 public:
  // Canvases whose raycaster has a higher priority take a touch before all others (an overlay
  // that catches the next tap), whatever their drawing order.
  virtual int sortOrderPriority() const { return 0; }
  bool WantsUpdate() const override { return false; }

  // Every hit, in order, into `out` (cleared first).
  static void RaycastAll(Vec2 screen, std::vector<RaycastResult>& out);
  // The first hit; false (and `first` empty) when nothing is hit.
  static bool Raycast(Vec2 screen, RaycastResult& first);
  // The priority a canvas is asked by: its enabled raycaster's, else 0.
  static int PriorityOf(const Canvas& canvas);

 private:
  static bool RaycastCanvas(Canvas& canvas, Vec2 screen, std::vector<RaycastResult>* all, RaycastResult* first);
  static std::vector<Canvas*>& SortedCanvases();
};

}  // namespace eng
