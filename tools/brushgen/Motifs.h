// The patterned brushes, drawn with Cairo: a row of one motif (heart, star, ring) centred every
// kMotifSpacing columns from x = 0, whose cap is one motif cut through its middle at x = 0 so that a
// tap shows it whole; and slingers, a looping ribbon whose cap winds it into a curl.
#pragma once

#include "catalogue/mandalagen/AlphaImage.h"

namespace brushgen {

enum class Motif { Heart, Star, Ring };

constexpr int kMotifSpacing = 64;  // divides the repeat, so that the row tiles

pagegen::AlphaImage PaintMotifLine(Motif motif, int startX, int columns);
pagegen::AlphaImage PaintMotifCap(Motif motif);
pagegen::AlphaImage PaintSlingersLine(int startX, int columns);
pagegen::AlphaImage PaintSlingersCap();

}  // namespace brushgen
