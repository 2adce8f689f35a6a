/*
 * Keeps stored rectangles non-empty and free of overlaps, so pixel counts do not count a pixel
 * twice. Add establishes both rules; clipping and taking only shrink rectangles, dropping those
 * left empty.
 */
#include "platform/render/DirtyRegion.h"

#include <algorithm>
#include <cstddef>

namespace eng::render {

void DirtyRegion::Add(RectInt rect) {
  if (rect.Empty()) return;
  // Absorb every rectangle this one overlaps; the union may overlap more, so look again.
  for (size_t i = 0; i < rects_.size();) {
    if (RectInt::Intersect(rects_[i], rect).Empty()) {
      ++i;
      continue;
    }
    rect = RectInt::Union(rect, rects_[i]);
    rects_.erase(rects_.begin() + static_cast<ptrdiff_t>(i));
    i = 0;
  }
  // A ninth rectangle collapses the list into one box, which may also cover pixels nobody added.
  if (rects_.size() >= kMaxRects) {
    rect = RectInt::Union(rect, Bounds());
    rects_.clear();
  }
  rects_.push_back(rect);
}

RectInt DirtyRegion::Bounds() const {
  RectInt b;
  for (const RectInt& r : rects_) b = RectInt::Union(b, r);
  return b;
}

void DirtyRegion::ClipTo(RectInt bounds) {
  for (RectInt& r : rects_) r = RectInt::Intersect(r, bounds);
  std::erase_if(rects_, [](const RectInt& r) { return r.Empty(); });
}

void DirtyRegion::AddOutside(RectInt rect, RectInt hole) {
  hole = RectInt::Intersect(hole, rect);
  if (hole.Empty()) {
    Add(rect);
    return;
  }
  // Full-width bands first, then the sides at the hole's height, so strips never overlap: a 10x10
  // rect with a 4x5 hole at (2,3) gives 10x3, 10x2, 2x5 and 4x5.
  Add({rect.x, rect.y, rect.width, hole.y - rect.y});
  Add({rect.x, hole.yMax(), rect.width, rect.yMax() - hole.yMax()});
  Add({rect.x, hole.y, hole.x - rect.x, hole.height});
  Add({hole.xMax(), hole.y, rect.xMax() - hole.xMax(), hole.height});
}

RectInt DirtyRegion::Take(int64_t maxPixels) {
  if (rects_.empty()) return {};
  RectInt& last = rects_.back();
  // For 1050 pixels and width 100 this takes 10 rows; the rest stays listed.
  int rows = static_cast<int>(std::clamp<int64_t>(maxPixels / std::max(last.width, 1), 1, last.height));
  RectInt taken{last.x, last.y, last.width, rows};
  last.y += rows;
  last.height -= rows;
  if (last.Empty()) rects_.pop_back();
  return taken;
}

int64_t DirtyRegion::Pixels() const {
  int64_t sum = 0;
  for (const RectInt& r : rects_) sum += static_cast<int64_t>(r.width) * r.height;
  return sum;
}

}  // namespace eng::render
