/*
 * Rewrites the paint of an SVG document and renders it with librsvg and cairo into a square page.
 * The same source is restyled once per layer, and the layers line up because they share one
 * placement and one stroke width. Filled shapes are numbered in the order the tree is walked, and
 * that number, painted as a colour, is read back from the pixels as the shape's id.
 * ViewBoxPlacement gives a placement to draw at before any ink is known; FitInk needs ink already
 * drawn and returns a placement for drawing it again.
 */
#include "OutlinePainter.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "SubpathClosing.h"
#include "SvgSource.h"

namespace outlineart {

namespace {

// Removed from shapes and groups before new paint is set. The style goes whole, since its
// declarations would outrank the attributes written later.
constexpr const char* kPaintAttributes[] = {"fill",           "stroke",      "stroke-width",
                                            "style",          "opacity",     "fill-opacity",
                                            "stroke-opacity", "paint-order", "shape-rendering"};

// The value of a presentation property as the element sees it: its style, then its attribute, then
// its ancestors', else the initial value.
std::string Property(pugi::xml_node node, std::string_view property, const char* initial) {
  for (; node && node.type() == pugi::node_element; node = node.parent()) {
    std::string_view style = node.attribute("style").as_string();
    for (size_t at = 0; at < style.size();) {
      // The last declaration may lack its semicolon; find then gives npos, which min turns into
      // the end of the text.
      size_t end = std::min(style.find(';', at), style.size());
      std::string_view declaration = style.substr(at, end - at);
      size_t colon = declaration.find(':');
      if (colon != std::string_view::npos) {
        auto trim = [](std::string_view s) {
          size_t a = s.find_first_not_of(" \t\n"), b = s.find_last_not_of(" \t\n");
          return a == std::string_view::npos ? std::string_view() : s.substr(a, b - a + 1);
        };
        if (trim(declaration.substr(0, colon)) == property) return std::string(trim(declaration.substr(colon + 1)));
      }
      at = end + 1;
    }
    pugi::xml_attribute attribute = node.attribute(std::string(property).c_str());
    if (attribute) return attribute.as_string();
  }
  return initial;
}

// The id is matched by its beginning, in lower case and on any enclosing group: "line" and
// "lines-2" count, "outline" does not.
bool InLineGroup(pugi::xml_node node) {
  for (; node; node = node.parent()) {
    if (std::string_view(node.name()) == "g" && std::string_view(node.attribute("id").as_string()).starts_with("line"))
      return true;
  }
  return false;
}

std::string HexColour(uint32_t rgb) {
  char text[8];
  // Eight characters hold the hash, six digits and the terminator, and the mask keeps the number
  // to six digits. Id 1 becomes #000001.
  std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFF);
  return text;
}

// A source colour in one spelling, so that equal colours compare equal.
std::string NormalColour(std::string value) {
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
  // The short form doubles its digits, so #f80 becomes #ff8800. Spellings not handled here pass
  // through in lower case.
  if (value.size() == 4 && value[0] == '#') value = {'#', value[1], value[1], value[2], value[2], value[3], value[3]};
  if (value == "black") return "#000000";
  if (value == "white") return "#ffffff";
  return value;
}

void CloseOutline(pugi::xml_node shape) {
  std::string_view element = shape.name();
  // A polygon reads the same points attribute but draws the closing edge as well.
  if (element == "polyline") shape.set_name("polygon");
  if (element == "path") shape.attribute("d").set_value(CloseSubpaths(shape.attribute("d").as_string()).c_str());
}

// Where the shape's strokes end, in its own coordinates: none for closed shapes.
std::vector<PathPoint> StrokeEnds(pugi::xml_node shape) {
  std::string_view element = shape.name();
  if (element == "path") return OpenSubpathEnds(shape.attribute("d").as_string());
  if (element == "line") {
    return {{shape.attribute("x1").as_double(), shape.attribute("y1").as_double()},
            {shape.attribute("x2").as_double(), shape.attribute("y2").as_double()}};
  }
  if (element != "polyline") return {};
  std::string points = shape.attribute("points").as_string();
  // Numbers may be parted by commas or blanks. "0,0 5,0 5,5" reads as six values, whose first and
  // last pairs are the ends; fewer than two points have none.
  std::replace(points.begin(), points.end(), ',', ' ');
  std::istringstream in(points);
  std::vector<double> values;
  for (double v; in >> v;) values.push_back(v);
  if (values.size() < 4) return {};
  return {{values[0], values[1]}, {values[values.size() - 2], values[values.size() - 1]}};
}

// A dot of the stroke's width at each end of the shape's strokes, in place of the shape.
void MarkStrokeEnds(pugi::xml_node shape, bool stroked, double strokeUnits) {
  std::string dots;
  for (const PathPoint& p : stroked ? StrokeEnds(shape) : std::vector<PathPoint>{}) {
    std::ostringstream dot;
    // A segment of no length with a round cap draws a disc as wide as the stroke. Without that cap
    // nothing would show.
    dot << "M" << p.x << " " << p.y << "L" << p.x << " " << p.y;
    dots += dot.str();
  }
  for (const char* name : kPaintAttributes) shape.remove_attribute(name);
  // Must follow StrokeEnds, which reads d. The old attributes have to go because append_attribute
  // adds a second one of the same name rather than replacing it.
  for (const char* name : {"d", "stroke-linecap", "stroke-linejoin"}) shape.remove_attribute(name);
  shape.set_name("path");
  // A shape without open ends or without a stroke gets an empty path, which draws nothing.
  shape.append_attribute("d") = dots.c_str();
  shape.append_attribute("fill") = "none";
  shape.append_attribute("stroke") = "#000000";
  shape.append_attribute("stroke-width") = strokeUnits;
  shape.append_attribute("stroke-linecap") = "round";
}

// Reads what the shape inherits before it removes anything, then picks the new fill and stroke for
// the layer asked for.
void Restyle(pugi::xml_node shape, Paint paint, double strokeUnits, std::vector<FilledShape>& shapes) {
  std::string fill = Property(shape, "fill", "black");
  std::string stroke = Property(shape, "stroke", "none");
  bool filled = fill != "none" && fill != "transparent";
  bool stroked = stroke != "none" && stroke != "transparent";
  // Returns before a shape is recorded, so this layer yields no list of filled shapes.
  if (paint == Paint::LineEnds) return MarkStrokeEnds(shape, stroked, strokeUnits);
  bool line = InLineGroup(shape);
  // ShapeIds draws both kinds of ink, while ShapeEdges draws neither and leaves the bare fills.
  bool drawLines = paint == Paint::Lines || paint == Paint::ShapeIds;
  bool drawOutlines = paint == Paint::Outlines || paint == Paint::ShapeIds;
  std::string ink = paint == Paint::ShapeIds ? HexColour(kCoverColour) : "#000000";
  std::string newFill = "none";
  // Filled shapes are outlined whether or not they had a stroke, so that each is closed.
  bool outlined = stroked && drawLines;
  if (filled && line) {
    if (drawLines) newFill = ink;
  } else if (filled) {
    CloseOutline(shape);
    // Recorded before its colour is chosen, so that the size is already index + 1: the first shape
    // gets 1, and 0 stays free for none.
    shapes.push_back({NormalColour(fill)});
    bool ids = paint == Paint::ShapeIds || paint == Paint::ShapeEdges;
    // White in the other layers rather than no fill, so that a shape still hides the ink beneath
    // it.
    newFill = ids ? HexColour(static_cast<uint32_t>(shapes.size())) : "#ffffff";
    outlined |= drawOutlines;
  }
  for (const char* name : kPaintAttributes) shape.remove_attribute(name);
  shape.append_attribute("fill") = newFill.c_str();
  shape.append_attribute("stroke") = outlined ? ink.c_str() : "none";
  shape.append_attribute("stroke-width") = strokeUnits;
  if (!stroked) shape.append_attribute("stroke-linejoin") = "round";
}

// The order of this walk fixes the shapes' ids, so it has to be the same for each layer. Elements
// inside a shape are not entered.
void RestyleTree(pugi::xml_node node, Paint paint, double strokeUnits, std::vector<FilledShape>& shapes) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (IsShape(child.name())) {
      Restyle(child, paint, strokeUnits, shapes);
    } else {
      RestyleTree(child, paint, strokeUnits, shapes);
    }
  }
}

