/*
 * Finds which shape each pixel shows by rendering the picture with its shapes painted in their ids
 * as colours, then reading the ids back. Eroded shrinks such a map, so that only pixels well
 * inside a shape still name it.
 */
#include "ShapeMap.h"

#include "DistanceField.h"

namespace outlineart {

bool VisibleShapes(const pugi::xml_document& source, const Placement& placement, ShapeMap& map, std::string& error) {
  std::vector<uint32_t> argb;
  map.shapes.clear();
  std::string svg = RestyledSvg(source, Paint::ShapeIds, kStrokePixels / placement.scale, &map.shapes);
  if (!RenderArgb(svg, placement, 0, argb, error)) return false;
  map.width = map.height = pagegen::kPageSize;
  map.shape.assign(argb.size(), -1);
  for (size_t i = 0; i < argb.size(); ++i) {
    // A pixel that is not fully opaque cannot be relied on to hold an exact id, so it stays -1.
    if ((argb[i] >> 24) != 255) continue;
    uint32_t id = argb[i] & 0xFFFFFF;
    // Ids start at 1: id 1 is shapes[0], and 0 is no shape.
    if (id != kCoverColour && id >= 1 && id <= map.shapes.size()) map.shape[i] = static_cast<int>(id) - 1;
  }
  return true;
}

ShapeMap Eroded(const ShapeMap& map, double radius) {
  const int w = map.width, h = map.height;
  auto at = [&](int x, int y) {
    // Off the page gives -2, which equals neither an index nor -1, so the page's border pixels
    // become seeds.
    return x < 0 || y < 0 || x >= w || y >= h ? -2 : map.shape[static_cast<size_t>(y) * w + x];
  };
  // Seeds: pixels next to a pixel that shows something else.
  std::vector<char> seeds(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int here = at(x, y);
      seeds[static_cast<size_t>(y) * w + x] =
          at(x - 1, y) != here || at(x + 1, y) != here || at(x, y - 1) != here || at(x, y + 1) != here;
    }
  }
  std::vector<double> squared = SquaredDistances(seeds, w, h);
  ShapeMap eroded = map;
  for (size_t i = 0; i < eroded.shape.size(); ++i) {
    if (squared[i] < radius * radius) eroded.shape[i] = -1;
  }
  return eroded;
}

}  // namespace outlineart
