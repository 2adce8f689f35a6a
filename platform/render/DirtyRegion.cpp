#include "platform/render/DirtyRegion.h"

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

}  // namespace eng::render
