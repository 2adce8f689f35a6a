// Draws an outline picture as a page: every filled shape outside the "line" groups white with a
// black outline, every stroke and the line groups' fills black, all strokes one width, the ink
// fitted into the page with a margin. Rendered from memory with no base location, so nothing
// outside the document can be loaded.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "catalogue/mandalagen/AlphaImage.h"

namespace outlineart {

constexpr int kPageMargin = 64;
constexpr double kStrokePixels = 10;

// Page pixel = offset + document unit * scale.
struct Placement {
  double scale = 1, offsetX = 0, offsetY = 0;
};

// What the restyled document paints: the page's black and white, or one colour per filled shape
// (its index + 1, in document order) with every line over it in kCoverColour.
enum class Paint { Page, ShapeIds };
constexpr uint32_t kCoverColour = 0xFFFFFF;

struct FilledShape {
  std::string colour;  // its fill in the source, as #rrggbb
};

// The restyled document's text; `shapes` receives the filled shapes outside the line groups.
std::string RestyledSvg(const pugi::xml_document& source, Paint paint, double strokeUnits,
                        std::vector<FilledShape>* shapes = nullptr);

// Renders SVG text into a kPageSize square of premultiplied ARGB, over `background`. False, with
// the reason in `error`, when librsvg refuses the text.
bool RenderArgb(const std::string& svg, const Placement& placement, uint32_t background, std::vector<uint32_t>& argb,
                std::string& error);

// The placement that fits the page's ink into the page, the margin on its longer side, centred.
bool FitPlacement(const pugi::xml_document& source, Placement& placement, std::string& error);

// The page's ink as alpha (black on transparent), before any clean-up.
bool PaintOutlineInk(const pugi::xml_document& source, const Placement& placement, pagegen::AlphaImage& ink,
                     std::string& error);

}  // namespace outlineart
