// Clean-up of an outline page's line art before its small regions are closed: narrow gaps between
// lines fused (the near-parallel edges of a shape and the line drawn over it), and lines too thin
// to hit thickened.
#pragma once

#include "catalogue/mandalagen/AlphaImage.h"

namespace outlineart {

constexpr int kFusedGap = 6;
constexpr int kLineBlock = 4;

// Morphological closing of the line (alpha above kFillableAlpha) with a disc, so that fillable gaps
// up to kFusedGap pixels across become line; returns the pixels it made line.
int FuseNarrowGaps(pagegen::AlphaImage& image);

// Every line pixel that neither lies in nor touches a kLineBlock square of line grows into one;
// returns the pixels it made line.
int ThickenThinLines(pagegen::AlphaImage& image);

}  // namespace outlineart
