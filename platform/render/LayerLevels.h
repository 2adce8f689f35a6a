// The pictures a cached layer keeps (see CameraView): its items at one resolution over a region of
// the anchor's pixel grid, what of it is stale, and the fades mixed into it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/DirtyRegion.h"
#include "platform/render/Pixels.h"

namespace eng::render {

// Anchor units (y up) to the pixel grid of resolution k: rows top-down, the anchor's origin at 0.
inline Box ToGrid(const Box& b, double k) { return {b.x0 * k, -b.y1 * k, b.x1 * k, -b.y0 * k}; }

inline RectInt Shifted(RectInt r, int dx, int dy) { return {r.x + dx, r.y + dy, r.width, r.height}; }

// One item's fade within a level: its rectangle's pixels under it, of it untinted and over it.
struct LayerFade {
  uint64_t id = 0;
  int index = 0;  // the item, in this frame's draw list
  RectInt rect;   // on the level
  uint32_t tint = 0xFFFFFFFFu;
  bool made = false;  // the three pictures are drawn
  std::vector<uint32_t> below, item, above;

  Picture Of(std::vector<uint32_t>& v) const {
    return {reinterpret_cast<uint8_t*>(v.data()), rect.width, rect.height, rect.width * 4};
  }
};

// A picture of a layer's items at one resolution over a region of its grid.
struct LayerLevel {
  double resolution = 0;  // pixels per anchor unit; 0: no picture
  RectInt region;         // on the grid (ToGrid)
  std::unique_ptr<uint32_t[]> pixels;
  int64_t capacity = 0;
  DirtyRegion dirty;            // its pixels to redraw this frame, rows top-down
  DirtyRegion pending;          // its pixels not drawn yet
  std::vector<RectInt> bounds;  // the run's items' footprints, this frame
  std::vector<RectInt> covers;  // what they hide, being opaque
  RectInt cover;                // the largest of those
  std::vector<LayerFade> fades;      // mixed into the pixels every frame, after `dirty` is redrawn

  bool exists() const { return resolution > 0; }
  RectInt rect() const { return {0, 0, region.width, region.height}; }
  Affine2D anchorToLevel() const {
    return {resolution, 0, 0, -resolution, -static_cast<double>(region.x), -static_cast<double>(region.y)};
  }
  Picture picture() const {
    return {reinterpret_cast<uint8_t*>(pixels.get()), region.width, region.height, region.width * 4};
  }
  RectInt PixelsOf(const Box& inAnchor) const {
    if (inAnchor.Empty()) return {};
    return RectInt::Intersect(Shifted(Outer(ToGrid(inAnchor, resolution), 1), -region.x, -region.y), rect());
  }
  bool Serves(double k, RectInt needed) const { return resolution == k && Contains(region, needed); }

  // A picture of `grid` at `k`, all of it still to draw; what `old` holds of it at the same
  // resolution is copied over instead.
  void Make(double k, RectInt grid, const LayerLevel* old);
  // Keeping the buffer spares the next picture its allocation while a zoom goes on.
  void Drop(bool keepBuffer = false);
  // What is still to draw is drawn in this frame.
  void Finish();
};


}  // namespace eng::render
