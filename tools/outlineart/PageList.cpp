/*
 * Loads the tab-separated page list into page records and builds the paths of the list, the art
 * folder and a page's colour SVG. ReadPageList splits each row with TabFields and takes it only
 * when the name and hexcode pass their character checks, since both become parts of file paths.
 * Reading stops at the first bad row, and the rows taken before it stay in the caller's vector.
 */
#include "PageList.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace outlineart {

namespace {

bool LowerName(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// Saved drawings take their kind from "clear" or "mystery" in their path and cut groups of digits
// as time stamps, so a page name holds neither word and at most one run of digits.
bool ReadPlainlyAsSavedDrawing(const std::string& name) {
  // The words are found anywhere in the name, so "nuclear" is refused too.
  if (name.find("clear") != std::string::npos || name.find("mystery") != std::string::npos) return false;
  int runs = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    bool digit = name[i] >= '0' && name[i] <= '9';
    // A run counts at its first digit, the one with no digit before it: "a12_3" has two runs and
    // is refused, "a12" has one.
    runs += digit && (i == 0 || name[i - 1] < '0' || name[i - 1] > '9');
  }
  return runs <= 1;
}

}  // namespace

// An empty field between two tabs is kept, but nothing follows a trailing tab: a row whose
// annotation is empty gives three fields, and ReadPageList refuses it.
std::vector<std::string> TabFields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

bool IsHexcode(const std::string& s) {
  if (s.empty() || s.size() > 8) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

std::string DefaultPageListPath() { return std::string(OUTLINEART_SOURCE_DIR) + "/pages.tsv"; }

std::string DefaultArtFolder() { return std::string(OUTLINEART_SOURCE_DIR) + "/openmoji"; }

std::string ColourSvgPath(const std::string& artFolder, const OutlinePage& page) {
  return artFolder + "/color/" + page.hexcode + ".svg";
}

bool ReadPageList(const std::string& path, std::vector<OutlinePage>& pages) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "outlineart: cannot read the page list %s\n", path.c_str());
    return false;
  }
  pages.clear();
  // The insert comes last in the chain of checks below, so it fails on a repeated name and records
  // only names whose row passed the rest.
  std::set<std::string> names;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = TabFields(line);
    // Names and hexcodes become file names, so only plain ones are taken.
    bool ok = f.size() == 4 && LowerName(f[0]) && ReadPlainlyAsSavedDrawing(f[0]) && !f[1].empty() && IsHexcode(f[2]) &&
              names.insert(f[0]).second;
    if (!ok) {
      std::fprintf(stderr,
                   "outlineart: %s:%d is not a row of a new page name, a category, a hexcode and an annotation\n",
                   path.c_str(), number);
      return false;
    }
    pages.push_back({f[0], f[1], f[2], f[3]});
  }
  if (pages.empty()) std::fprintf(stderr, "outlineart: the page list %s is empty\n", path.c_str());
  return !pages.empty();
}

}  // namespace outlineart
