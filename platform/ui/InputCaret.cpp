/*
 * Paints a set of boxes tinted by the graphic's colour. SetShapes stores the boxes and marks a
 * change only when they differ, which lets a caller hand over the same shapes repeatedly at no
 * cost in redraws; DrawBounds and Draw then work from the stored copy.
 */
#include "platform/ui/InputCaret.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/RenderContext.h"
#include "platform/ui/UiDraw.h"

namespace eng {

namespace {

Rect Union(const Rect& a, const Rect& b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

}  // namespace

void InputCaret::Awake() {
  Graphic::Awake();
  SetRaycastTarget(false);
}

void InputCaret::SetShapes(const Shapes& shapes) {
  if (shapes == shapes_) return;
  shapes_ = shapes;
  MarkChanged();
}

// The boxes can reach past the object's own rectangle: a caret 2 wide centred on x = 0 starts at
// -1, so the bounds have to grow to take it in.
Rect InputCaret::DrawBounds() const {
  Rect bounds = transform()->rect();
  for (const Rect& r : shapes_.selection) bounds = Union(bounds, r);
  for (const Rect& r : shapes_.underline) bounds = Union(bounds, r);
  if (shapes_.caretVisible) bounds = Union(bounds, shapes_.caret);
  return bounds;
}

void InputCaret::Draw(RenderContext& context, float groupAlpha) {
  auto fill = [&](const Rect& r, Color c) {
    c = c * color();
    c.a *= groupAlpha * alphaMultiplier();
    FillRect(context, r, c);
  };
  // Later fills land on top, so the caret stays visible over a selection or an underline.
  for (const Rect& r : shapes_.selection) fill(r, shapes_.selectionColor);
  for (const Rect& r : shapes_.underline) fill(r, shapes_.underlineColor);
  if (shapes_.caretVisible) fill(shapes_.caret, shapes_.caretColor);
}

}  // namespace eng
