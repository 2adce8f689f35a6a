/*
 * Fits the object's rectangle to its minimum or preferred size, one axis at a time, and marks a
 * change only when a fit mode really differs.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/GameObject.h"

namespace eng {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  if (mode == horizontal_) return;
  horizontal_ = mode;
  MarkChanged();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  if (mode == vertical_) return;
  vertical_ = mode;
  MarkChanged();
}

void ContentSizeFitter::Fit(int axis) {
  FitMode mode = axis == 0 ? horizontal_ : vertical_;
  if (mode == FitMode::Unconstrained) return;
  Transform& t = *transform();
  float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(t, axis) : LayoutUtility::GetPreferredSize(t, axis);
  Rect r = t.rect();
  // A size that already matches is not written again.
  if ((axis == 0 ? r.width : r.height) != size) t.SetSizeWithCurrentAnchors(axis == 0, size);
}

}  // namespace eng
