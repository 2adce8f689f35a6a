#include "Brushes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Motifs.h"
#include "Raster.h"
#include "Spray.h"

namespace brushgen {

namespace {

constexpr double kMiddle = kLineWidth / 2.0;
constexpr double kStripePeriod = 32;   // along the line; divides kLineLength
constexpr double kStripeGap = 0.28;    // the band shows faintly between the stripes

double Smoothstep(double edge0, double edge1, double value) {
  double t = std::clamp((value - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Distance of a line pixel's centre from the line's middle.
double Across(double y) { return std::abs(y - kMiddle); }

// Distance of a cap pixel from the middle of the line's end; column 0 is measured as the line's own
// column, so that cap and line agree there.
double FromEnd(double x, double y) { return std::hypot(std::max(0.0, x - 0.5), y - kMiddle); }

// Solid to three pixels from the edge, then a soft fall to nothing before the last row.
double BandProfile(double distance) { return 1 - Smoothstep(27.5, 31, distance); }

// A solid core, then a halo that fades out before the edge.
double GlowProfile(double distance) {
  double core = 1 - Smoothstep(4, 10, distance);
  double halo = 0.75 * std::exp(-(distance / 16) * (distance / 16)) * (1 - Smoothstep(22, 31.5, distance));
  return core + (1 - core) * halo;
}

// Diagonal stripes, half of each period wide; edges antialiased over one pixel across them.
double Stripes(double x, double y) {
  double phase = x + y - kStripePeriod * std::floor((x + y) / kStripePeriod);
  double half = kStripePeriod / 2;
  double inside = phase < half ? std::min(phase, half - phase) : -std::min(phase - half, kStripePeriod - phase);
  double stripe = std::clamp(0.5 + inside / std::sqrt(2.0), 0.0, 1.0);
  return kStripeGap + (1 - kStripeGap) * stripe;
}

using Coverage = double (*)(double x, double y);

double ThicklineLine(double, double y) { return BandProfile(Across(y)); }
double ThicklineCap(double x, double y) { return BandProfile(FromEnd(x, y)); }
double GlowLine(double, double y) { return GlowProfile(Across(y)); }
double GlowCap(double x, double y) { return GlowProfile(FromEnd(x, y)); }
double StripesLine(double x, double y) { return BandProfile(Across(y)) * Stripes(x, y); }
double StripesCap(double x, double y) { return BandProfile(FromEnd(x, y)) * Stripes(x, y); }

struct BrushPainter {
  std::string_view name;
  std::function<AlphaImage(int, int)> line;
  std::function<AlphaImage()> cap;
};

BrushPainter Field(std::string_view name, Coverage line, Coverage cap) {
  return {name, [line](int startX, int columns) { return SampleField(startX, columns, kLineWidth, line); },
          [cap] { return SampleField(0, kCapLength, kLineWidth, cap); }};
}

BrushPainter Row(std::string_view name, Motif motif) {
  return {name, [motif](int startX, int columns) { return PaintMotifLine(motif, startX, columns); },
          [motif] { return PaintMotifCap(motif); }};
}

const std::vector<BrushPainter>& Painters() {
  static const std::vector<BrushPainter> painters = {
      Field("thickline", ThicklineLine, ThicklineCap),
      {"spray", PaintSprayLine, PaintSprayCap},
      Field("glow", GlowLine, GlowCap),
      Field("stripes", StripesLine, StripesCap),
      Row("hearts", Motif::Heart),
      Row("stars", Motif::Star),
      Row("circles", Motif::Ring),
      {"slingers", PaintSlingersLine, PaintSlingersCap},
  };
  return painters;
}

const BrushPainter* Find(std::string_view name) {
  for (const BrushPainter& painter : Painters()) {
    if (painter.name == name) return &painter;
  }
  return nullptr;
}

}  // namespace

const std::vector<std::string_view>& BrushNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    for (const BrushPainter& painter : Painters()) list.push_back(painter.name);
    return list;
  }();
  return names;
}

bool IsBrush(std::string_view name) { return Find(name) != nullptr; }

AlphaImage PaintLine(std::string_view brush, int startX, int columns) {
  const BrushPainter* painter = Find(brush);
  return painter && columns > 0 ? painter->line(startX, columns) : AlphaImage{};
}

AlphaImage PaintCap(std::string_view brush) {
  const BrushPainter* painter = Find(brush);
  return painter ? painter->cap() : AlphaImage{};
}

}  // namespace brushgen