// Clears the paint of groups only after their shapes have read what they inherit.
void ClearGroupPaint(pugi::xml_node node) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element || IsShape(child.name())) continue;
    // A group's opacity left in place would blend the colours that carry the ids.
    for (const char* name : kPaintAttributes) child.remove_attribute(name);
    ClearGroupPaint(child);
  }
}

struct ViewBox {
  double x = 0, y = 0, width = 0, height = 0;
};

bool ReadViewBox(const pugi::xml_document& source, ViewBox& box, std::string& error) {
  std::string text = source.document_element().attribute("viewBox").as_string();
  std::replace(text.begin(), text.end(), ',', ' ');
  std::istringstream in(text);
  // A missing attribute reads as empty text and fails here too. The size must be positive because
  // the placement divides by the longer side.
  if (!(in >> box.x >> box.y >> box.width >> box.height) || box.width <= 0 || box.height <= 0) {
    error = "the viewBox \"" + text + "\" is not four numbers of a positive size";
    return false;
  }
  return true;
}

struct InkBox {
  // Starts inside out, so that the first ink pixel sets all four bounds and a box without ink
  // stays recognisable. The maxima are inclusive.
  int minX = pagegen::kPageSize, minY = pagegen::kPageSize, maxX = -1, maxY = -1;
  bool Empty() const { return maxX < minX; }
};

