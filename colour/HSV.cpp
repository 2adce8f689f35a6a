/*
 * Converts between RGB and HSV by sixths of the hue circle: the largest channel picks the part of
 * the circle, and the other two place the colour within it.
 */
#include "colour/HSV.h"

#include <algorithm>

const HSV HSV::red{0, 1, 1, 1};

HSV HSV::FromColor(const eng::Color& c) {
  float max = std::max({c.r, c.g, c.b});
  float min = std::min({c.r, c.g, c.b});
  float delta = max - min;
  float h = 0;
  if (delta > 0) {
    if (max == c.r) {
      h = (c.g - c.b) / delta;
      // Colours between magenta and red come out negative: (1, 0, 0.5) gives -0.5, which becomes
      // 5.5 and so a hue of about 0.917.
      if (h < 0) h += 6;
    } else if (max == c.g) {
      h = (c.b - c.r) / delta + 2;
    } else {
      h = (c.r - c.g) / delta + 4;
    }
  }
  return {h / 6, max > 0 ? delta / max : 0, max, c.a};
}

// h = 1 gives sector 6, which converts like sector 0: the hue circle closes.
eng::Color HSV::ToColor() const {
  if (s <= 0) return {v, v, v, a};
  float h6 = h * 6;
  int i = static_cast<int>(h6);
  float f = h6 - static_cast<float>(i);
  // With h = 0.25 and s = v = 1, h6 is 1.5, i is 1 and f is 0.5; p is then 0 and q is 0.5, giving
  // (0.5, 1, 0).
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    case 5: return {v, p, q, a};
    default: return {v, t, p, a};
  }
}
