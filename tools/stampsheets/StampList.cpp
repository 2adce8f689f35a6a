/*
 * Reads the tab-separated stamp list into entries and builds the paths of the list and its
 * pictures. Each row is checked in full before it is kept, and the first bad one stops the
 * reading, so a true result means that every entry passed.
 */
#include "StampList.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "outlineart/PageList.h"

namespace stampsheets {

namespace {

// Letters, digits, underscore, hyphen and inner spaces pass. Dots do not, which is what rules out
// "..".
bool PlainName(const std::string& s) {
  if (s.empty() || s.front() == ' ' || s.back() == ' ') return false;
  for (char c : s) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ' ' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool SheetPath(const std::string& s) {
  std::stringstream in(s);
  std::string part;
  int parts = 0;
  while (std::getline(in, part, '/')) {
    if (!PlainName(part)) return false;
    ++parts;
  }
  // getline yields no empty part after a final slash, so that is tested here; a leading or doubled
  // slash already failed as an empty name. The count comes first because back() needs a non-empty
  // string.
  return parts > 0 && s.back() != '/';
}

}  // namespace

std::string DefaultStampListPath() { return std::string(STAMPSHEETS_SOURCE_DIR) + "/stamps.tsv"; }

std::string DefaultArtFolder() { return std::string(STAMPSHEETS_SOURCE_DIR) + "/openmoji"; }

std::string ColourSvgPath(const std::string& artFolder, const StampEntry& entry) {
  return artFolder + "/color/" + entry.hexcode + ".svg";
}

bool ReadStampList(const std::string& path, std::vector<StampEntry>& entries) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "stampsheets: cannot read the stamp list %s\n", path.c_str());
    return false;
  }
  entries.clear();
  std::set<std::string> names;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = outlineart::TabFields(line);
    // The field count must be tested first, as the other tests index into `f`. Names have to be
    // unique over the whole list, even across sheets.
    bool ok = f.size() == 4 && SheetPath(f[0]) && PlainName(f[1]) && outlineart::IsHexcode(f[2]) && names.insert(f[1]).second;
    if (!ok) {
      std::fprintf(stderr,
                   "stampsheets: %s:%d is not a row of a sheet path, a new sprite name, a hexcode and an annotation\n",
                   path.c_str(), number);
      return false;
    }
    entries.push_back({f[0], f[1], f[2], f[3]});
  }
  // A list of nothing but comments and blank lines is a failure too.
  if (entries.empty()) std::fprintf(stderr, "stampsheets: the stamp list %s is empty\n", path.c_str());
  return !entries.empty();
}

}  // namespace stampsheets