InkBox BoxOf(const pagegen::AlphaImage& ink) {
  InkBox box;
  for (int y = 0; y < ink.height; ++y) {
    for (int x = 0; x < ink.width; ++x) {
      if (ink.alpha[static_cast<size_t>(y) * ink.width + x] == 0) continue;
      box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
      box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
    }
  }
  return box;
}

}  // namespace

std::string RestyledSvg(const pugi::xml_document& source, Paint paint, double strokeUnits,
                        std::vector<FilledShape>* shapes) {
  pugi::xml_document copy;
  // A deep copy, as restyling destroys the paint that the next layer must read from the source.
  copy.reset(source);
  pugi::xml_node root = copy.document_element();
  std::vector<FilledShape> found;
  RestyleTree(root, paint, strokeUnits, found);
  if (shapes) *shapes = std::move(found);
  // Starts at the document, not at root, so that the root element's paint goes as well. It must
  // come before crispEdges is set below, since shape-rendering is among the attributes it removes.
  ClearGroupPaint(copy);
  root.remove_attribute("width");
  root.remove_attribute("height");
  // Shape ids must come out exact, with no edge blended into the next shape's colour.
  if (paint == Paint::ShapeIds || paint == Paint::ShapeEdges) root.append_attribute("shape-rendering") = "crispEdges";
  std::ostringstream out;
  // Raw output adds no indentation or line breaks to the text.
  copy.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

bool RenderArgb(const std::string& svg, const Placement& placement, uint32_t background, std::vector<uint32_t>& argb,
                std::string& error) {
  GError* failure = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &failure);
  if (!handle) {
    error = std::string("librsvg cannot read the restyled picture: ") + (failure ? failure->message : "unknown error");
    if (failure) g_error_free(failure);
    return false;
  }
  gboolean hasViewBox = FALSE;
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
  const int size = pagegen::kPageSize;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, ((background >> 16) & 255) / 255.0, ((background >> 8) & 255) / 255.0,
                        (background & 255) / 255.0, ((background >> 24) & 255) / 255.0);
  // SOURCE replaces the pixels together with their alpha, so a background of 0 leaves the page
  // transparent; OVER then lays the picture on top.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // The page rectangle of the view box. With x = 10, scale 2 and offset 5 it starts at 25. Both
  // sides share one scale, so the proportions hold and librsvg has no slack to centre.
  RsvgRectangle viewport{placement.offsetX + viewBox.x * placement.scale,
                         placement.offsetY + viewBox.y * placement.scale, viewBox.width * placement.scale,
                         viewBox.height * placement.scale};
  // Without a view box the render is skipped and failure stays null, which selects the other
  // message below.
  bool ok = hasViewBox && rsvg_handle_render_document(handle, cr, &viewport, &failure);
  if (!ok)
    error = std::string("librsvg cannot render the restyled picture: ") +
            (failure ? failure->message : "it has no viewBox");
  if (failure) g_error_free(failure);
  cairo_destroy(cr);
  // Cairo may hold back drawing, so it is flushed before the pixels are read directly.
  cairo_surface_flush(surface);
  // Filled even when rendering failed, so callers must go by the result and not by the size of
  // argb.
  argb.assign(static_cast<size_t>(size) * size, 0);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < size; ++y) {
    // The stride is in bytes and may exceed the row's width. The data belongs to the surface,
    // which is therefore destroyed after the copy.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    std::copy(row, row + size, argb.begin() + static_cast<size_t>(y) * size);
  }
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return ok;
}

