// Motifs that run around the ring: dots, scallops, zigzags, diamond lattices, grids, waves, arches.
#include <algorithm>
#include <cmath>

#include "Motifs.h"

namespace pagegen {

namespace {

constexpr double kNeighbourGap = 8;  // clear pixels between neighbouring shapes that do not touch
constexpr double kCircleGap = 8;     // clear pixels between a free shape and a ring line

// Distance from p to the segment ab.
double DistanceToSegment(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return Distance(p, {a.x + t * dx, a.y + t * dy});
}

struct Circle {
  Point centre;
  double radius;
};

// The largest circle inside a triangle.
Circle Incircle(Point a, Point b, Point c) {
  double la = Distance(b, c), lb = Distance(c, a), lc = Distance(a, b);
  double perimeter = la + lb + lc;
  double area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  return {{(la * a.x + lb * b.x + lc * c.x) / perimeter, (la * a.y + lb * b.y + lc * c.y) / perimeter}, 2 * area / perimeter};
}

// Where the lines p1-p2 and p3-p4 cross.
Point Crossing(Point p1, Point p2, Point p3, Point p4) {
  double d = (p1.x - p2.x) * (p3.y - p4.y) - (p1.y - p2.y) * (p3.x - p4.x);
  double a = p1.x * p2.y - p1.y * p2.x, b = p3.x * p4.y - p3.y * p4.x;
  return {(a * (p3.x - p4.x) - (p1.x - p2.x) * b) / d, (a * (p3.y - p4.y) - (p1.y - p2.y) * b) / d};
}

double Chord(double radius, double angle) { return 2 * radius * std::sin(angle / 2); }

// --- dots: plain, ringed, or large and small in turn

double DotSize(const Band& band, double shape) {
  double byRing = band.Height() / 2 - band.Apart(kCircleGap);
  double byNeighbour = (Chord(band.Mid(), band.Step()) - band.Apart(kNeighbourGap)) / 2;
  return std::min(byRing, byNeighbour) * (0.8 + 0.2 * shape);
}

double AlternatingDotSize(const Band& band) {
  double byRing = band.Height() / 2 - band.Apart(kCircleGap);
  double byNeighbour = (Chord(band.Mid(), band.Step() / 2) - band.Apart(kNeighbourGap)) / 1.5;
  return std::min(byRing, byNeighbour);
}

bool DotsFit(int variant, double shape, const Band& band) {
  double clear = band.Apart(band.minRegion);
  // Dots much smaller than their cells leave the ring looking empty.
  if (2 * DotSize(band, shape) < 0.4 * Chord(band.Mid(), band.Step())) return false;
  if (variant == 0) return 2 * DotSize(band, shape) >= clear * 1.1;
  if (variant == 1) {
    double size = DotSize(band, shape);
    return size >= clear && size * 0.5 >= band.Apart(band.minRegion * 0.6);
  }
  return AlternatingDotSize(band) >= clear;
}

void DrawDots(cairo_t* cr, int variant, double shape, const Band& band) {
  double size = variant == 2 ? AlternatingDotSize(band) : DotSize(band, shape);
  for (int k = 0; k < band.count; ++k) {
    Point centre = Polar(band.Mid(), band.Angle(k));
    AddCircle(cr, centre, size);
    if (variant == 1) AddCircle(cr, centre, size * 0.45);
    if (variant == 2) AddCircle(cr, Polar(band.Mid(), band.Angle(k) + band.Step() / 2), size * 0.5);
  }
  cairo_stroke(cr);
}

// --- scallops: arches on the inner ring, plain, doubled, or with a dot

double ArchRise(double u) { return std::pow(std::sin(kPi * u), 0.8); }

// Arches over the cells, standing on the inner ring; `from` and `to` (0..1) narrow them within a cell.
void AddScallops(cairo_t* cr, const Band& band, double height, double from, double to) {
  for (int k = 0; k < band.count; ++k) {
    double start = band.Angle(k) - band.Step() / 2;
    AddCurve(cr, [&](double s) {
      return Polar(band.inner + height * ArchRise(s), start + (from + (to - from) * s) * band.Step());
    }, 96, false);
  }
}

double ScallopHeight(const Band& band, double shape) {
  return std::min(band.Height() * (0.5 + 0.25 * shape), band.Height() - band.Apart(kCircleGap));
}

bool ScallopsFit(int variant, double shape, const Band& band) {
  double clear = band.Apart(band.minRegion);
  double width = Chord(band.inner, band.Step());
  double height = ScallopHeight(band, shape);
  if (width < clear * 1.3 || height < clear) return false;
  if (variant == 1) return height * 0.5 >= clear && height * 0.5 >= band.Apart(band.minRegion * 0.8) && width * 0.6 >= clear;
  if (variant == 2) return 2 * std::min(0.26 * height, 0.2 * width) >= clear;
  return true;
}

void DrawScallops(cairo_t* cr, int variant, double shape, const Band& band) {
  double height = ScallopHeight(band, shape);
  AddScallops(cr, band, height, 0, 1);
  // The inner arch stands on the ring between the outer arch's feet.
  if (variant == 1) AddScallops(cr, band, height * 0.5, 0.2, 0.8);
  if (variant == 2) {
    double size = std::min(0.26 * height, 0.2 * Chord(band.inner, band.Step()));
    for (int k = 0; k < band.count; ++k) AddCircle(cr, Polar(band.inner + 0.45 * height, band.Angle(k)), size);
  }
  cairo_stroke(cr);
}

// --- zigzag: triangles between the rings, with a smaller zigzag inside or a dot in each spike

Point ZigInner(const Band& band, int k) { return Polar(band.inner, band.Angle(k) - band.Step() / 2); }
Point ZigOuter(const Band& band, int k) { return Polar(band.outer, band.Angle(k)); }

void AddZigzag(cairo_t* cr, const Band& band, double outerRadius) {
  cairo_new_sub_path(cr);
  for (int k = 0; k <= band.count; ++k) {
    Point low = ZigInner(band, k), high = Polar(outerRadius, band.Angle(k));
    cairo_line_to(cr, low.x, low.y);
    if (k < band.count) cairo_line_to(cr, high.x, high.y);
  }
}

Circle SpikeIncircle(const Band& band) { return Incircle(ZigInner(band, 0), ZigInner(band, 1), ZigOuter(band, 0)); }

bool ZigzagFits(int variant, const Band& band) {
  double clear = band.Apart(band.minRegion);
  Circle spike = SpikeIncircle(band);
  Circle valley = Incircle(ZigOuter(band, 0), ZigOuter(band, 1), ZigInner(band, 1));
  if (2 * spike.radius < clear || 2 * valley.radius < clear) return false;
  if (variant == 1) {
    Circle inner = Incircle(ZigInner(band, 0), ZigInner(band, 1), Polar(band.inner + 0.5 * band.Height(), band.Angle(0)));
    return 2 * inner.radius >= clear && 0.5 * band.Height() * std::sin(band.Step() / 2) >= clear * 0.5;
  }
  if (variant == 2) return spike.radius >= clear;
  return true;
}

void DrawZigzag(cairo_t* cr, int variant, const Band& band) {
  AddZigzag(cr, band, band.outer);
  if (variant == 1) AddZigzag(cr, band, band.inner + 0.5 * band.Height());
  if (variant == 2) {
    Circle spike = SpikeIncircle(band);
    double radius = std::hypot(spike.centre.x, spike.centre.y);
    for (int k = 0; k < band.count; ++k) AddCircle(cr, Polar(radius, band.Angle(k)), spike.radius * 0.5);
  }
  cairo_stroke(cr);
}

// --- diamonds: crossing lines from ring to ring, straight or curved, optionally with dots

struct DiamondCell {
  Point cross;         // where the lines of one cell cross
  Circle inDiamond;    // the diamond between two cells
  double triangleRoom; // incircle radius of the smaller triangle at a ring
};

DiamondCell Diamonds(const Band& band) {
  Point a0 = Polar(band.inner, band.Angle(0)), a1 = Polar(band.inner, band.Angle(1));
  Point b0 = Polar(band.outer, band.Angle(0)), b1 = Polar(band.outer, band.Angle(1));
  Point cross = Crossing(a0, b1, a1, b0);
  Point before = Polar(std::hypot(cross.x, cross.y), band.Angle(0) - band.Step() / 2);
  Point centre{(a0.x + b0.x + cross.x + before.x) / 4, (a0.y + b0.y + cross.y + before.y) / 4};
  double room = std::min({DistanceToSegment(centre, a0, cross), DistanceToSegment(centre, cross, b0),
                          DistanceToSegment(centre, b0, before), DistanceToSegment(centre, before, a0)});
  double triangle = std::min(Incircle(a0, a1, cross).radius, Incircle(b0, b1, cross).radius);
  return {cross, {centre, room}, triangle};
}

bool DiamondsFit(int variant, const Band& band) {
  double clear = band.Apart(band.minRegion);
  DiamondCell cell = Diamonds(band);
  if (2 * cell.triangleRoom < clear || 2 * cell.inDiamond.radius < clear * 1.2) return false;
  return variant != 1 || cell.inDiamond.radius >= clear;
}

void DrawDiamonds(cairo_t* cr, int variant, const Band& band) {
  for (int k = 0; k < band.count; ++k) {
    double from = band.Angle(k), to = band.Angle(k + 1);
    if (variant == 2) {
      auto spiral = [&](double start, double end) {
        return [&band, start, end](double u) { return Polar(band.inner + band.Height() * u, start + (end - start) * u); };
      };
      AddCurve(cr, spiral(from, to), 48, false);
      AddCurve(cr, spiral(to, from), 48, false);
    } else {
      AddSegment(cr, Polar(band.inner, from), Polar(band.outer, to));
      AddSegment(cr, Polar(band.inner, to), Polar(band.outer, from));
    }
  }
  if (variant == 1) {
    DiamondCell cell = Diamonds(band);
    double radius = std::hypot(cell.inDiamond.centre.x, cell.inDiamond.centre.y);
    for (int k = 0; k < band.count; ++k) AddCircle(cr, Polar(radius, band.Angle(k)), cell.inDiamond.radius * 0.5);
  }
  cairo_stroke(cr);
}

// --- lattice: a grid of cells, a brick pattern, or arched windows between spokes

int GridRows(const Band& band) { return band.Height() > 1.6 * band.Mid() * band.Step() ? 3 : 2; }

Band WindowBand(const Band& band) {
  Band windows = band;
  windows.inner += band.Apart(kCircleGap);
  windows.outer -= band.Apart(kCircleGap);
  return windows;
}

double WindowHalf(const Band& band) {
  double base = band.inner + band.Apart(kCircleGap);
  return band.Step() / 2 - band.Apart(kNeighbourGap) / base;
}

bool LatticeFits(int variant, const Band& band) {
  double clear = band.Apart(band.minRegion);
  if (variant == 2) {
    Band windows = WindowBand(band);
    double half = WindowHalf(band);
    return half > 0 && 2 * windows.inner * std::sin(half) >= clear * 1.2 && windows.Height() >= clear * 1.5;
  }
  int rows = variant == 0 ? GridRows(band) : 2;
  return Chord(band.inner, band.Step()) >= clear * 1.2 && band.Height() / rows >= clear * 1.2;
}

void DrawLattice(cairo_t* cr, int variant, const Band& band) {
  int rows = variant == 0 ? GridRows(band) : 2;
  for (int row = 1; variant != 2 && row < rows; ++row) AddCircle(cr, {0, 0}, band.inner + band.Height() * row / rows);
  for (int k = 0; k < band.count; ++k) {
    double angle = band.Angle(k) + band.Step() / 2;
    if (variant == 1) {
      AddSegment(cr, Polar(band.inner, angle), Polar(band.Mid(), angle));
      AddSegment(cr, Polar(band.Mid(), angle + band.Step() / 2), Polar(band.outer, angle + band.Step() / 2));
    } else {
      AddSegment(cr, Polar(band.inner, angle), Polar(band.outer, angle));
    }
  }
  if (variant == 2) {
    Band windows = WindowBand(band);
    LobeShape window{windows.inner, windows.outer, WindowHalf(band), ProfileCurve(Profile::Pointed, 0)};
    for (int k = 0; k < band.count; ++k) AddLobe(cr, band.Angle(k), window);
  }
  cairo_stroke(cr);
}

// --- waves: a wave from ring to ring, a chain of two waves, or a wave with dots in its bays

double WaveAt(const Band& band, double amplitude, double angle, double sign) {
  return band.Mid() + sign * amplitude * std::cos(band.count * (angle - band.phase));
}

void AddWave(cairo_t* cr, const Band& band, double amplitude, double sign) {
  AddCurve(cr, [&](double u) {
    double angle = band.phase + kTau * u;
    return Polar(WaveAt(band, amplitude, angle, sign), angle);
  }, 64 * band.count, true);
}

// Touching waves run a little past the rings so that they cross them instead of grazing them.
double TouchingAmplitude(const Band& band) { return band.Height() / 2 + band.line; }
double ChainAmplitude(const Band& band, double shape) {
  return (band.Height() / 2 - band.Apart(kCircleGap)) * (0.7 + 0.3 * shape);
}

Circle DotInBay(const Band& band) {
  double amplitude = TouchingAmplitude(band);
  double bay = band.Angle(0) + band.Step() / 2;
  double low = WaveAt(band, amplitude, bay, 1);
  Point centre = Polar((std::max(low, band.inner) + band.outer) / 2, bay);
  double room = band.outer - std::hypot(centre.x, centre.y);
  for (int i = 0; i <= 400; ++i) {
    double angle = bay - band.Step() / 2 + band.Step() * i / 400;
    room = std::min(room, Distance(centre, Polar(WaveAt(band, amplitude, angle, 1), angle)));
  }
  return {centre, room - band.Apart(kNeighbourGap)};
}

bool WavesFit(int variant, double shape, const Band& band) {
  double clear = band.Apart(band.minRegion);
  double halfWave = band.inner * band.Step() / 2;
  if (variant == 1) return 2 * ChainAmplitude(band, shape) >= clear && halfWave >= clear * 1.5;
  if (halfWave < clear || band.Height() < 2 * clear) return false;
  return variant == 0 || 2 * DotInBay(band).radius >= clear;
}

void DrawWaves(cairo_t* cr, int variant, double shape, const Band& band) {
  if (variant == 1) {
    double amplitude = ChainAmplitude(band, shape);
    AddWave(cr, band, amplitude, 1);
    AddWave(cr, band, amplitude, -1);
  } else {
    AddWave(cr, band, TouchingAmplitude(band), 1);
  }
  if (variant == 2) {
    Circle dot = DotInBay(band);
    double radius = std::hypot(dot.centre.x, dot.centre.y);
    for (int k = 0; k < band.count; ++k) AddCircle(cr, Polar(radius, band.Angle(k) + band.Step() / 2), dot.radius);
  }
  cairo_stroke(cr);
}

// --- arches: overlapping circles standing on the inner ring or hanging from the outer one

double ArchRadius(int variant, double shape, const Band& band) {
  double ring = variant == 0 ? band.inner : band.outer;
  return std::min(Chord(ring, band.Step()) * (0.66 + 0.12 * shape), band.Height() - band.Apart(kCircleGap));
}

// Neighbouring circles on a ring cut it into lenses (inside both) and columns (inside one); both
// must be wide where they meet the ring, and the lens must be tall enough before its point.
bool ArchesFit(int variant, double shape, const Band& band) {
  double clear = band.Apart(band.minRegion);
  double ring = variant == 0 ? band.inner : band.outer;
  double radius = ArchRadius(variant, shape, band);
  double halfChord = Chord(ring, band.Step()) / 2;
  if (radius <= halfChord * 1.1) return false;
  double reach = 4 * std::asin(std::min(1.0, radius / (2 * ring)));  // angle a circle spans on its ring
  double lensWidth = ring * (reach - band.Step());
  double columnWidth = ring * (2 * band.Step() - reach);
  double rise = std::sqrt(radius * radius - halfChord * halfChord);
  double middle = ring * std::cos(band.Step() / 2);
  double lens = variant == 0 ? middle + rise - band.inner : band.outer - (middle - rise);
  // Hanging arches must also meet beyond their ring, or a sliver stays between them and it.
  if (variant == 1 && middle + rise < band.outer + band.line) return false;
  return lensWidth >= clear * 1.1 && columnWidth >= clear * 1.1 && lens >= clear * 1.3;
}

void DrawArches(cairo_t* cr, int variant, double shape, const Band& band) {
  double ring = variant == 0 ? band.inner : band.outer;
  double radius = ArchRadius(variant, shape, band);
  for (int k = 0; k < band.count; ++k) AddCircle(cr, Polar(ring, band.Angle(k)), radius);
  cairo_stroke(cr);
}

}  // namespace

bool BandMotifFits(Motif motif, int variant, double shape, const Band& band) {
  switch (motif) {
    case Motif::Dots: return DotsFit(variant, shape, band);
    case Motif::Scallops: return ScallopsFit(variant, shape, band);
    case Motif::Zigzag: return ZigzagFits(variant, band);
    case Motif::Diamonds: return DiamondsFit(variant, band);
    case Motif::Lattice: return LatticeFits(variant, band);
    case Motif::Waves: return WavesFit(variant, shape, band);
    case Motif::Arches: return ArchesFit(variant, shape, band);
    default: return false;
  }
}

void DrawBandMotif(cairo_t* cr, Motif motif, int variant, double shape, const Band& band) {
  switch (motif) {
    case Motif::Dots: DrawDots(cr, variant, shape, band); break;
    case Motif::Scallops: DrawScallops(cr, variant, shape, band); break;
    case Motif::Zigzag: DrawZigzag(cr, variant, band); break;
    case Motif::Diamonds: DrawDiamonds(cr, variant, band); break;
    case Motif::Lattice: DrawLattice(cr, variant, band); break;
    case Motif::Waves: DrawWaves(cr, variant, shape, band); break;
    case Motif::Arches: DrawArches(cr, variant, shape, band); break;
    default: break;
  }
}

}  // namespace pagegen
