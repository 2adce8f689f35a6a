// stampsheets: draws the stamp sheets of tools/stampsheets/stamps.tsv with their tables of named
// rectangles.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "SheetPainter.h"
#include "StampList.h"
#include "catalogue/mandalagen/PngFile.h"

namespace {

constexpr const char* kUsage =
    "usage: stampsheets --out DIR [--stamps FILE] [--art DIR]\n"
    "  Writes DIR/resources/Stampsheet/<sheet>.png and <sheet>.tsv for each sheet of the stamp list\n"
    "  (default tools/stampsheets/stamps.tsv), drawn from the colour SVGs in the art folder\n"
    "  (default tools/stampsheets/openmoji).\n";

// The defaults apply unless the command line replaces them; the output folder has none and must be
// given.
struct Options {
  std::string out;
  std::string stamps = stampsheets::DefaultStampListPath();
  std::string art = stampsheets::DefaultArtFolder();
};

// Each option takes the argument after it, and a later use replaces an earlier one. One that
// stands last without a value falls through to the error branch.
bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
      options.out = argv[++i];
    } else if (std::strcmp(argv[i], "--stamps") == 0 && hasValue) {
      options.stamps = argv[++i];
    } else if (std::strcmp(argv[i], "--art") == 0 && hasValue) {
      options.art = argv[++i];
    } else {
      std::fprintf(stderr, "stampsheets: unknown or incomplete option %s\n", argv[i]);
      return false;
    }
  }
  if (options.out.empty()) std::fprintf(stderr, "stampsheets: --out is required\n");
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
    // 2 marks a wrong command line, 1 a failure in reading, drawing or writing.
    return 2;
  }
  std::vector<stampsheets::StampEntry> entries;
  if (!stampsheets::ReadStampList(options.stamps, entries)) return 1;
  std::vector<stampsheets::Sheet> sheets;
  std::string error;
  // All sheets are built in memory before the first is written, so an unreadable or undrawable
  // stamp leaves the output folder untouched.
  if (!stampsheets::BuildSheets(entries, options.art, sheets, error)) {
    std::fprintf(stderr, "stampsheets: %s\n", error.c_str());
    return 1;
  }
  // Writing stops at the first failure, and the files of earlier sheets stay in place.
  for (const stampsheets::Sheet& sheet : sheets) {
    std::string base = options.out + "/resources/Stampsheet/" + sheet.path;
    std::error_code folderError;
    // A sheet path may have folders of its own: "Theme/General stamps" needs the folder Theme
    // below Stampsheet. An existing folder sets no error.
    std::filesystem::create_directories(std::filesystem::path(base).parent_path(), folderError);
    if (folderError) {
      std::fprintf(stderr, "stampsheets: cannot create the folder of %s: %s\n", base.c_str(),
                   folderError.message().c_str());
      return 1;
    }
    std::vector<uint8_t> png = stampsheets::EncodeSheet(sheet);
    std::vector<uint8_t> table(sheet.table.begin(), sheet.table.end());
    // The encoding is tested first, so a failed one does not leave an empty picture. The picture
    // is written before its table, so if the picture fails, no new table is written for it.
    if (png.empty() || !pagegen::WriteFile(base + ".png", png) || !pagegen::WriteFile(base + ".tsv", table)) return 1;
    std::printf("%-22s %4d x %4d  %6zu bytes\n", sheet.path.c_str(), sheet.width, sheet.height, png.size());
  }
  return 0;
}
