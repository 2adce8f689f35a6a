// Screen points and layout rectangles, through the canvas that draws the rectangle (screen pixels
// for screen-space canvases, the canvas's camera for world-space ones). Built on Canvas.
#pragma once

#include "platform/Math.h"

namespace eng {

class Transform;

class RectUtility {
 public:
  // The point in `rect`'s local space; false when no canvas or camera shows the rectangle.
  static bool ScreenPointToLocalPointInRectangle(const Transform& rect, Vec2 screen, Vec2& local);
  static bool RectangleContainsScreenPoint(const Transform& rect, Vec2 screen);
  // The screen box around the rectangle's corners; empty when nothing shows it.
  static Rect ScreenBounds(const Transform& rect);
};

}  // namespace eng
