// The outline pages: tools/outlineart/pages.tsv names each page, its category and the hexcode of
// the picture it is drawn from, whose SVG files lie in tools/outlineart/openmoji/.
#pragma once

#include <string>
#include <vector>

namespace outlineart {

struct OutlinePage {
  std::string name;
  std::string category;
  std::string hexcode;
  std::string annotation;
};

std::string DefaultPageListPath();
std::string DefaultArtFolder();
std::string ColourSvgPath(const std::string& artFolder, const OutlinePage& page);

// False, with a line on stderr naming the file and line, when the list cannot be read or a row is
// not four tab-separated fields of a new page name (lower case, digits and underscores, which
// saved drawings' names cannot misread), a category, a hexcode and an annotation.
bool ReadPageList(const std::string& path, std::vector<OutlinePage>& pages);

// The tab-separated fields of a list's row, and whether a field is an OpenMoji hexcode (upper-case
// hex digits), for the lists of both generators.
std::vector<std::string> TabFields(const std::string& line);
bool IsHexcode(const std::string& s);

}  // namespace outlineart
