// brushgen: draws the brushes' line textures and end caps.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "BrushFiles.h"
#include "Brushes.h"

namespace {

constexpr const char* kUsage =
    "usage: brushgen --out DIR [--only NAME]...\n"
    "  Writes DIR/resources/LineTextures/<brush>.png and DIR/resources/LinecapTextures/<brush>.png\n"
    "  for every brush, or for just the brushes --only names.\n";

struct Options {
  std::string out;
  std::set<std::string> only;
};

// An option needs a following argument to count as complete, so a trailing --out falls through to
// the error branch. A repeated --out keeps the last folder, while repeated --only names collapse
// in the set.
bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
      options.out = argv[++i];
    } else if (std::strcmp(argv[i], "--only") == 0 && hasValue) {
      options.only.insert(argv[++i]);
    } else {
      std::fprintf(stderr, "brushgen: unknown or incomplete option %s\n", argv[i]);
      return false;
    }
  }
  if (options.out.empty()) std::fprintf(stderr, "brushgen: --out is required\n");
  return !options.out.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Every name is checked before any painting, so one misspelt --only exits with 2 and writes
  // nothing.
  for (const std::string& name : options.only) {
    if (!brushgen::IsBrush(name)) {
      std::fprintf(stderr, "brushgen: no brush is named %s\n", name.c_str());
      return 2;
    }
  }
  bool ok = true;
  for (std::string_view brush : brushgen::BrushNames()) {
    // WriteBrush stands to the left of &&, so a brush that fails does not keep the later ones from
    // being written, yet ok stays false and the exit code is 1. The order is that of BrushNames,
    // not of the command line.
    if (options.only.empty() || options.only.count(std::string(brush))) ok = brushgen::WriteBrush(options.out, brush) && ok;
  }
  return ok ? 0 : 1;
}
