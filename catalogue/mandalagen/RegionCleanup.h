// Finds the fillable regions of a page (4-connected runs of alpha <= 150) and closes the ones too
// small to colour by painting them into the line art; also closes diagonal gaps through which an
// 8-connected flood would pass from one region into another.
#pragma once

#include "AlphaImage.h"

namespace pagegen {

constexpr int kMinRegionSide = 12;
constexpr int kMinRegionPixels = 120;

struct RegionSummary {
  int regions = 0;       // fillable regions left, the outside included
  int closed = 0;        // small regions painted into the line
  int closedPixels = 0;  // their pixels
  int largestClosed = 0; // pixels of the largest of them
  int gapsClosed = 0;    // diagonal gaps closed
  int smallestSide = 0;  // shortest bounding-box side of the regions left
};

RegionSummary CloseSmallRegions(AlphaImage& image);

}  // namespace pagegen
