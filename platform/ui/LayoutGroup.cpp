/*
 * Collects the children a layout group places, stores the group's total sizes and turns padding
 * and alignment into positions. CalculateLayoutInputHorizontal must run before anything reads
 * rectChildren(), since it alone refills that list, and the vertical pass works on the same
 * children.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/GameObject.h"

namespace eng {

namespace {

float& Along(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  for (Transform* child : transform()->children()) {
    const GameObject* g = child->gameObject();
    if (!child->isRect() || !g->activeSelf() || g->IsDestroyRequested() || LayoutUtility::IgnoresLayout(*child))
      continue;
    rectChildren_.push_back(child);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  Along(totalMin_, axis) = min;
  Along(totalPreferred_, axis) = preferred;
  Along(totalFlexible_, axis) = flexible;
}

// The enum runs in rows of three, so the remainder is the column and the quotient the row:
// MiddleRight is 5, giving 1 across and 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment_);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// In a width of 200 with 10 of padding on each side, a centred block of 100 starts at 10 + (200 -
// 120) * 0.5 = 50. A block too big for the space makes the difference negative and, unless aligned
// left or top, starts before the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
  Rect r = transform()->rect();
  float available = axis == 0 ? r.width : r.height;
  return (axis == 0 ? padding_.left : padding_.top) + (available - required) * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(Transform& child, int axis, float pos, float size) {
  if (child.anchorMin() != Vec2{0, 1} || child.anchorMax() != Vec2{0, 1}) child.SetAnchors({0, 1}, {0, 1});
  Vec2 sizeDelta = child.sizeDelta();
  if (size >= 0) Along(sizeDelta, axis) = size;
  else size = Along(sizeDelta, axis);
  Vec2 position = child.anchoredPosition();
  // The anchored position locates the pivot, and y grows upwards while `pos` runs down. With size
  // 40, pivot y 0.5 and `pos` 10, y is -10 - 20 = -30.
  Along(position, axis) = axis == 0 ? pos + size * child.pivot().x : -pos - size * (1 - child.pivot().y);
  if (sizeDelta != child.sizeDelta()) child.SetSizeDelta(sizeDelta);
  if (position != child.anchoredPosition()) child.SetAnchoredPosition(position);
}

}  // namespace eng
