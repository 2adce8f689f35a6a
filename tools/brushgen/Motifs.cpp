#include "Motifs.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "Brushes.h"
#include "Raster.h"

namespace brushgen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kMiddle = kLineWidth / 2.0;
constexpr double kMotifReach = kMotifSpacing / 2.0;  // no motif is wider than its spacing

// Each motif is drawn about x = 0.

// The classic heart curve (16 sin^3 t, 13 cos t - 5 cos 2t - 2 cos 3t - cos 4t), whose height runs
// from -17 to 12, stretched to 52 pixels high and 50 wide with its box centred on the line.
void HeartPath(cairo_t* cr) {
  constexpr int kSteps = 240;
  constexpr double kScaleX = 1.56, kScaleY = 52.0 / 29.0, kBoxMiddle = -2.5;
  for (int i = 0; i < kSteps; ++i) {
    double t = 2 * kPi * i / kSteps;
    double x = 16 * std::pow(std::sin(t), 3);
    double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    cairo_line_to(cr, kScaleX * x, kMiddle - kScaleY * (y - kBoxMiddle));
  }
  cairo_close_path(cr);
  cairo_fill(cr);
}

// Five points, one straight up; its box centred on the line; stroked round to soften the points.
void StarPath(cairo_t* cr) {
  constexpr double kOuter = 26.5, kInner = 0.48 * kOuter, kRounding = 3;
  double cy = kMiddle + kOuter * (1 - std::cos(kPi / 5)) / 2;
  for (int i = 0; i < 10; ++i) {
    double radius = i % 2 == 0 ? kOuter : kInner;
    double angle = -kPi / 2 + i * kPi / 5;
    cairo_line_to(cr, radius * std::cos(angle), cy + radius * std::sin(angle));
  }
  cairo_close_path(cr);
  cairo_set_line_width(cr, kRounding);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
}

void RingPath(cairo_t* cr) {
  constexpr double kOuter = 26, kInner = 16.5;
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_arc(cr, 0, kMiddle, kOuter, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, kMiddle, kInner, 0, 2 * kPi);
  cairo_fill(cr);
}

void MotifPath(cairo_t* cr, Motif motif, double cx) {
  cairo_save(cr);
  cairo_translate(cr, cx, 0);
  cairo_new_path(cr);
  switch (motif) {
    case Motif::Heart: HeartPath(cr); break;
    case Motif::Star: StarPath(cr); break;
    case Motif::Ring: RingPath(cr); break;
  }
  cairo_restore(cr);
}

// Slingers: a trochoid (a s + b sin s, b cos s) whose loops sit at the top, one a spacing; x = 0 is
// the bottom of a wave, where the ribbon runs along the line.
constexpr double kLoopStep = kMotifSpacing / (2 * kPi);
constexpr double kLoopDepth = 22;
constexpr double kRibbonWidth = 7;
constexpr int kStepsPerLoop = 128;
constexpr double kRibbonStep = 2 * kPi / kStepsPerLoop;
// The cap strokes the line's own corners this far past x = 0, so that Cairo covers its first column
// exactly as the line's.
constexpr int kSharedCorners = 3;

// Corner i of the ribbon's polyline, x counted from originX.
void RibbonCorner(cairo_t* cr, int i, double originX) {
  double s = i * kRibbonStep;
  cairo_line_to(cr, kLoopStep * s + kLoopDepth * std::sin(s) - originX, kMiddle + kLoopDepth * std::cos(s));
}

void StrokeRibbon(cairo_t* cr) {
  cairo_set_line_width(cr, kRibbonWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

}  // namespace

pagegen::AlphaImage PaintMotifLine(Motif motif, int startX, int columns) {
  return DrawAlpha(columns, kLineWidth, [&](cairo_t* cr) {
    int first = static_cast<int>(std::floor((startX - kMotifReach) / kMotifSpacing));
    int last = static_cast<int>(std::ceil((startX + columns + kMotifReach) / kMotifSpacing));
    for (int k = first; k <= last; ++k) MotifPath(cr, motif, k * kMotifSpacing - startX);
  });
}

pagegen::AlphaImage PaintMotifCap(Motif motif) {
  return DrawAlpha(kCapLength, kLineWidth, [&](cairo_t* cr) { MotifPath(cr, motif, 0); });
}

pagegen::AlphaImage PaintSlingersLine(int startX, int columns) {
  return DrawAlpha(columns, kLineWidth, [&](cairo_t* cr) {
    // A loop reaches back less than a spacing, so a spacing beyond each side covers the window.
    int first = static_cast<int>(std::floor((startX - kMotifSpacing) / kLoopStep / kRibbonStep));
    int last = static_cast<int>(std::ceil((startX + columns + kMotifSpacing) / kLoopStep / kRibbonStep));
    cairo_new_path(cr);
    for (int i = first; i <= last; ++i) RibbonCorner(cr, i, startX);
    StrokeRibbon(cr);
  });
}

// The ribbon comes in along the bottom and winds up into an inward spiral, which a tap mirrors into a
// pair of curls.
pagegen::AlphaImage PaintSlingersCap() {
  return DrawAlpha(kCapLength, kLineWidth, [](cairo_t* cr) {
    constexpr double kCentreX = 14.5, kCentreY = 33, kRadiusX = 12.5;
    constexpr double kRadiusY = kMiddle + kLoopDepth - kCentreY;
    constexpr double kTurns = 1.1, kShrinkTurns = 1.35;
    constexpr int kSteps = 160;
    cairo_new_path(cr);
    for (int i = -2 * kSharedCorners; i <= kSharedCorners; ++i) RibbonCorner(cr, i, 0);
    for (int i = 0; i <= kSteps; ++i) {
      double travelled = 2 * kPi * kTurns * i / kSteps;
      double angle = kPi / 2 - travelled;
      double shrink = 1 - travelled / (2 * kPi * kShrinkTurns);
      cairo_line_to(cr, kCentreX + kRadiusX * shrink * std::cos(angle), kCentreY + kRadiusY * shrink * std::sin(angle));
    }
    StrokeRibbon(cr);
  });
}

}  // namespace brushgen
