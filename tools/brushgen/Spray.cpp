#include "Spray.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "Brushes.h"
#include "Raster.h"
#include "catalogue/mandalagen/Random.h"

namespace brushgen {

namespace {

constexpr double kMiddle = kLineWidth / 2.0;
constexpr double kReach = 31;                  // no dot crosses this distance from the middle
constexpr double kCandidatesPerPixel = 0.14;   // dots per square pixel where the spray is densest
constexpr double kSmallestRadius = 0.75, kLargestRadius = 1.8;
// The cap's own dots start here, clear of its first column, which belongs to the line's dots.
constexpr double kCapOwnFrom = kLargestRadius + 1.5;

struct Dot {
  double x, y, radius;
};

double Density(double distance) {
  double u = distance / kReach;
  return u >= 1 ? 0 : (1 - u * u) * (1 - u * u);
}

// Candidates spread evenly over [x0, x1) x [0, kLineWidth), kept with the density at their distance.
std::vector<Dot> Scatter(pagegen::Random& random, double x0, double x1, const std::function<double(double, double)>& distance) {
  std::vector<Dot> dots;
  long candidates = std::lround(kCandidatesPerPixel * (x1 - x0) * kLineWidth);
  for (long i = 0; i < candidates; ++i) {
    Dot dot{random.Range(x0, x1), random.Range(0, kLineWidth), random.Range(kSmallestRadius, kLargestRadius)};
    double reach = distance(dot.x, dot.y);
    bool kept = random.Unit() < Density(reach);
    if (kept && reach + dot.radius <= kReach) dots.push_back(dot);
  }
  return dots;
}

// One repeat of the line's dots, x in [0, kLineLength).
const std::vector<Dot>& LineDots() {
  static const std::vector<Dot> dots = [] {
    pagegen::Random random("spray line");
    return Scatter(random, 0, kLineLength, [](double, double y) { return std::abs(y - kMiddle); });
  }();
  return dots;
}

void Fill(cairo_t* cr, double x, const Dot& dot) {
  cairo_new_path(cr);
  cairo_arc(cr, x, dot.y, dot.radius, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
}

// Each dot of every repeat whose disc reaches into [left, right), at its x along the line; dots come
// in a fixed order, so that overlapping dots blend alike in every window.
void ForEachPlacedDot(double left, double right, const std::function<void(double, const Dot&)>& use) {
  for (const Dot& dot : LineDots()) {
    int first = static_cast<int>(std::floor((left - dot.x - dot.radius) / kLineLength));
    int last = static_cast<int>(std::floor((right - dot.x + dot.radius) / kLineLength));
    for (int repeat = first; repeat <= last; ++repeat) {
      double x = dot.x + repeat * kLineLength;
      if (x + dot.radius > left && x - dot.radius < right) use(x, dot);
    }
  }
}

}  // namespace

pagegen::AlphaImage PaintSprayLine(int startX, int columns) {
  return DrawAlpha(columns, kLineWidth, [&](cairo_t* cr) {
    ForEachPlacedDot(startX, startX + columns, [&](double x, const Dot& dot) { Fill(cr, x - startX, dot); });
  });
}

pagegen::AlphaImage PaintSprayCap() {
  static const std::vector<Dot> own = [] {
    pagegen::Random random("spray cap");
    return Scatter(random, kCapOwnFrom, kCapLength, [](double x, double y) { return std::hypot(x, y - kMiddle); });
  }();
  return DrawAlpha(kCapLength, kLineWidth, [&](cairo_t* cr) {
    ForEachPlacedDot(0, kCapOwnFrom, [&](double x, const Dot& dot) {
      if (x < kCapOwnFrom) Fill(cr, x, dot);
    });
    for (const Dot& dot : own) Fill(cr, dot.x, dot);
  });
}

}  // namespace brushgen
