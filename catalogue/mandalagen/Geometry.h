// Polar geometry around the page centre and the path pieces the motifs are made of, on Cairo.
// The Cairo origin is moved to the page centre before any of these are used.
#pragma once

#include <cairo.h>

#include <cmath>
#include <functional>

namespace pagegen {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2 * kPi;

struct Point {
  double x, y;
};

inline Point Polar(double radius, double angle) { return {radius * std::cos(angle), radius * std::sin(angle)}; }
inline double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// One ring of a mandala: the annulus between two outline circles, split into `count` equal cells.
struct Band {
  double inner, outer;  // radii of the outline circles (line centres)
  int count;
  double phase;      // angle of the first cell's axis
  double line;       // motif line width
  double minRegion;  // clear width kept for the smallest regions
  double Step() const { return kTau / count; }
  double Angle(int k) const { return phase + k * Step(); }
  double Mid() const { return (inner + outer) / 2; }
  double Height() const { return outer - inner; }
  // Centre-line distance two lines keep so that a region between them is at least `clear` wide.
  double Apart(double clear) const { return clear + line; }
};

// Shapes of a lobe's half-width from its base (t = 0) to its tip (t = 1).
enum class Profile { Round, Pointed, Straight, Concave, Teardrop, Leaf };

// A profile scaled so that its widest point is 1. `belly` (0..1) widens petal profiles above
// their base.
class ProfileCurve {
 public:
  ProfileCurve(Profile profile, double belly);
  double Width(double t) const;
  double WidestAt() const { return widestAt_; }

 private:
  double Raw(double t) const;
  Profile profile_;
  double belly_;
  double maximum_ = 1, widestAt_ = 0;
};

// A lobe on the axis at `angle`, from radius r0 (base) to r1 (tip, which may be nearer the centre
// than the base). A polar lobe is `half` radians wide at its widest and follows the ring's cells;
// a free lobe is `half` pixels wide on each side of its straight axis and keeps its true shape.
struct LobeShape {
  double r0, r1, half;
  ProfileCurve curve;
  bool free = false;
  double RadiusAt(double t) const { return r0 + (r1 - r0) * t; }
  // A point of the outline: side -1 or 1, t from base to tip.
  Point At(double angle, double t, double side) const;
};

// Adds the closed outline; a base of non-zero width is closed by an arc at r0.
void AddLobe(cairo_t* cr, double angle, const LobeShape& lobe);

// An open or closed curve through point(t) for t in 0..1.
void AddCurve(cairo_t* cr, const std::function<Point(double)>& point, int samples, bool close);
void AddCircle(cairo_t* cr, Point centre, double radius);
void AddSegment(cairo_t* cr, Point from, Point to);
// Clips further drawing to the annulus between two radii.
void ClipToAnnulus(cairo_t* cr, double inner, double outer);

}  // namespace pagegen
