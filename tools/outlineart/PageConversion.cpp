#include "PageConversion.h"

#include <algorithm>

#include "LineCleanup.h"
#include "OutlineMerge.h"
#include "ShapeMap.h"
#include "catalogue/mandalagen/PngFile.h"

namespace outlineart {

namespace {

// How far inside a shape's visible part its pixels must be kept from the outside and from other
// colours; the same margin the pages are checked with.
constexpr double kShapeInside = 12;
// Rounds of shapes given back their whole outline before every shape is.
constexpr int kKeepRounds = 8;

// Fillable regions (4-connected), one label per pixel, -1 on line.
std::vector<int> Regions(const pagegen::AlphaImage& image) {
  const int w = image.width, h = image.height;
  std::vector<int> label(image.alpha.size(), -1);
  std::vector<size_t> stack;
  int next = 0;
  for (size_t start = 0; start < label.size(); ++start) {
    if (label[start] >= 0 || image.alpha[start] > pagegen::kFillableAlpha) continue;
    label[start] = next;
    stack.push_back(start);
    while (!stack.empty()) {
      size_t at = stack.back();
      stack.pop_back();
      int x = static_cast<int>(at % w), y = static_cast<int>(at / w);
      const size_t around[4] = {at - 1, at + 1, at - w, at + w};
      const bool inside[4] = {x > 0, x + 1 < w, y > 0, y + 1 < h};
      for (int n = 0; n < 4; ++n) {
        if (!inside[n] || label[around[n]] >= 0 || image.alpha[around[n]] > pagegen::kFillableAlpha) continue;
        label[around[n]] = next;
        stack.push_back(around[n]);
      }
    }
    ++next;
  }
  return label;
}

// Marks, by shape index, the shapes whose inside reaches the outer region or shares a region with a
// shape of another colour; returns how many it marks.
int MarkLeakingShapes(const pagegen::AlphaImage& image, const ShapeMap& inside, std::vector<char>& leaking) {
  std::vector<int> label = Regions(image);
  const int outer = label.empty() ? -1 : label.front();
  std::vector<int> firstShape;
  std::vector<char> mixed;
  for (size_t i = 0; i < label.size(); ++i) {
    int shape = inside.shape[i], region = label[i];
    if (shape < 0 || region < 0) continue;
    if (region >= static_cast<int>(firstShape.size())) firstShape.resize(region + 1, -1), mixed.resize(region + 1, 0);
    if (firstShape[region] < 0) firstShape[region] = shape;
    mixed[region] |= region == outer || inside.shapes[shape].colour != inside.shapes[firstShape[region]].colour;
  }
  int marked = 0;
  for (size_t i = 0; i < label.size(); ++i) {
    int shape = inside.shape[i], region = label[i];
    if (shape < 0 || region < 0 || !mixed[region] || leaking[shape]) continue;
    leaking[shape] = 1, ++marked;
  }
  return marked;
}

void CleanUp(ConvertedPage& page) {
  page.fused = FuseNarrowGaps(page.image);
  page.thickened = ThickenThinLines(page.image);
  page.regions = pagegen::CloseSmallRegions(page.image);
}

// The page at `placement`: the lines with the outlines they leave room for, cleaned up and closed.
// A shape whose inside would leak keeps its whole outline, until none does.
bool Draw(const pugi::xml_document& source, const Placement& placement, ConvertedPage& page, std::string& error) {
  InkLayers layers;
  ShapeMap visible;
  if (!PaintInkLayers(source, placement, layers, error) || !VisibleShapes(source, placement, visible, error))
    return false;
  ShapeMap inside = Eroded(visible, kShapeInside);
  std::vector<char> whole(layers.shapes.size(), 0);
  page.placement = placement;
  for (int round = 0;; ++round) {
    if (round == kKeepRounds) std::fill(whole.begin(), whole.end(), 1);
    pagegen::AlphaImage outlines = layers.outlines;
    page.dropped = DropOutlinesBesideLines(layers.lines, layers.lineEnds, layers.shapeIds, whole, outlines);
    page.image = layers.lines;
    for (size_t i = 0; i < page.image.alpha.size(); ++i)
      page.image.alpha[i] = std::max(page.image.alpha[i], outlines.alpha[i]);
    CleanUp(page);
    if (round == kKeepRounds || MarkLeakingShapes(page.image, inside, whole) == 0) break;
  }
  page.wholeOutlines = static_cast<int>(std::count(whole.begin(), whole.end(), 1));
  return true;
}

}  // namespace

bool ConvertOutlinePicture(const pugi::xml_document& source, ConvertedPage& page, std::string& error) {
  // The outlines kept depend on the scale, so the ink is fitted from a first drawing with the view
  // box fitted, then again from one at about the final scale.
  Placement placement;
  InkLayers layers;
  if (!ViewBoxPlacement(source, placement, error) || !PaintInkLayers(source, placement, layers, error)) return false;
  pagegen::AlphaImage ink = layers.lines;
  DropOutlinesBesideLines(layers.lines, layers.lineEnds, layers.shapeIds, {}, layers.outlines);
  for (size_t i = 0; i < ink.alpha.size(); ++i) ink.alpha[i] = std::max(ink.alpha[i], layers.outlines.alpha[i]);
  if (!FitInk(placement, ink, placement, error) || !Draw(source, placement, page, error) ||
      !FitInk(placement, page.image, placement, error) || !Draw(source, placement, page, error))
    return false;
  if (page.regions.regions == 0) {
    error = "its regions did not settle";
    return false;
  }
  pagegen::QuantiseToLineArtLevels(page.image);
  return true;
}

}  // namespace outlineart
