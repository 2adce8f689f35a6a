// The source of chrome/ColoringPageTable.cpp: the theme's tables of the generated pages.
#pragma once

#include <string>

namespace pagegen {

std::string ColoringPageTableSource();

}  // namespace pagegen
