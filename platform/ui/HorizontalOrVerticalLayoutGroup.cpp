/*
 * Lays children out in a line in two steps per axis. CalcAlongAxis sums or maximises the
 * children's sizes into the group's own request, and SetChildrenAlongAxis later divides the actual
 * rectangle using those stored totals, so it must follow the calculation for the same axis. Both
 * read child sizes through GetChildSizes, which keeps the request and the placement in agreement.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace eng {

void HorizontalOrVerticalLayoutGroup::SetChildControlSize(bool width, bool height) {
  Set(controlWidth_, width);
  Set(controlHeight_, height);
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
  Set(expandWidth_, width);
  Set(expandHeight_, height);
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const Transform& child,
                                                                                          int axis, bool controlSize,
                                                                                          bool forceExpand) const {
  ChildSizes s;
  // A child whose size is not controlled reports its current size as both minimum and preferred,
  // so it neither shrinks nor grows; force expand can still give it a wider slot.
  if (!controlSize) {
    s.min = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
    s.preferred = s.min;
    s.flexible = 0;
  } else {
    s.min = LayoutUtility::GetMinSize(child, axis);
    s.preferred = LayoutUtility::GetPreferredSize(child, axis);
    s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float pad = axis == 0 ? padding().horizontal() : padding().vertical();
  bool controlSize = axis == 0 ? controlWidth_ : controlHeight_;
  bool forceExpand = axis == 0 ? expandWidth_ : expandHeight_;
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  // Across the direction of travel the largest child sets the size; along it the sizes add up.
  bool across = isVertical != (axis == 1);
  for (const Transform* child : rectChildren()) {
    ChildSizes s = GetChildSizes(*child, axis, controlSize, forceExpand);
    if (across) {
      totalMin = std::max(s.min + pad, totalMin);
      totalPreferred = std::max(s.preferred + pad, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    } else {
      totalMin += s.min + spacing_;
      totalPreferred += s.preferred + spacing_;
      totalFlexible += s.flexible;
    }
  }
  // The loop added a gap after each child, but n children have n - 1 gaps. Three children of 50
  // with spacing 10 and padding 20 come to 200, less 10 gives 190. An empty group keeps just its
  // padding.
  if (!across && !rectChildren().empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  Rect r = transform()->rect();
  float size = axis == 0 ? r.width : r.height;
  float pad = axis == 0 ? padding().horizontal() : padding().vertical();
  bool controlSize = axis == 0 ? controlWidth_ : controlHeight_;
  bool forceExpand = axis == 0 ? expandWidth_ : expandHeight_;
  float alignment = GetAlignmentOnAxis(axis);
  bool across = isVertical != (axis == 1);
  if (across) {
    float inner = size - pad;
    for (Transform* child : rectChildren()) {
      ChildSizes s = GetChildSizes(*child, axis, controlSize, forceExpand);
      // A flexible child fills the inner space, while others stop at their preferred size: with 80
      // available and 50 preferred, the child gets 50.
      float required = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // The child keeps its own size and is shifted inside its slot: a 40 wide child in a slot
        // of 100 at alignment 0.5 moves by 30.
        float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        SetChildAlongAxis(*child, axis, start + (required - own) * alignment);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding().left : padding().top;
  float flexibleShare = 0;
  float surplus = size - totalPreferred(axis);
  if (surplus > 0) {
    // With no flexible child to take the surplus, the whole row or column is aligned as a block.
    // Padding is subtracted because the offset is asked for the children's extent alone.
    if (totalFlexible(axis) == 0) pos = GetStartOffset(axis, totalPreferred(axis) - pad);
    else if (totalFlexible(axis) > 0) flexibleShare = surplus / totalFlexible(axis);
  }
  float minToPreferred = 0;
  // Between minimum and preferred, all children grow by the same fraction: totals of 100 and 200
  // in a size of 150 give 0.5. Below the minimum the fraction stays 0 and the children overflow.
  // The test also avoids dividing by zero.
  if (totalMin(axis) != totalPreferred(axis))
    minToPreferred = Clamp01((size - totalMin(axis)) / (totalPreferred(axis) - totalMin(axis)));
  for (Transform* child : rectChildren()) {
    ChildSizes s = GetChildSizes(*child, axis, controlSize, forceExpand);
    // Flexible space comes on top of the preferred size: a surplus of 60 over a flexible total of
    // 3 is 20 per unit, so a child with flexible 2 gains 40.
    float childSize = Lerp(s.min, s.preferred, minToPreferred) + s.flexible * flexibleShare;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
      SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignment);
    }
    pos += childSize + spacing_;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}

}  // namespace eng
