// The stamp pictures: tools/stampsheets/stamps.tsv names each sprite, the sheet it goes on and the
// hexcode of the colour SVG it is drawn from, whose files lie in tools/stampsheets/openmoji/color/.
#pragma once

#include <string>
#include <vector>

namespace stampsheets {

struct StampEntry {
  std::string sheet;  // resource path below Stampsheet/ without extension, "Theme/General stamps"
  std::string name;
  std::string hexcode;
  std::string annotation;
};

std::string DefaultStampListPath();
std::string DefaultArtFolder();
std::string ColourSvgPath(const std::string& artFolder, const StampEntry& entry);

// False, with a line on stderr naming the file and line, when the list cannot be read or a row is
// not four tab-separated fields: a sheet path of plain parts, a new sprite name, a hexcode and an
// annotation. Names become table rows and sheet paths file names, so tabs, slashes in names,
// ".." and absolute paths are refused.
bool ReadStampList(const std::string& path, std::vector<StampEntry>& entries);

}  // namespace stampsheets
