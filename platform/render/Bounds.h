// Bounds arithmetic of the compositor: boxes in double precision, mapped through affine matrices and
// rounded out to the pixels they touch or in to the pixels they cover.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Math.h"

namespace eng::render {

// An axis-aligned box; empty until something is added.
struct Box {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  bool Empty() const { return x0 > x1 || y0 > y1; }
  void Add(double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  void Add(const Box& b) {
    if (b.Empty()) return;
    Add(b.x0, b.y0);
    Add(b.x1, b.y1);
  }
  Box Scaled(double k) const { return {x0 * k, y0 * k, x1 * k, y1 * k}; }
};

inline Box Map(const Affine2D& m, double x0, double y0, double x1, double y1) {
  Box b;
  const double xs[2] = {x0, x1}, ys[2] = {y0, y1};
  for (double x : xs)
    for (double y : ys) b.Add(m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty);
  return b;
}

inline Box Map(const Affine2D& m, const Rect& r) { return Map(m, r.x, r.y, r.xMax(), r.yMax()); }
inline Box Map(const Affine2D& m, const RectInt& r) { return Map(m, r.x, r.y, r.xMax(), r.yMax()); }

// The pixels a box touches, grown by `margin`.
inline RectInt Outer(const Box& b, int margin) {
  if (b.Empty()) return {};
  auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9)); };
  int x0 = clampInt(std::floor(b.x0)) - margin, y0 = clampInt(std::floor(b.y0)) - margin;
  return {x0, y0, clampInt(std::ceil(b.x1)) + margin - x0, clampInt(std::ceil(b.y1)) + margin - y0};
}

// The whole pixels inside a box.
inline RectInt Inner(const Box& b) {
  if (b.Empty()) return {};
  RectInt r = Outer(Box{std::ceil(b.x0), std::ceil(b.y0), std::floor(b.x1), std::floor(b.y1)}, 0);
  return r.Empty() ? RectInt{} : r;
}

// What an axis-aligned draw of `local` through `m` covers opaquely, if it is opaque at all.
inline RectInt OpaqueCover(bool opaque, const Affine2D& m, const Rect& local) {
  if (!opaque || !m.IsAxisAligned()) return {};
  return Inner(Map(m, local));
}

inline RectInt Expand(RectInt r, int by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

inline bool Contains(RectInt outer, RectInt inner) {
  return !outer.Empty() && inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() &&
         inner.yMax() <= outer.yMax();
}

inline int64_t Area(RectInt r) { return r.Empty() ? 0 : static_cast<int64_t>(r.width) * r.height; }

}  // namespace eng::render
