// The choices that make one page: folds, ring radii, the motif of each ring, the centre disc and
// the corner ornaments, all drawn from a random source seeded by the page name.
#pragma once

#include <string>
#include <vector>

#include "Geometry.h"
#include "Motifs.h"
#include "PageCatalogue.h"

namespace pagegen {

struct RingPlan {
  Band band;
  Motif motif;
  int variant;  // -1: a plain ring, when no motif fits it
  double shape;
};

enum class CornerStyle { None, Rosette, Leaves };

struct MandalaPlan {
  std::string name;
  Family family;
  int folds = 0;
  double ringLine = 0;
  double discRadius = 0;
  bool bullseye = false;  // a second circle inside the centre disc
  std::vector<RingPlan> rings;
  CornerStyle corners = CornerStyle::None;

  double FrameRadius() const { return rings.back().band.outer; }
  // Folds, centre, corners and every ring's motif, variant and count: no two pages share one.
  std::string Signature() const;
};

// The plan of a page; a later attempt draws new choices for a page whose signature is taken.
MandalaPlan PlanPage(const PageEntry& page, int attempt);
// The plans of every page in catalogue order, each with a signature of its own.
std::vector<MandalaPlan> PlanCatalogue();

}  // namespace pagegen
