#include "platform/lines/Splines.h"

#include <cmath>
#include <numbers>

namespace eng::lines {
namespace {

// Knot spacing of the centripetal form; coincident points get a tiny step so the knots stay apart.
float KnotStep(Vec2 a, Vec2 b, bool centripetal) {
  if (!centripetal) return 1;
  return std::max(std::sqrt(Vec2::Distance(a, b)), 1e-4f);
}

// Barry-Goldman evaluation of the span p1..p2 at u in 0..1.
Vec2 Span(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float u, bool centripetal) {
  float t0 = 0;
  float t1 = t0 + KnotStep(p0, p1, centripetal);
  float t2 = t1 + KnotStep(p1, p2, centripetal);
  float t3 = t2 + KnotStep(p2, p3, centripetal);
  float t = t1 + (t2 - t1) * u;
  auto mix = [t](Vec2 a, Vec2 b, float ta, float tb) {
    return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
  };
  Vec2 a1 = mix(p0, p1, t0, t1);
  Vec2 a2 = mix(p1, p2, t1, t2);
  Vec2 a3 = mix(p2, p3, t2, t3);
  Vec2 b1 = mix(a1, a2, t0, t2);
  Vec2 b2 = mix(a2, a3, t1, t3);
  return mix(b1, b2, t1, t2);
}

}  // namespace

void CatmullRom(std::span<const Vec2> controls, bool centripetal, std::span<Vec2> out) {
  size_t n = controls.size();
  if (n < 2 || out.empty()) return;
  auto control = [&](ptrdiff_t i) {
    if (i < 0) return controls[0] * 2 - controls[1];
    if (static_cast<size_t>(i) >= n) return controls[n - 1] * 2 - controls[n - 2];
    return controls[static_cast<size_t>(i)];
  };
  size_t segments = out.size() - 1;
  double intervals = static_cast<double>(n - 1);
  for (size_t k = 0; k <= segments; ++k) {
    double t = segments == 0 ? 0 : intervals * static_cast<double>(k) / static_cast<double>(segments);
    auto i = static_cast<ptrdiff_t>(std::floor(t));
    if (i >= static_cast<ptrdiff_t>(n - 1)) i = static_cast<ptrdiff_t>(n - 2);
    auto u = static_cast<float>(t - static_cast<double>(i));
    // Exact control points where the parameter meets one, so the curve passes through them bit for bit.
    if (u == 0) {
      out[k] = controls[static_cast<size_t>(i)];
    } else if (u == 1) {
      out[k] = controls[static_cast<size_t>(i) + 1];
    } else {
      out[k] = Span(control(i - 1), control(i), control(i + 1), control(i + 2), u, centripetal);
    }
  }
}

void Ellipse(Vec2 centre, float xRadius, float yRadius, std::span<Vec2> out) {
  if (out.empty()) return;
  size_t segments = out.size() - 1;
  for (size_t k = 0; k < out.size(); ++k) {
    // The last point is the first again, exactly, so the ellipse closes.
    double angle = k == segments ? 0 : 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(segments);
    out[k] = {centre.x + xRadius * static_cast<float>(std::cos(angle)),
              centre.y + yRadius * static_cast<float>(std::sin(angle))};
  }
}

}  // namespace eng::lines
