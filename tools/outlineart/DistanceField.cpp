/*
 * Splits the search for the nearest seed into two one-dimensional passes over the same buffer. The
 * columns go first and note the row of their nearest seed; the rows then work on those column
 * results, which adds the horizontal part. The seed's index is joined from what both passes found.
 */
#include "DistanceField.h"

#include <algorithm>
#include <limits>

namespace outlineart {

namespace {

// Far beyond any distance on the page, yet finite so that the envelope's arithmetic holds.
constexpr double kFar = 1e20;

// Squared distance to the nearest seed along one row or column, and where that seed lies.
void DistanceAlong(const std::vector<double>& f, std::vector<double>& d, std::vector<int>& from, std::vector<int>& v,
                   std::vector<double>& z) {
  const int n = static_cast<int>(f.size());
  const double inf = std::numeric_limits<double>::infinity();
  // Where the parabolas rooted at q and p cross; beyond it the one at q is lower. With f zero at 0
  // and 4 this gives 16 / 8 = 2.
  auto meet = [&](int q, int p) {
    return ((f[q] + static_cast<double>(q) * q) - (f[p] + static_cast<double>(p) * p)) / (2.0 * q - 2.0 * p);
  };
  int k = 0;
  v[0] = 0, z[0] = -inf, z[1] = inf;
  for (int q = 1; q < n; ++q) {
    // Parabolas hidden by the new one are popped. The -inf in z[0] ends this before k drops below
    // 0, as s is finite.
    double s = meet(q, v[k]);
    while (s <= z[k]) s = meet(q, v[--k]);
    ++k;
    v[k] = q, z[k] = s, z[k + 1] = inf;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    d[q] = static_cast<double>(q - v[k]) * (q - v[k]) + f[v[k]];
    from[q] = v[k];
  }
}

}  // namespace

std::vector<double> SquaredDistances(const std::vector<char>& seeds, int width, int height, std::vector<int>* nearest) {
  const int w = width, h = height;
  std::vector<double> squared(seeds.size(), kFar);
  for (size_t i = 0; i < seeds.size(); ++i) {
    if (seeds[i]) squared[i] = 0;
  }
  int longest = std::max(w, h);
  std::vector<double> f(longest), d(longest), z(longest + 1);
  std::vector<int> v(longest), from(longest), rowOf(seeds.size());
  for (int x = 0; x < w; ++x) {
    // The size of f tells DistanceAlong how long the line is; the other buffers keep the longer
    // side's size.
    f.resize(h), d.resize(h);
    for (int y = 0; y < h; ++y) f[y] = squared[static_cast<size_t>(y) * w + x];
    DistanceAlong(f, d, from, v, z);
    for (int y = 0; y < h; ++y)
      squared[static_cast<size_t>(y) * w + x] = d[y], rowOf[static_cast<size_t>(y) * w + x] = from[y];
  }
  if (nearest) nearest->assign(seeds.size(), -1);
  for (int y = 0; y < h; ++y) {
    f.resize(w), d.resize(w);
    for (int x = 0; x < w; ++x) f[x] = squared[static_cast<size_t>(y) * w + x];
    DistanceAlong(f, d, from, v, z);
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * w + x;
      squared[i] = d[x];
      // A column without seeds still has a row in rowOf, so kFar decides whether it counts.
      if (nearest && d[x] < kFar) (*nearest)[i] = rowOf[static_cast<size_t>(y) * w + from[x]] * w + from[x];
    }
  }
  return squared;
}

}  // namespace outlineart
