/*
 * Converts between screen pixels and a rectangle's local space by way of world space, using the
 * canvas Canvas::RootOf finds. Where a conversion fails, callers get false or an empty rectangle.
 */
#include "platform/ui/RectUtility.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

namespace eng {

bool RectUtility::ScreenPointToLocalPointInRectangle(const Transform& rect, Vec2 screen, Vec2& local) {
  Canvas* canvas = Canvas::RootOf(rect);
  Vec2 world;
  if (!canvas || !canvas->ScreenToWorld(screen, world)) return false;
  local = rect.InverseTransformPoint(world);
  return true;
}

bool RectUtility::RectangleContainsScreenPoint(const Transform& rect, Vec2 screen) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, local) && rect.rect().Contains(local);
}

Rect RectUtility::ScreenBounds(const Transform& rect) {
  Canvas* canvas = Canvas::RootOf(rect);
  if (!canvas) return {};
  // Starts inside out, so the first corner sets both ends.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Vec3& corner : rect.GetWorldCorners()) {
    Vec2 p;
    // One corner that can't be converted empties the whole result, not just its share.
    if (!canvas->WorldToScreen(corner.xy(), p)) return {};
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace eng
