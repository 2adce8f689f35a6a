// Draws a planned mandala with Cairo: the ring motifs clipped to their rings, the ring outlines and
// frame, the centre disc and the corner ornaments, anti-aliased black on transparent.
#pragma once

#include "AlphaImage.h"
#include "MandalaPlan.h"

namespace pagegen {

AlphaImage PaintMandala(const MandalaPlan& plan);

}  // namespace pagegen
