// Two ways of turning a brush's shape into alpha: a Cairo drawing on an alpha-only surface, and a
// field of coverage sampled at pixel centres.
#pragma once

#include <cairo.h>

#include <functional>

#include "catalogue/mandalagen/AlphaImage.h"

namespace brushgen {

// `draw` paints in white on a clear surface whose top-left pixel corner is (0, 0).
pagegen::AlphaImage DrawAlpha(int width, int height, const std::function<void(cairo_t*)>& draw);
// `coverage` gets a pixel centre, x counted from the line's x = 0 (so the first column of a window at
// startX is startX + 0.5), and answers 0..1.
pagegen::AlphaImage SampleField(int startX, int width, int height, const std::function<double(double, double)>& coverage);

}  // namespace brushgen
