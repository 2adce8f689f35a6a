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

constexpr const char* kPaintAttributes[] = {"fill",           "stroke",      "stroke-width",
                                            "style",          "opacity",     "fill-opacity",
                                            "stroke-opacity", "paint-order", "shape-rendering"};

// The value of a presentation property as the element sees it: its style, then its attribute, then
// its ancestors', else the initial value.
std::string Property(pugi::xml_node node, std::string_view property, const char* initial) {
  for (; node && node.type() == pugi::node_element; node = node.parent()) {
    std::string_view style = node.attribute("style").as_string();
    for (size_t at = 0; at < style.size();) {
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

bool InLineGroup(pugi::xml_node node) {
  for (; node; node = node.parent()) {
    if (std::string_view(node.name()) == "g" && std::string_view(node.attribute("id").as_string()).starts_with("line"))
      return true;
  }
  return false;
}

std::string HexColour(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFF);
  return text;
}

// A source colour in one spelling, so that equal colours compare equal.
std::string NormalColour(std::string value) {
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
  if (value.size() == 4 && value[0] == '#') value = {'#', value[1], value[1], value[2], value[2], value[3], value[3]};
  if (value == "black") return "#000000";
  if (value == "white") return "#ffffff";
  return value;
}

void CloseOutline(pugi::xml_node shape) {
  std::string_view element = shape.name();
  if (element == "polyline") shape.set_name("polygon");
  if (element == "path") shape.attribute("d").set_value(CloseSubpaths(shape.attribute("d").as_string()).c_str());
}

void Restyle(pugi::xml_node shape, Paint paint, double strokeUnits, std::vector<FilledShape>* shapes) {
  std::string fill = Property(shape, "fill", "black");
  std::string stroke = Property(shape, "stroke", "none");
  bool filled = fill != "none" && fill != "transparent";
  bool stroked = stroke != "none" && stroke != "transparent";
  bool line = InLineGroup(shape);
  std::string ink = paint == Paint::Page ? "#000000" : HexColour(kCoverColour);
  std::string newFill = "none";
  if (filled && line) {
    newFill = ink;
  } else if (filled) {
    newFill = "#ffffff";
    CloseOutline(shape);
    if (shapes) {
      shapes->push_back({NormalColour(fill)});
      if (paint == Paint::ShapeIds) newFill = HexColour(static_cast<uint32_t>(shapes->size()));
    }
  }
  for (const char* name : kPaintAttributes) shape.remove_attribute(name);
  shape.append_attribute("fill") = newFill.c_str();
  // Filled shapes are outlined whether or not they had a stroke, so that each is closed.
  bool outlined = stroked || (filled && !line);
  shape.append_attribute("stroke") = outlined ? ink.c_str() : "none";
  shape.append_attribute("stroke-width") = strokeUnits;
  if (!stroked) shape.append_attribute("stroke-linejoin") = "round";
}

void RestyleTree(pugi::xml_node node, Paint paint, double strokeUnits, std::vector<FilledShape>* shapes) {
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
  if (!(in >> box.x >> box.y >> box.width >> box.height) || box.width <= 0 || box.height <= 0) {
    error = "the viewBox \"" + text + "\" is not four numbers of a positive size";
    return false;
  }
  return true;
}

struct InkBox {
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
  copy.reset(source);
  pugi::xml_node root = copy.document_element();
  RestyleTree(root, paint, strokeUnits, shapes);
  ClearGroupPaint(copy);
  root.remove_attribute("width");
  root.remove_attribute("height");
  // Shape ids must come out exact, with no edge blended into the next shape's colour.
  if (paint == Paint::ShapeIds) root.append_attribute("shape-rendering") = "crispEdges";
  std::ostringstream out;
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
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  RsvgRectangle viewport{placement.offsetX + viewBox.x * placement.scale,
                         placement.offsetY + viewBox.y * placement.scale, viewBox.width * placement.scale,
                         viewBox.height * placement.scale};
  bool ok = hasViewBox && rsvg_handle_render_document(handle, cr, &viewport, &failure);
  if (!ok)
    error = std::string("librsvg cannot render the restyled picture: ") +
            (failure ? failure->message : "it has no viewBox");
  if (failure) g_error_free(failure);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  argb.assign(static_cast<size_t>(size) * size, 0);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < size; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    std::copy(row, row + size, argb.begin() + static_cast<size_t>(y) * size);
  }
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return ok;
}

bool PaintOutlineInk(const pugi::xml_document& source, const Placement& placement, pagegen::AlphaImage& ink,
                     std::string& error) {
  std::vector<uint32_t> argb;
  if (!RenderArgb(RestyledSvg(source, Paint::Page, kStrokePixels / placement.scale), placement, 0xFFFFFFFF, argb,
                  error))
    return false;
  ink = {pagegen::kPageSize, pagegen::kPageSize, std::vector<uint8_t>(argb.size())};
  // Painted over opaque white, so darkness is ink; the picture holds greys only.
  for (size_t i = 0; i < argb.size(); ++i) {
    uint32_t r = (argb[i] >> 16) & 255, g = (argb[i] >> 8) & 255, b = argb[i] & 255;
    ink.alpha[i] = static_cast<uint8_t>(255 - (r + g + b + 1) / 3);
  }
  return true;
}

bool FitPlacement(const pugi::xml_document& source, Placement& placement, std::string& error) {
  ViewBox box;
  if (!ReadViewBox(source, box, error)) return false;
  const double room = pagegen::kPageSize - 2 * kPageMargin;
  // A first drawing with the view box fitted shows where the ink lies; strokes keep their pixel
  // width, so only the rest of the ink scales.
  Placement first;
  first.scale = room / std::max(box.width, box.height);
  first.offsetX = (pagegen::kPageSize - box.width * first.scale) / 2 - box.x * first.scale;
  first.offsetY = (pagegen::kPageSize - box.height * first.scale) / 2 - box.y * first.scale;
  pagegen::AlphaImage ink;
  if (!PaintOutlineInk(source, first, ink, error)) return false;
  InkBox drawn = BoxOf(ink);
  if (drawn.Empty()) {
    error = "the picture draws nothing";
    return false;
  }
  double inkWidth = drawn.maxX - drawn.minX + 1 - kStrokePixels,
         inkHeight = drawn.maxY - drawn.minY + 1 - kStrokePixels;
  double grow = (room - kStrokePixels) / std::max(inkWidth, inkHeight);
  double centreX = ((drawn.minX + drawn.maxX + 1) / 2.0 - first.offsetX) / first.scale;
  double centreY = ((drawn.minY + drawn.maxY + 1) / 2.0 - first.offsetY) / first.scale;
  placement.scale = first.scale * grow;
  placement.offsetX = pagegen::kPageSize / 2.0 - centreX * placement.scale;
  placement.offsetY = pagegen::kPageSize / 2.0 - centreY * placement.scale;
  return true;
}

}  // namespace outlineart
