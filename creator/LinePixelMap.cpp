/*
 * Rasterises strokes into one byte per canvas pixel and probes that map for the nearest earlier
 * stroke. Mark divides rotation-space points by the zoom and shifts them by half the map; Nearest
 * does the same to its source and reverses both steps for its result. Group lists hold pixel
 * positions of the current map, so allocating a new one drops them.
 */
#include "creator/LinePixelMap.h"

#include <algorithm>
#include <cmath>

using eng::Vec2;
using eng::Vec2Int;

namespace {

// Halves go to the even neighbour, as everywhere in the creator.
int Round(double value) { return static_cast<int>(std::nearbyint(value)); }

// Probes keep this far from the map's far edges, and beyond its first pixel row and column.
constexpr float kFarEdgeMargin = 5;
constexpr float kNearEdge = 1;

}  // namespace

void LinePixelMap::Allocate(Vec2Int newSize) {
  // A negative size becomes 0; on such an empty map Mark does nothing and IsLine answers false.
  size = {std::max(newSize.x, 0), std::max(newSize.y, 0)};
  pixels.assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), 0);
  groups.clear();
}

bool LinePixelMap::IsLine(int x, int y) const {
  if (x < 0 || y < 0 || x >= size.x || y >= size.y) return false;
  return pixels[static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)] != 0;
}

// Leaves the group lists as they are; a caller starting afresh must also call ForgetGroups, or an
// old list could later clear new pixels.
void LinePixelMap::ClearAll() { std::fill(pixels.begin(), pixels.end(), uint8_t{0}); }

void LinePixelMap::OpenGroup(int group) { groups[group].clear(); }

void LinePixelMap::Mark(std::span<const Vec2> points, int start, int end, int segments, float zoom, int group) {
  std::vector<Vec2Int>& marked = groups[group];
  end = std::min(end, static_cast<int>(points.size()));
  // The end is exclusive, so fewer than two points make no segment. The negated comparison also
  // refuses a NaN zoom.
  if (start < 0 || start >= end - 1 || segments < 1 || !(zoom > 0) || pixels.empty()) return;
  const Vec2 half = Half();
  for (int i = 0; i < segments; ++i) {
    const eng::Affine2D turn = eng::Affine2D::Rotation(static_cast<double>(i) / segments * 360.0);
    for (int a = start; a < end - 1; ++a) {
      const Vec2 from = turn.Apply(points[static_cast<size_t>(a)]) / zoom;
      const Vec2 to = turn.Apply(points[static_cast<size_t>(a) + 1]) / zoom;
      const Vec2 d = to - from;
      // One step per pixel along the longer axis leaves no gaps: a segment of (6, 3) is sampled at
      // 7 places. A segment whose longer axis is at most half a pixel rounds to 0 and marks
      // nothing.
      const int count = Round(std::max(std::fabs(d.x), std::fabs(d.y)));
      const Vec2 s = from + half;
      for (int j = 0; j <= count && count > 0; ++j) {
        const double t = static_cast<double>(j) / count;
        const int px = Round(s.x + d.x * t), py = Round(s.y + d.y * t);
        if (px <= 0 || py <= 0 || px >= size.x || py >= size.y) continue;
        uint8_t& pixel = pixels[static_cast<size_t>(py) * static_cast<size_t>(size.x) + static_cast<size_t>(px)];
        if (pixel) continue;
        pixel = 1;
        marked.push_back({px, py});
      }
    }
  }
}

// Expects the newest group first: a pixel shared with a newer group is listed only under the older
// one and would vanish with it.
void LinePixelMap::Unmark(int group) {
  auto found = groups.find(group);
  if (found == groups.end()) return;
  for (Vec2Int p : found->second)
    if (p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y)
      pixels[static_cast<size_t>(p.y) * static_cast<size_t>(size.x) + static_cast<size_t>(p.x)] = 0;
  groups.erase(found);
}

const std::vector<Vec2Int>* LinePixelMap::GroupPixels(int group) const {
  auto found = groups.find(group);
  return found == groups.end() ? nullptr : &found->second;
}

bool LinePixelMap::IsLineAt(Vec2 q) const { return IsLine(Round(q.x), Round(q.y)); }

Vec2 LinePixelMap::Nearest(Vec2 source, Vec2 direction, int reach, float zoom) const {
  const float length = direction.Length();
  // A zero direction would probe NaN positions.
  if (!(length > 0) || !std::isfinite(length) || !(zoom > 0) || reach < 2) return source;
  const Vec2 s = RotationToCanvasSpace(source / zoom);
  const Vec2 u = direction / length;
  const float xLimit = static_cast<float>(size.x) - kFarEdgeMargin, yLimit = static_cast<float>(size.y) - kFarEdgeMargin;
  for (int i = 1; i < reach; ++i) {
    const Vec2 probes[2] = {s + u * static_cast<float>(i),
                            {s.x - static_cast<float>(Round(u.x * i)), s.y - static_cast<float>(Round(u.y * i))}};
    for (Vec2 q : probes) {
      if (!(q.x < xLimit && q.y < yLimit && q.x > kNearEdge && q.y > kNearEdge)) continue;
      // Looking one pixel right and up keeps a probe from slipping through a diagonal: at (5, 4)
      // it finds (6, 4) before passing between (5, 5) and (6, 4).
      for (Vec2 offset : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}})
        if (IsLineAt(q + offset)) return CanvasToRotationSpace(q + offset) * zoom;
    }
  }
  return source;
}
