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

// What the restyled document paints: the art's lines (every stroke and the line groups' fills,
// under the filled shapes that cover them), the filled shapes' outlines alone, one colour per filled
// shape (its index + 1, in document order) with every line and outline over it in kCoverColour, or
// those colours alone; or a dot of the line's width where each stroke ends.
enum class Paint { Lines, Outlines, ShapeIds, ShapeEdges, LineEnds };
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

// The view box fitted into the page with the margin on its longer side, centred.
bool ViewBoxPlacement(const pugi::xml_document& source, Placement& placement, std::string& error);

// The placement that fits `ink`, drawn at `drawnAt`, into the page, the margin on its longer side,
// centred; false when there is no ink.
bool FitInk(const Placement& drawnAt, const pagegen::AlphaImage& ink, Placement& fitted, std::string& error);

// What the page's ink is made of, before any clean-up: the art's lines, a dot where each of its
// strokes ends, the filled shapes' outlines, and which shape each pixel shows (its index + 1 into
// `shapes`, 0 for none).
struct InkLayers {
  pagegen::AlphaImage lines, lineEnds, outlines;
  std::vector<uint32_t> shapeIds;
  std::vector<FilledShape> shapes;
};

bool PaintInkLayers(const pugi::xml_document& source, const Placement& placement, InkLayers& layers,
                    std::string& error);

}  // namespace outlineart
