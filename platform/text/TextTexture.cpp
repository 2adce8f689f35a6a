/*
 * Draws a text layout into a temporary Cairo image surface and converts the pixels into a texture.
 * The overload taking a string and a style fills a local TextLayout and hands it to the other one,
 * which creates the texture first, then draws, copies and calls Apply. Both return null when the
 * texture or the surface cannot be made.
 */
#include "platform/text/TextTexture.h"

#include <cairo.h>

#include <cstring>
#include <string>

#include "platform/Log.h"

namespace eng {

namespace {

// Adding a / 2 rounds to nearest: c 64 at alpha 128 gives 16384 / 128 = 128. Premultiplied c does
// not exceed a, so the result stays within 255.
inline uint8_t Unpremultiply(uint32_t c, uint32_t a) { return static_cast<uint8_t>(a ? (c * 255 + a / 2) / a : 0); }

// Premultiplied native-endian ARGB32 rows, top-down, into RGBA32 rows from the bottom.
void CopyIntoTexture(cairo_surface_t* surface, Texture2D& texture) {
  cairo_surface_flush(surface);
  const uint8_t* src = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  int width = texture.width(), height = texture.height();
  uint8_t* dst = texture.RawData();
  for (int row = 0; row < height; ++row) {
    const uint8_t* in = src + static_cast<size_t>(height - 1 - row) * stride;
    uint8_t* out = dst + static_cast<size_t>(row) * texture.RowBytes();
    for (int x = 0; x < width; ++x) {
      uint32_t p;
      // Read as one native-endian word, so the shifts below pick the same channels on either byte
      // order.
      std::memcpy(&p, in + 4 * x, 4);
      uint32_t a = p >> 24;
      out[4 * x + 0] = Unpremultiply((p >> 16) & 0xff, a);
      out[4 * x + 1] = Unpremultiply((p >> 8) & 0xff, a);
      out[4 * x + 2] = Unpremultiply(p & 0xff, a);
      out[4 * x + 3] = static_cast<uint8_t>(a);
    }
  }
}

}  // namespace

std::shared_ptr<Texture2D> RenderToTexture(TextLayout& layout, int width, int height) {
  std::shared_ptr<Texture2D> texture = Texture2D::Create(width, height, TextureFormat::RGBA32);
  if (!texture) return nullptr;
  // The caller's layout keeps this box afterwards.
  layout.SetBoxSize({static_cast<float>(width), static_cast<float>(height)});
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    Log::Warning("Text: no surface of " + std::to_string(width) + " x " + std::to_string(height) + " pixels.");
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  layout.Draw(cr, 0, 0);
  cairo_destroy(cr);
  CopyIntoTexture(surface, *texture);
  cairo_surface_destroy(surface);
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture2D> RenderToTexture(std::string_view text, const TextStyle& style, int width, int height) {
  TextLayout layout;
  layout.SetText(text);
  layout.SetStyle(style);
  return RenderToTexture(layout, width, height);
}

}  // namespace eng
