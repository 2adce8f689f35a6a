// The source of chrome/ColoringPageTable.cpp: the theme's tables of the generated pages.
#pragma once

#include <string>
#include <vector>

#include "outlineart/PageList.h"

namespace pagegen {

// Lists the flowers first, then the mandala families, then the other outline pages (the animals):
// the order of the index's categories.
std::string ColoringPageTableSource(const std::vector<outlineart::OutlinePage>& outlinePages);

}  // namespace pagegen
