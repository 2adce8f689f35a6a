#include "GradientMasks.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "catalogue/mandalagen/Geometry.h"

namespace pagegen {

namespace {

constexpr double kRippleWavelength = 64;

// Level 0..1 at a pixel centre, given (x, y) with y counted from the bottom.
std::vector<uint8_t> Render(const std::function<double(double, double)>& level) {
  std::vector<uint8_t> grey(static_cast<size_t>(kMaskSize) * kMaskSize);
  for (int row = 0; row < kMaskSize; ++row) {
    for (int x = 0; x < kMaskSize; ++x) {
      double value = std::clamp(level(x + 0.5, kMaskSize - row - 0.5), 0.0, 1.0);
      grey[static_cast<size_t>(row) * kMaskSize + x] = static_cast<uint8_t>(std::lround(value * 255));
    }
  }
  return grey;
}

// Distance from the centre as a fraction of half the side: 1 at the middle of each edge.
double Reach(double x, double y) { return std::hypot(x - kMaskSize / 2.0, y - kMaskSize / 2.0) / (kMaskSize / 2.0); }

// 1 at the centre to 0 at the edge, flat at both ends so that neither shows as a crease.
double Falloff(double reach) { return reach >= 1 ? 0 : 0.5 + 0.5 * std::cos(kPi * reach); }

}  // namespace

std::vector<GradientMask> GradientMasks() {
  return {
      {"radial", Render([](double x, double y) { return Falloff(Reach(x, y)); })},
      {"diagonal", Render([](double x, double y) { return (x + y) / (2.0 * kMaskSize); })},
      {"ripple", Render([](double x, double y) {
         double reach = Reach(x, y);
         double rings = 0.5 + 0.5 * std::cos(kTau * reach * (kMaskSize / 2.0) / kRippleWavelength);
         return rings * Falloff(reach);
       })},
  };
}

}  // namespace pagegen
