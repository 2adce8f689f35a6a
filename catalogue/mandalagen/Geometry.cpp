/*
 * Builds the outlines motifs are drawn from and confines drawing to a ring. A normalised profile
 * gives a lobe's half-width, the lobe turns it into points, and the path helpers join those
 * points. They only append to the current path, which the caller must stroke or fill; the clip
 * discards that path instead.
 */
#include "Geometry.h"

#include <algorithm>

namespace pagegen {

namespace {

constexpr int kProfileSamples = 400;
constexpr int kLobeSide = 96;

}  // namespace

// The peak is found by sampling, so it is approximate: Teardrop peaks at t = 1/3 but records
// 133/400 = 0.3325. On a tie the smallest t wins.
ProfileCurve::ProfileCurve(Profile profile, double belly) : profile_(profile), belly_(belly) {
  double best = 0;
  for (int i = 0; i <= kProfileSamples; ++i) {
    double t = double(i) / kProfileSamples;
    if (double w = Raw(t); w > best) best = w, widestAt_ = t;
  }
  maximum_ = best;
}

double ProfileCurve::Raw(double t) const {
  double swell = 1 + 0.7 * belly_ * t;
  switch (profile_) {
    case Profile::Round: return std::sqrt(std::max(0.0, 1 - t * t)) * swell;
    case Profile::Pointed: return (1 - std::pow(t, 1.8)) * swell;
    case Profile::Straight: return 1 - t;
    case Profile::Concave: return std::pow(1 - t, 1.5);
    case Profile::Teardrop: return std::sqrt(t) * (1 - t);
    case Profile::Leaf: return std::sin(kPi * std::pow(t, 0.85));
  }
  return 0;
}

double ProfileCurve::Width(double t) const { return Raw(t) / maximum_; }

Point LobeShape::At(double angle, double t, double side) const {
  double width = half * curve.Width(t);
  if (!free) return Polar(RadiusAt(t), angle + side * width);
  Point axis = Polar(RadiusAt(t), angle);
  // Steps sideways along the unit normal (-sin, cos): at angle 0, side 1 moves the axis point (r,
  // 0) to (r, width).
  return {axis.x - side * width * std::sin(angle), axis.y + side * width * std::cos(angle)};
}

void AddLobe(cairo_t* cr, double angle, const LobeShape& lobe) {
  // Samples crowd at both ends, where round and pointed profiles turn fastest.
  auto along = [](int i) { return 0.5 - 0.5 * std::cos(kPi * i / kLobeSide); };
  cairo_new_sub_path(cr);
  for (int i = 0; i <= kLobeSide; ++i) {
    Point p = lobe.At(angle, along(i), -1);
    cairo_line_to(cr, p.x, p.y);
  }
  // Skips the tip, which the first side already reached; every profile narrows to zero there, so
  // the sides meet.
  for (int i = kLobeSide - 1; i >= 0; --i) {
    Point p = lobe.At(angle, along(i), 1);
    cairo_line_to(cr, p.x, p.y);
  }
  double baseHalf = lobe.half * lobe.curve.Width(0);
  // The path stands at angle + baseHalf here, so the arc runs backwards to the starting point; a
  // free lobe gets a straight base from the close.
  if (baseHalf > 0 && !lobe.free) cairo_arc_negative(cr, 0, 0, lobe.r0, angle + baseHalf, angle - baseHalf);
  cairo_close_path(cr);
}

void AddCurve(cairo_t* cr, const std::function<Point(double)>& point, int samples, bool close) {
  cairo_new_sub_path(cr);
  for (int i = 0; i <= samples; ++i) {
    Point p = point(double(i) / samples);
    cairo_line_to(cr, p.x, p.y);
  }
  if (close) cairo_close_path(cr);
}

void AddCircle(cairo_t* cr, Point centre, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, centre.x, centre.y, radius, 0, kTau);
  cairo_close_path(cr);
}

void AddSegment(cairo_t* cr, Point from, Point to) {
  cairo_move_to(cr, from.x, from.y);
  cairo_line_to(cr, to.x, to.y);
}

void ClipToAnnulus(cairo_t* cr, double inner, double outer) {
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, outer, 0, kTau);
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, inner, 0, kTau);
  cairo_close_path(cr);
  // Both circles run the same way, so the winding rule would keep the inner disc; even-odd cuts it
  // out.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

}  // namespace pagegen
