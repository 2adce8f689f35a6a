/*
 * Builds a layer's picture at a resolution while reusing pixels an older level already drew, and
 * tracks what remains to be drawn. Make copies the overlap and puts the rest in `pending`. Finish
 * then moves `pending` into `dirty` for this frame's drawing, and Drop returns the level to having
 * no picture.
 */
#include "platform/render/LayerLevels.h"

#include <algorithm>

namespace eng::render {

void LayerLevel::Make(double k, RectInt grid, const LayerLevel* old) {
  resolution = k;
  region = grid;
  if (capacity < Area(grid)) {
    pixels = std::make_unique_for_overwrite<uint32_t[]>(static_cast<size_t>(Area(grid)));
    capacity = Area(grid);
  }
  dirty.Clear();
  pending.Clear();
  // `old` must be another level, since `region` is already overwritten. With `old` starting at x
  // 10 and `grid` at 30, grid column 30 is read from old column 20 and written to column 0.
  RectInt shared = old && old->resolution == k ? RectInt::Intersect(old->region, grid) : RectInt{};
  pending.AddOutside(rect(), Shifted(shared, -grid.x, -grid.y));
  for (int y = shared.y; y < shared.yMax(); ++y)
    std::copy_n(old->picture().Row(y - old->region.y) + (shared.x - old->region.x), shared.width,
                picture().Row(y - grid.y) + (shared.x - grid.x));
  if (!shared.Empty()) {
    // A fade's mixed pixels are not what a fresh drawing gives once it ends: they are drawn again.
    for (const LayerFade& f : old->fades)
      pending.Add(RectInt::Intersect(Shifted(f.rect, old->region.x - grid.x, old->region.y - grid.y),
                                     Shifted(shared, -grid.x, -grid.y)));
    // Areas `old` had not drawn yet were copied as they were, so they stay pending here.
    for (const RectInt& r : old->pending.rects())
      pending.Add(RectInt::Intersect(Shifted(r, old->region.x - grid.x, old->region.y - grid.y),
                                     Shifted(shared, -grid.x, -grid.y)));
  }
  fades.clear();
}

void LayerLevel::Drop(bool keepBuffer) {
  resolution = 0;
  region = {};
  if (!keepBuffer) {
    pixels.reset();
    capacity = 0;
  }
  dirty.Clear();
  pending.Clear();
  fades.clear();
}

void LayerLevel::Finish() {
  for (const RectInt& r : pending.rects()) dirty.Add(r);
  pending.Clear();
}

}  // namespace eng::render
