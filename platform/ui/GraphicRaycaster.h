// The UI raycast: the graphics under a screen point that are raycast targets, topmost first (the
// topmost canvas first, and within a canvas the last drawn first). A graphic is skipped when it is
// not a raycast target, inactive, under a canvas group that does not block raycasts, outside a rect
// mask around it, or transparent there by its alpha test. Built on Canvas and CanvasRegistry.
#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"

namespace eng {

class GraphicRaycaster {
 public:
  // Every hit, in order, into `out` (cleared first).
  static void RaycastAll(Vec2 screen, std::vector<RaycastResult>& out);
  // The first hit; false (and `first` empty) when nothing is hit.
  static bool Raycast(Vec2 screen, RaycastResult& first);

 private:
  static bool RaycastCanvas(Canvas& canvas, Vec2 screen, std::vector<RaycastResult>* all, RaycastResult* first);
};

}  // namespace eng
