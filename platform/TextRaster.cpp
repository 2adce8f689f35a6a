/*
 * Lays out plain text with Pango, draws it with Cairo and copies the result into a texture. A
 * PlainLayout cleans the string, sets the font and works out the pixel size when constructed;
 * Measure stops there, while Render also creates a texture and a surface of that size. Cairo's
 * rows are premultiplied and top-down, so the copy step divides the alpha out and reverses the row
 * order before Apply publishes the pixels.
 */
#include "platform/TextRaster.h"

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Pango's objects for one string, freed together.
class PlainLayout {
 public:
  PlainLayout(std::string_view utf8, const TextRasterStyle& style) {
    std::string text(utf8);
    std::erase(text, '\0');  // Pango stops at a NUL; drop it rather than lose the rest
    // Returns a new, NUL-terminated string, which is why the layout can take length -1 below and
    // why it needs g_free.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    // The default font map belongs to Pango and is not released here; the new context is owned by
    // this object.
    context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    layout_ = pango_layout_new(context_);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, style.family.c_str());
    // An absolute size is in device units, not points, so the font map's resolution does not scale
    // it. Sizes below 1 pixel are raised to 1.
    pango_font_description_set_absolute_size(font, std::max(1.0f, style.pixelSize) * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout_, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout_, valid, -1);
    g_free(valid);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout_, &ink, &logical);
    // The box is the union of both extents, as glyphs can reach outside the logical box. Ink from
    // -2 to 48 with a logical span of 0 to 45 gives x0 = -2 and a width of 50.
    int x0 = std::min(ink.x, logical.x), y0 = std::min(ink.y, logical.y);
    int x1 = std::max(ink.x + ink.width, logical.x + logical.width);
    int y1 = std::max(ink.y + ink.height, logical.y + logical.height);
    // Pango gives even an empty layout the height of a line, so an empty string is set to zero
    // size explicitly.
    bool empty = text.empty();
    origin_ = {x0, y0};
    size_ = empty ? Vec2Int{} : Vec2Int{x1 - x0, y1 - y0};
  }
  ~PlainLayout() {
    g_object_unref(layout_);
    g_object_unref(context_);
  }
  PlainLayout(const PlainLayout&) = delete;
  PlainLayout& operator=(const PlainLayout&) = delete;

  Vec2Int size() const { return size_; }

  // Draws into a premultiplied ARGB32 surface of size().
  void Draw(cairo_surface_t* surface, const Color& color) const {
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    // Shifts the text so that the box's top-left corner lands on the surface's (0, 0): an origin
    // of -2 starts drawing at x = 2.
    cairo_move_to(cr, -origin_.x, -origin_.y);
    pango_cairo_update_context(cr, context_);
    pango_cairo_show_layout(cr, layout_);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }

 private:
  PangoContext* context_;
  PangoLayout* layout_;
  Vec2Int origin_;
  Vec2Int size_;
};

// Needs a nonzero alpha. Half of alpha is added to round to nearest: channel 64 at alpha 128 gives
// 16384 / 128 = 128.
uint8_t Unpremultiply(uint32_t channel, uint32_t alpha) {
  return static_cast<uint8_t>(std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

// Premultiplied ARGB32 rows top-down into straight RGBA32 rows from the bottom.
void CopyInto(cairo_surface_t* surface, Texture2D& texture) {
  const uint8_t* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  int width = texture.width(), height = texture.height();
  uint8_t* out = texture.RawData();
  for (int row = 0; row < height; ++row) {
    // Cairo stores ARGB32 as whole 32-bit words in native byte order, so channels are taken by
    // shifts and not by byte position.
    const auto* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(row) * stride);
    uint8_t* dst = out + static_cast<size_t>(height - 1 - row) * texture.RowBytes();
    for (int x = 0; x < width; ++x) {
      uint32_t p = src[x];
      uint32_t a = p >> 24;
      uint8_t* d = dst + 4 * x;
      d[3] = static_cast<uint8_t>(a);
      if (a == 0) {
        d[0] = d[1] = d[2] = 0;
        continue;
      }
      d[0] = Unpremultiply((p >> 16) & 0xFF, a);
      d[1] = Unpremultiply((p >> 8) & 0xFF, a);
      d[2] = Unpremultiply(p & 0xFF, a);
    }
  }
}

}  // namespace

std::shared_ptr<Texture2D> TextRaster::Render(std::string_view utf8, const TextRasterStyle& style) {
  PlainLayout layout(utf8, style);
  Vec2Int size = layout.size();
  if (size.x <= 0 || size.y <= 0) return nullptr;
  std::shared_ptr<Texture2D> texture = Texture2D::Create(size.x, size.y, TextureFormat::RGBA32);
  if (!texture) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
  // Cairo reports failure through an error surface, not a null pointer, and that surface is
  // destroyed too.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  layout.Draw(surface, style.color);
  CopyInto(surface, *texture);
  cairo_surface_destroy(surface);
  texture->name = "text";
  // Writing through RawData leaves the version as it was; Apply moves it on so a cached surface is
  // rebuilt.
  texture->Apply();
  return texture;
}

Vec2Int TextRaster::Measure(std::string_view utf8, const TextRasterStyle& style) {
  return PlainLayout(utf8, style).size();
}

}  // namespace eng
