// The pixels of a picture that must be redrawn: a few rectangles, merged where they overlap and
// into their bounds when there are too many to be worth keeping apart.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace eng::render {

class DirtyRegion {
 public:
  void Add(RectInt rect);
  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  const std::vector<RectInt>& rects() const { return rects_; }
  RectInt Bounds() const;
  // Keeps only what lies inside `bounds`.
  void ClipTo(RectInt bounds);
  // Adds the parts of `rect` that lie outside `hole`.
  void AddOutside(RectInt rect, RectInt hole);
  // Removes and returns a rectangle of at most `maxPixels` (at least a row): the last one, or its top rows.
  RectInt Take(int64_t maxPixels);
  int64_t Pixels() const;

 private:
  static constexpr size_t kMaxRects = 8;
  std::vector<RectInt> rects_;
};

}  // namespace eng::render
