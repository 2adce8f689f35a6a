// The ring motifs of a mandala: each is one shape repeated in every cell of a band, in a few
// variants. A motif knows whether it fits a band (every region it makes keeps the band's clear
// width) and how to draw itself.
#pragma once

#include <cairo.h>

#include <vector>

#include "Geometry.h"

namespace pagegen {

enum class Motif { Petals, Lotus, Teardrops, Dots, Scallops, Zigzag, StarRays, Diamonds, Lattice, Leaves, Waves, Arches };

struct MotifInfo {
  Motif motif;
  const char* name;
  std::vector<int> variantLevels;  // per variant: 0 plain, 1 nested, 2 busiest
  double weight[3];                // how often each family picks it: Simple, Medium, Complex
  bool inCentre;                   // may form the ring around the centre disc
};

const std::vector<MotifInfo>& MotifTable();
const MotifInfo& InfoOf(Motif motif);

// `shape` (0..1) varies proportions within a variant.
bool MotifFits(Motif motif, int variant, double shape, const Band& band);
// Strokes the motif; the caller has clipped to the band and set the line width.
void DrawMotif(cairo_t* cr, Motif motif, int variant, double shape, const Band& band);

// The motifs, one family of shapes per file.
bool RadialMotifFits(Motif motif, int variant, double shape, const Band& band);
void DrawRadialMotif(cairo_t* cr, Motif motif, int variant, double shape, const Band& band);
bool BandMotifFits(Motif motif, int variant, double shape, const Band& band);
void DrawBandMotif(cairo_t* cr, Motif motif, int variant, double shape, const Band& band);

}  // namespace pagegen
