// pagegen: draws the catalogue's mandala pages, the gradient masks and the index screen's background,
// and writes the theme's page table (the mandalas with the outline pages of tools/outlineart).
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "PageOutput.h"

namespace {

constexpr const char* kUsage =
    "usage: pagegen --out DIR [--only NAME]... [--masks] [--background] [--table]\n"
    "  Writes DIR/resources/ColoringPages/1024/<page>.png, DIR/resources/GradientMasks/<mask>.png,\n"
    "  DIR/resources/Images/GUI/background-wide-clean-large.png and DIR/chrome/ColoringPageTable.cpp.\n"
    "  --only writes just the named pages, --masks just the masks, --background just the index\n"
    "  screen's background, --table just the page table (together: each of them); with none,\n"
    "  everything is written.\n";

// What the command line asked for. An empty `only` with no flag set means everything, and naming a
// page twice has no further effect because the names form a set.
struct Options {
  std::string out;
  std::set<std::string> only;
  bool masks = false;
  bool background = false;
  bool table = false;
};

// Fills `options` from left to right, so a repeated --out keeps its last value. An option that
// needs a value takes the next argument whatever it looks like.
bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
      options.out = argv[++i];
    } else if (std::strcmp(argv[i], "--only") == 0 && hasValue) {
      options.only.insert(argv[++i]);
    } else if (std::strcmp(argv[i], "--masks") == 0) {
      options.masks = true;
    } else if (std::strcmp(argv[i], "--background") == 0) {
      options.background = true;
    } else if (std::strcmp(argv[i], "--table") == 0) {
      options.table = true;
    } else {
      // An --out or --only at the very end has no value, fails its test above and lands here too,
      // hence "incomplete".
      std::fprintf(stderr, "pagegen: unknown or incomplete option %s\n", argv[i]);
      return false;
    }
  }
  if (options.out.empty()) std::fprintf(stderr, "pagegen: --out is required\n");
  return !options.out.empty();
}

}  // namespace

int main(int argc, char** argv) {
  // Help is recognised only as the sole argument; beside others, Parse rejects it as unknown.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // All names are checked before any drawing starts, so a mistyped one ends the run with no file
  // written.
  for (const std::string& name : options.only) {
    if (!pagegen::FindPage(name)) {
      std::fprintf(stderr, "pagegen: no page is named %s\n", name.c_str());
      return 2;
    }
  }
  // Any selection turns the rest off: --masks alone writes no page, since `only` is then empty and
  // matches no plan.
  bool everything = options.only.empty() && !options.masks && !options.background && !options.table;
  bool ok = true;
  for (const pagegen::MandalaPlan& plan : pagegen::PlanCatalogue()) {
    // The call comes before `&& ok` here and below, so a failure is remembered while the remaining
    // output is still produced.
    if (everything || options.only.count(plan.name)) ok = pagegen::WritePage(options.out, plan) && ok;
  }
  if (everything || options.masks) ok = pagegen::WriteMasks(options.out) && ok;
  if (everything || options.background) ok = pagegen::WriteBackground(options.out) && ok;
  if (everything || options.table) ok = pagegen::WriteTable(options.out) && ok;
  // 1 means that some output failed, while 2 is kept for a wrong command line.
  return ok ? 0 : 1;
}
