// Sizes its own rectangle to the minimum or preferred size its object reports (usually from a
// layout group or a text), per axis; scroll views fit their content with it. Built on LayoutElement.h.
#pragma once

#include "platform/ui/LayoutElement.h"

namespace eng {

class ContentSizeFitter : public UIBehaviour, public LayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit() const { return horizontal_; }
  FitMode verticalFit() const { return vertical_; }
  void SetHorizontalFit(FitMode mode);
  void SetVerticalFit(FitMode mode);

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  bool controlsSelf() const override { return true; }

 private:
  void Fit(int axis);
  FitMode horizontal_ = FitMode::Unconstrained;
  FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace eng
