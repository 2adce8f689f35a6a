// An outline picture turned into a fillable page: its lines and its shapes' outlines painted (an
// outline only where the art draws no line beside it, unless the shape would leak without it), its
// narrow gaps fused, thin lines thickened, then closed like the mandala pages (small regions and
// diagonal gaps).
#pragma once

#include <pugixml.hpp>
#include <string>

#include "OutlinePainter.h"
#include "catalogue/mandalagen/RegionCleanup.h"

namespace outlineart {

struct ConvertedPage {
  Placement placement;
  pagegen::AlphaImage image;  // black on transparent, quantised to the PNG's levels
  pagegen::RegionSummary regions;
  int dropped = 0;        // outline pixels left out beside the art's lines
  int wholeOutlines = 0;  // shapes that keep their whole outline, since they would leak without it
  int fused = 0;          // pixels of narrow gaps made line
  int thickened = 0;      // pixels added to thin lines
};

// False, with the reason in `error`, when the picture cannot be drawn or its regions do not settle.
bool ConvertOutlinePicture(const pugi::xml_document& source, ConvertedPage& page, std::string& error);

}  // namespace outlineart
