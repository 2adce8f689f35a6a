// The spray brush: a seeded speckle of small dots, densest along the line's middle and thinning
// toward its edges; the cap carries on the line's dots across its first column and thins out
// radially from the middle of the line's end.
#pragma once

#include "catalogue/mandalagen/AlphaImage.h"

namespace brushgen {

pagegen::AlphaImage PaintSprayLine(int startX, int columns);
pagegen::AlphaImage PaintSprayCap();

}  // namespace brushgen
