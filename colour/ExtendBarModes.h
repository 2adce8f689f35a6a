// The selectors the extend bar can show above the colour bar.
#pragma once

#include <cstdint>

enum class ExtendBarModes : int32_t { line = 0, stamp = 1, color = 2, gradient = 3 };
