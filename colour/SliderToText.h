// Small links between controls: a slider's value written into a text, and a scroll view's vertical
// position handed to a slider.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

class SliderToText : public eng::Component {
 public:
  // Scene data: without one, the text on this object.
  eng::Ref<eng::Text> text;

  bool WantsUpdate() const override { return false; }

  // The number in its shortest form: 50 as "50", 12.5 as "12.5".
  void SetText(float value);
};

class SetSliderFromScrollRect : public eng::Component {
 public:
  // Scene data: without one, the slider on this object.
  eng::Ref<eng::Slider> slider;

  bool WantsUpdate() const override { return false; }

  // The slider takes the vertical position when it is above 0.
  void SetValue(eng::Vec2 scrollPosition);
};
