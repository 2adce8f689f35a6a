// The pages the generator draws: three families with their look (rings, folds, line widths, cell
// sizes), the page names of each family, and the popular pages of the index.
#pragma once

#include <string>
#include <vector>

namespace pagegen {

enum class Family { Simple, Medium, Complex };

struct FamilyStyle {
  Family family;
  const char* category;  // the theme's category name
  const char* prefix;    // page names are prefix + two digits
  int pageCount;
  int minRings, maxRings;
  int minFolds, maxFolds;
  double motifLineMin, motifLineMax;  // motif line width in pixels
  double ringLine;                    // width of the ring outlines and the frame
  double minCell, maxCell;            // comfortable arc width of one motif cell at the ring's middle
  int maxMultiple;                    // rings repeat their motif at most this many times per fold
  double minBand;                     // narrowest ring
  double discMin, discMax;            // radius of the centre disc
  double minRegion;                   // clear width the motifs keep for their smallest regions
  int maxVariantLevel;                // 0: plain motifs only, 1: nested ones too, 2: the busiest
};

struct PageEntry {
  std::string name;
  Family family;
};

const FamilyStyle& StyleOf(Family family);
const std::vector<FamilyStyle>& Families();
// Every page, family by family in catalogue order.
const std::vector<PageEntry>& AllPages();
const PageEntry* FindPage(const std::string& name);
// The pages the index shows as popular, chosen by eye.
const std::vector<std::string>& PopularPages();

}  // namespace pagegen
