#include "platform/ui/RectUtility.h"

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

}  // namespace eng
