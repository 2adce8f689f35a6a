// outlineart: turns the outline pictures of tools/outlineart/pages.tsv into the Flowers and
// Animals pages.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "PageConversion.h"
#include "PageList.h"
#include "SvgSource.h"
#include "catalogue/mandalagen/PngFile.h"

namespace {

constexpr const char* kUsage =
    "usage: outlineart --out DIR [--only NAME]... [--pages FILE] [--art DIR]\n"
    "  Writes DIR/resources/ColoringPages/1024/<page>.png for each page of the page list (default\n"
    "  tools/outlineart/pages.tsv), drawn from the colour SVG of its hexcode in the art folder\n"
    "  (default tools/outlineart/openmoji). --only writes just the named pages.\n";

// An empty `only` stands for every page of the list; an empty `out` means that the required option
// was not given.
struct Options {
  std::string out;
  std::set<std::string> only;
  std::string pages = outlineart::DefaultPageListPath();
  std::string art = outlineart::DefaultArtFolder();
};

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    // An option given last, without its value, matches none of the branches and ends in the error
    // for unknown or incomplete options.
    bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
      options.out = argv[++i];
    } else if (std::strcmp(argv[i], "--only") == 0 && hasValue) {
      options.only.insert(argv[++i]);
    } else if (std::strcmp(argv[i], "--pages") == 0 && hasValue) {
      options.pages = argv[++i];
    } else if (std::strcmp(argv[i], "--art") == 0 && hasValue) {
      options.art = argv[++i];
    } else {
      std::fprintf(stderr, "outlineart: unknown or incomplete option %s\n", argv[i]);
      return false;
    }
  }
  if (options.out.empty()) std::fprintf(stderr, "outlineart: --out is required\n");
  return !options.out.empty();
}

// Loads, converts, encodes and writes one page. A failure is returned rather than ending the
// program, so that main can go on with the other pages.
bool WritePage(const Options& options, const outlineart::OutlinePage& page) {
  std::string source = outlineart::ColourSvgPath(options.art, page), error;
  pugi::xml_document document;
  outlineart::ConvertedPage converted;
  if (!outlineart::LoadSvg(source, document, error) || !outlineart::ConvertOutlinePicture(document, converted, error)) {
    std::fprintf(stderr, "outlineart: %s: %s\n", page.name.c_str(), error.c_str());
    return false;
  }
  std::vector<uint8_t> bytes = pagegen::EncodeLineArtPng(converted.image);
  const pagegen::RegionSummary& r = converted.regions;
  // Printed before the file is written, so a line here shows that the conversion worked, not that
  // the PNG is on disk.
  std::printf(
      "%-10s %-5s %-16s scale %6.2f  dropped %6d  whole %2d  fused %5d  thickened %4d  regions %4d  closed %3d (%5d "
      "px)  gaps %3d  smallest "
      "%3d px  %6zu bytes\n",
      page.name.c_str(), page.hexcode.c_str(), page.annotation.c_str(), converted.placement.scale, converted.dropped,
      converted.wholeOutlines, converted.fused, converted.thickened, r.regions, r.closed, r.closedPixels, r.gapsClosed,
      r.smallestSide, bytes.size());
  std::string path = options.out + "/resources/ColoringPages/1024/" + page.name + ".png";
  // create_directories also returns false when the folder is already there, so the error code is
  // what tells a failure.
  std::error_code folderError;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), folderError);
  if (folderError) {
    std::fprintf(stderr, "outlineart: cannot create the folder of %s: %s\n", path.c_str(),
                 folderError.message().c_str());
    return false;
  }
  // An empty encoding counts as a failure and leaves no empty file behind.
  return !bytes.empty() && pagegen::WriteFile(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  // Taken only as the sole argument; beside other options, --help is refused by Parse like any
  // unknown one.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    // Exit code 2 is for a bad command line, including an --only name that is not listed; 1 is for
    // a page list or a page that failed.
    return 2;
  }
  std::vector<outlineart::OutlinePage> pages;
  if (!outlineart::ReadPageList(options.pages, pages)) return 1;
  // Every name is looked up before the first page is drawn, so a misspelt one stops the run with
  // nothing written.
  for (const std::string& name : options.only) {
    bool listed = false;
    for (const auto& page : pages) listed |= page.name == name;
    if (!listed) {
      std::fprintf(stderr, "outlineart: no page is named %s\n", name.c_str());
      return 2;
    }
  }
  bool ok = true;
  for (const outlineart::OutlinePage& page : pages) {
    // WritePage stands first so that it still runs after an earlier failure; with `ok` in front,
    // the first failed page would keep the later ones from being drawn.
    if (options.only.empty() || options.only.count(page.name)) ok = WritePage(options, page) && ok;
  }
  return ok ? 0 : 1;
}
