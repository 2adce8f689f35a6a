// The drawing tools the dispatcher can route touches to.
#pragma once

#include <cstdint>

enum class DrawingModes : int32_t { line = 0, stamp = 1, fill = 2, erase = 3, text = 4 };
