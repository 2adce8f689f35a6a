// The region fill's algorithms on plain per-pixel arrays, apart from any scene: which pixel a tap
// means, the 8-connected scanline flood, and turning a flooded region into an area mask while
// registering its pixels to the area. Arrays are W x H, row-major, row 0 at the bottom; the flood
// relies on the first and last pixel of every row being blocked.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas/FloodLine.h"

// The per-pixel state the fill works on (not owned).
struct FillMap {
  int width = 0;
  int height = 0;
  uint8_t* boolProcessColor = nullptr;      // 1 = blocked: line art, row ends, filled pixels
  uint8_t* fillCanvasColors = nullptr;      // 1 = flooded by the fill in progress
  int16_t* fillObjectIDForPixel = nullptr;  // fill area number, 0 = none
};

// Bounding box in canvas pixels, bounds included.
struct FillBounds {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  int Width() const { return maxX - minX + 1; }
  int Height() const { return maxY - minY + 1; }
};

// Size of an area's mask in sprite pixels.
struct AreaMaskSize {
  int width = 0;
  int height = 0;
};

class FloodFill {
 public:
  // The pixel a tap at `startPixel` stands for: itself when free (or in the bottom or top 5 rows);
  // on a blocked pixel the nearest free or filled pixel within 4 steps right, left, up or down.
  static int SeekStartPixel(const FillMap& map, int startPixel);

  // Floods the free region around `pixel`, marking it blocked and flooded, and returns `bounds`
  // grown by the flooded pixels. `floodStack` is reusable scratch. Nothing happens on a blocked pixel.
  static FillBounds calculateFillArea(const FillMap& map, int pixel, FillBounds bounds,
                                      std::vector<FloodLine>& floodStack);

  // Samples the flooded pixels within `bounds` every `resizeFactor` pixels into `mask` (1 = part of
  // the area, row 0 at the bottom) and registers the sampled pixels, with their eight neighbours at
  // half resolution, to `areaNumber`.
  static AreaMaskSize BuildMaskAndRegister(const FillMap& map, const FillBounds& bounds, int resizeFactor,
                                           int16_t areaNumber, std::vector<uint8_t>& mask);

  // Resets fillCanvasColors within `bounds`.
  static void ClearFlooded(const FillMap& map, const FillBounds& bounds);
};
