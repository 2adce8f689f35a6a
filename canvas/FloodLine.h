// One pending span of the region flood: a stretch of a canvas row and where it was found from.
#pragma once

#include <cstdint>

// up: found in the row below the span that queued it; down: found in the row above; init: the tap.
enum class floodfillComeFrom : int32_t { up = 0, down = 1, init = 2 };

struct FloodLine {
  int startPixel = 0;
  int endPixel = 0;
  floodfillComeFrom comeFrom = floodfillComeFrom::init;
};
