/*
 * Describes the ring motifs in one table and sends each fit test and drawing call to the radial or
 * the band implementation, with IsRadial deciding for both so that a motif is tested and stroked
 * by the same side.
 */
#include "Motifs.h"

namespace pagegen {

namespace {

bool IsRadial(Motif motif) {
  switch (motif) {
    case Motif::Petals:
    case Motif::Lotus:
    case Motif::Teardrops:
    case Motif::StarRays:
    case Motif::Leaves: return true;
    // A motif not listed above goes to the band functions, so a new radial one must be added here
    // as well.
    default: return false;
  }
}

}  // namespace

const std::vector<MotifInfo>& MotifTable() {
  static const std::vector<MotifInfo> table = {
      {Motif::Petals, "petals", {0, 0, 1, 1}, {5, 2.5, 2}, true},
      {Motif::Lotus, "lotus", {0, 0}, {3, 4, 4}, true},
      {Motif::Teardrops, "teardrops", {0, 0, 1, 1}, {3, 4, 5}, true},
      {Motif::Dots, "dots", {0, 1, 1}, {3, 3, 4}, false},
      {Motif::Scallops, "scallops", {0, 1, 1}, {3, 2.5, 2.5}, true},
      {Motif::Zigzag, "zigzag", {0, 1, 1}, {2, 1.5, 1.5}, true},
      {Motif::StarRays, "star", {0, 1}, {3, 2, 2}, true},
      {Motif::Diamonds, "diamonds", {1, 2, 1}, {0, 2, 3}, false},
      {Motif::Lattice, "lattice", {1, 1, 1}, {0, 1, 2}, false},
      {Motif::Leaves, "leaves", {0, 1, 1}, {3, 5, 5}, true},
      {Motif::Waves, "waves", {0, 1, 1}, {2, 2, 2}, false},
      {Motif::Arches, "arches", {1, 1}, {0, 2.5, 3}, false},
  };
  return table;
}

// Uses the enum value as the row number, so the table must keep the order of Motif: Dots has value
// 3 and its row is the fourth.
const MotifInfo& InfoOf(Motif motif) { return MotifTable()[static_cast<size_t>(motif)]; }

bool MotifFits(Motif motif, int variant, double shape, const Band& band) {
  return IsRadial(motif) ? RadialMotifFits(motif, variant, shape, band) : BandMotifFits(motif, variant, shape, band);
}

void DrawMotif(cairo_t* cr, Motif motif, int variant, double shape, const Band& band) {
  if (IsRadial(motif)) {
    DrawRadialMotif(cr, motif, variant, shape, band);
  } else {
    DrawBandMotif(cr, motif, variant, shape, band);
  }
}

}  // namespace pagegen