bool PaintInkLayers(const pugi::xml_document& source, const Placement& placement, InkLayers& layers,
                    std::string& error) {
  // Dividing by the scale keeps strokes 10 pixels wide on the page: at scale 2 they are 5 units.
  const double strokeUnits = kStrokePixels / placement.scale;
  std::vector<uint32_t> lines, ends, outlines;
  // Stops at the first layer that fails. The ids are drawn on a transparent page instead of a
  // white one, so that alpha tells a shape from nothing, and the list of shapes comes from the
  // very restyling that numbered them.
  if (!RenderArgb(RestyledSvg(source, Paint::Lines, strokeUnits), placement, 0xFFFFFFFF, lines, error) ||
      !RenderArgb(RestyledSvg(source, Paint::LineEnds, strokeUnits), placement, 0xFFFFFFFF, ends, error) ||
      !RenderArgb(RestyledSvg(source, Paint::Outlines, strokeUnits), placement, 0xFFFFFFFF, outlines, error) ||
      !RenderArgb(RestyledSvg(source, Paint::ShapeEdges, strokeUnits, &layers.shapes), placement, 0, layers.shapeIds,
                  error))
    return false;
  // Painted over opaque white, so darkness is ink; the pictures hold greys only.
  auto darkness = [](const std::vector<uint32_t>& argb) {
    pagegen::AlphaImage alpha{pagegen::kPageSize, pagegen::kPageSize, std::vector<uint8_t>(argb.size())};
    for (size_t i = 0; i < argb.size(); ++i) {
      uint32_t r = (argb[i] >> 16) & 255, g = (argb[i] >> 8) & 255, b = argb[i] & 255;
      // The added 1 rounds the mean to the nearest whole number. A grey of 100 gives 301 / 3 =
      // 100, hence alpha 155.
      alpha.alpha[i] = static_cast<uint8_t>(255 - (r + g + b + 1) / 3);
    }
    return alpha;
  };
  layers.lines = darkness(lines);
  layers.lineEnds = darkness(ends);
  layers.outlines = darkness(outlines);
  // Crisp edges leave each pixel one shape's id, or nothing.
  for (uint32_t& pixel : layers.shapeIds) pixel = (pixel >> 24) == 255 ? pixel & 0xFFFFFF : 0;
  return true;
}

bool ViewBoxPlacement(const pugi::xml_document& source, Placement& placement, std::string& error) {
  ViewBox box;
  if (!ReadViewBox(source, box, error)) return false;
  placement.scale = (pagegen::kPageSize - 2 * kPageMargin) / std::max(box.width, box.height);
  // Taking off box.x * scale puts the box's own corner, not the document's origin, at the centred
  // place. On a page of 1000, a box 436 wide and 218 high gets scale 2; with x = 10 the offset is
  // 64 - 20 = 44, and unit 10 lands on 64.
  placement.offsetX = (pagegen::kPageSize - box.width * placement.scale) / 2 - box.x * placement.scale;
  placement.offsetY = (pagegen::kPageSize - box.height * placement.scale) / 2 - box.y * placement.scale;
  return true;
}

// Measures the inked pixels, takes their centre back into document units and solves the placement
// rule for a larger or smaller scale. On failure fitted is left as it was.
bool FitInk(const Placement& drawnAt, const pagegen::AlphaImage& ink, Placement& fitted, std::string& error) {
  InkBox drawn = BoxOf(ink);
  if (drawn.Empty()) {
    error = "the picture draws nothing";
    return false;
  }
  const double room = pagegen::kPageSize - 2 * kPageMargin;
  // Strokes keep their pixel width, so only the rest of the ink scales.
  double inkWidth = drawn.maxX - drawn.minX + 1 - kStrokePixels,
         inkHeight = drawn.maxY - drawn.minY + 1 - kStrokePixels;
  // Pixels 100 to 309 are 210 wide, of which 200 scale. On a page of 1000 the room is 872, so the
  // ink grows by 862 / 200 = 4.31 and the stroke fills the remaining 10.
  double grow = (room - kStrokePixels) / std::max(inkWidth, inkHeight);
  // The 1 accounts for the inclusive maximum: pixels 100 to 309 centre on 205, which at offset 5
  // and scale 2 is unit 100.
  double centreX = ((drawn.minX + drawn.maxX + 1) / 2.0 - drawnAt.offsetX) / drawnAt.scale;
  double centreY = ((drawn.minY + drawn.maxY + 1) / 2.0 - drawnAt.offsetY) / drawnAt.scale;
  Placement result;
  result.scale = drawnAt.scale * grow;
  result.offsetX = pagegen::kPageSize / 2.0 - centreX * result.scale;
  result.offsetY = pagegen::kPageSize / 2.0 - centreY * result.scale;
  // Assigned last, so that fitted may be the same object as drawnAt.
  fitted = result;
  return true;
}

}  // namespace outlineart
