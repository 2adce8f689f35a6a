/*
 * Both methods look for their target on their own object when none is set, keep it, and do nothing
 * without one.
 */
#include "colour/SliderToText.h"

#include <sstream>

#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

void SliderToText::SetText(float value) {
  if (!text) text = GetComponent<eng::Text>();
  if (!text) return;
  std::ostringstream out;
  out << value;
  text->SetText(out.str());
}

void SetSliderFromScrollRect::SetValue(eng::Vec2 scrollPosition) {
  if (!slider) slider = GetComponent<eng::Slider>();
  // At 0 or below the slider keeps its last value.
  if (slider && scrollPosition.y > 0) slider->SetValue(scrollPosition.y);
}
