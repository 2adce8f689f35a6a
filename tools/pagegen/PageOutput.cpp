/*
 * Turns plans, masks, the background picture and the page table into bytes in memory, then sends
 * each through one helper that makes the folder and writes the file. A page is painted, cleaned
 * and reduced to the line-art levels before it is encoded, so the pixels that are summarised and
 * the pixels that are saved agree. The writers share no state and can run in any order; each
 * reports its own success to the caller.
 */
#include "PageOutput.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "GradientMasks.h"
#include "IndexBackground.h"
#include "catalogue/mandalagen/MandalaPainter.h"
#include "catalogue/mandalagen/PngFile.h"
#include "TableSource.h"

namespace pagegen {

namespace {

bool MakeFolderFor(const std::string& path) {
  std::error_code error;
  // The error code decides the result, because create_directories returns false for a folder that
  // already exists, which is no failure here.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  if (error) std::fprintf(stderr, "pagegen: cannot create the folder of %s: %s\n", path.c_str(), error.message().c_str());
  return !error;
}

// Empty bytes count as a failed encoding: neither the folder nor the file is touched then, and a
// file already at the path stays as it was.
bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  return !bytes.empty() && MakeFolderFor(path) && WriteFile(path, bytes);
}

}  // namespace

// The cleanup works on the painted alphas before they are rounded. The rounding then keeps each
// pixel on its own side of kFillableAlpha, so it does not open or shut a region after the summary
// was taken.
RenderedPage RenderPage(const MandalaPlan& plan) {
  RenderedPage page{PaintMandala(plan), {}};
  page.regions = CloseSmallRegions(page.image);
  QuantiseToLineArtLevels(page.image);
  return page;
}

std::string PagePath(const std::string& out, const std::string& name) {
  return out + "/resources/ColoringPages/1024/" + name + ".png";
}

std::string MaskPath(const std::string& out, const std::string& name) {
  return out + "/resources/GradientMasks/" + name + ".png";
}

std::string BackgroundPath(const std::string& out) {
  return out + "/resources/Images/GUI/background-wide-clean-large.png";
}

std::string TablePath(const std::string& out) { return out + "/chrome/ColoringPageTable.cpp"; }

bool WritePage(const std::string& out, const MandalaPlan& plan) {
  RenderedPage page = RenderPage(plan);
  // A count of zero regions is treated as failure, and the page is dropped before anything is
  // encoded or written.
  if (page.regions.regions == 0) {
    std::fprintf(stderr, "pagegen: the regions of %s did not settle\n", plan.name.c_str());
    return false;
  }
  std::vector<uint8_t> bytes = EncodeLineArtPng(page.image);
  std::printf("%-20s folds %2d  rings %2zu  regions %4d  closed %3d (%5d px, largest %4d)  gaps %3d  smallest %3d px  %6zu bytes  %s\n",
              plan.name.c_str(), plan.folds, plan.rings.size(), page.regions.regions, page.regions.closed,
              page.regions.closedPixels, page.regions.largestClosed, page.regions.gapsClosed, page.regions.smallestSide,
              bytes.size(), plan.Signature().c_str());
  return Write(PagePath(out, plan.name), bytes);
}

bool WriteMasks(const std::string& out) {
  bool ok = true;
  // Write stands before `&& ok`, so one failed mask does not keep the later ones from being
  // written.
  for (const GradientMask& mask : GradientMasks()) ok = Write(MaskPath(out, mask.name), EncodeGreyPng(mask.grey, kMaskSize, kMaskSize)) && ok;
  return ok;
}

bool WriteBackground(const std::string& out) {
  RgbImage image = PaintIndexBackground();
  std::vector<uint8_t> bytes = EncodePalettePng(image.rgb, image.width, image.height);
  std::printf("%-20s %dx%d  %6zu bytes\n", "background", image.width, image.height, bytes.size());
  return Write(BackgroundPath(out), bytes);
}

bool WriteTable(const std::string& out) {
  std::vector<outlineart::OutlinePage> outlinePages;
  if (!outlineart::ReadPageList(outlineart::DefaultPageListPath(), outlinePages)) return false;
  std::string text = ColoringPageTableSource(outlinePages);
  return Write(TablePath(out), std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace pagegen
