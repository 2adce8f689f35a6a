#include "ShapeMap.h"

#include <algorithm>
#include <limits>

namespace outlineart {

namespace {

// Squared distance to the nearest seed along one row or column (the lower envelope of parabolas).
void DistanceAlong(const std::vector<double>& f, std::vector<double>& d, std::vector<int>& v, std::vector<double>& z) {
  const int n = static_cast<int>(f.size());
  const double inf = std::numeric_limits<double>::infinity();
  auto meet = [&](int q, int p) {
    return ((f[q] + static_cast<double>(q) * q) - (f[p] + static_cast<double>(p) * p)) / (2.0 * q - 2.0 * p);
  };
  int k = 0;
  v[0] = 0, z[0] = -inf, z[1] = inf;
  for (int q = 1; q < n; ++q) {
    double s = meet(q, v[k]);
    while (s <= z[k]) s = meet(q, v[--k]);
    ++k;
    v[k] = q, z[k] = s, z[k + 1] = inf;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    d[q] = static_cast<double>(q - v[k]) * (q - v[k]) + f[v[k]];
  }
}

}  // namespace

bool VisibleShapes(const pugi::xml_document& source, const Placement& placement, ShapeMap& map, std::string& error) {
  std::vector<uint32_t> argb;
  map.shapes.clear();
  std::string svg = RestyledSvg(source, Paint::ShapeIds, kStrokePixels / placement.scale, &map.shapes);
  if (!RenderArgb(svg, placement, 0, argb, error)) return false;
  map.width = map.height = pagegen::kPageSize;
  map.shape.assign(argb.size(), -1);
  for (size_t i = 0; i < argb.size(); ++i) {
    if ((argb[i] >> 24) != 255) continue;
    uint32_t id = argb[i] & 0xFFFFFF;
    if (id != kCoverColour && id >= 1 && id <= map.shapes.size()) map.shape[i] = static_cast<int>(id) - 1;
  }
  return true;
}

ShapeMap Eroded(const ShapeMap& map, double radius) {
  const int w = map.width, h = map.height;
  // Far beyond any distance on the page, yet finite so that the envelope's arithmetic holds.
  const double far = 1e20;
  auto at = [&](int x, int y) {
    return x < 0 || y < 0 || x >= w || y >= h ? -2 : map.shape[static_cast<size_t>(y) * w + x];
  };
  // Seeds: pixels next to a pixel that shows something else.
  std::vector<double> squared(static_cast<size_t>(w) * h, far);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int here = at(x, y);
      if (at(x - 1, y) != here || at(x + 1, y) != here || at(x, y - 1) != here || at(x, y + 1) != here)
        squared[y * w + x] = 0;
    }
  }
  int longest = std::max(w, h);
  std::vector<double> f(longest), d(longest), z(longest + 1);
  std::vector<int> v(longest);
  for (int x = 0; x < w; ++x) {
    f.resize(h), d.resize(h);
    for (int y = 0; y < h; ++y) f[y] = squared[y * w + x];
    DistanceAlong(f, d, v, z);
    for (int y = 0; y < h; ++y) squared[y * w + x] = d[y];
  }
  for (int y = 0; y < h; ++y) {
    f.resize(w), d.resize(w);
    for (int x = 0; x < w; ++x) f[x] = squared[y * w + x];
    DistanceAlong(f, d, v, z);
    for (int x = 0; x < w; ++x) squared[y * w + x] = d[x];
  }
  ShapeMap eroded = map;
  for (size_t i = 0; i < eroded.shape.size(); ++i) {
    if (squared[i] < radius * radius) eroded.shape[i] = -1;
  }
  return eroded;
}

}  // namespace outlineart
