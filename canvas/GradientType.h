// Shapes of the gradient a fill is shaded with; none paints a flat colour.
#pragma once

#include <cstdint>

enum class GradientType : int32_t { none = 0, radial = 1, diagonal = 2, ripple = 3 };
