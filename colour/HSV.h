// A colour as hue, saturation, value and alpha, each 0..1 (hue 0..1 covers the full circle), and
// the conversions to and from RGB the colour picker works with.
#pragma once

#include "platform/Math.h"

struct HSV {
  float h = 0, s = 0, v = 0, a = 1;

  static const HSV red;

  // Alpha is copied; a colour without hue (black, white, greys) gets hue 0.
  static HSV FromColor(const eng::Color& c);
  eng::Color ToColor() const;

  bool operator==(const HSV&) const = default;
};
