// The base of the layout groups: padding, child alignment, the children it places (active, with
// rectangles, not ignoring layout), the sizes it reports from them and how it places a child.
// Children are anchored to the group's top-left corner and placed from there, y downwards.
// Built on LayoutElement.h.
#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/ui/LayoutElement.h"

namespace eng {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class LayoutGroup : public UIBehaviour, public LayoutSource, public LayoutController {
 public:
  const RectOffset& padding() const { return padding_; }
  void SetPadding(const RectOffset& padding) { Set(padding_, padding); }
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor alignment) { Set(childAlignment_, alignment); }

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_.x; }
  float preferredWidth() const override { return totalPreferred_.x; }
  float flexibleWidth() const override { return totalFlexible_.x; }
  float minHeight() const override { return totalMin_.y; }
  float preferredHeight() const override { return totalPreferred_.y; }
  float flexibleHeight() const override { return totalFlexible_.y; }

 protected:
  template <class T>
  void Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    MarkChanged();
  }
  const std::vector<Transform*>& rectChildren() const { return rectChildren_; }
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  float totalMin(int axis) const { return axis == 0 ? totalMin_.x : totalMin_.y; }
  float totalPreferred(int axis) const { return axis == 0 ? totalPreferred_.x : totalPreferred_.y; }
  float totalFlexible(int axis) const { return axis == 0 ? totalFlexible_.x : totalFlexible_.y; }
  // Where the children's block starts when it needs `requiredSpaceWithoutPadding` along `axis`.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // 0, 0.5 or 1: how far along the free space the alignment puts the children.
  float GetAlignmentOnAxis(int axis) const;
  // Places `child` `pos` from the group's top-left corner along `axis`, sized `size` unless negative.
  static void SetChildAlongAxis(Transform& child, int axis, float pos, float size = -1);

 private:
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  std::vector<Transform*> rectChildren_;
  Vec2 totalMin_, totalPreferred_, totalFlexible_;
};

}  // namespace eng
