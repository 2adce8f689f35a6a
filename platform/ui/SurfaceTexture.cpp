/*
 * Copies Cairo image pixels into textures and resamples part of a texture by painting it through
 * Cairo. Both routes end in TextureFromSurface, which picks the copy routine by pixel format and
 * leaves the surface to its caller.
 */
#include "platform/ui/SurfaceTexture.h"

#include <cairo.h>

#include <cstring>

#include "platform/Math.h"

namespace eng {

namespace {

// Cairo stores colour multiplied by alpha, and this divides it out again. Adding a / 2 rounds to
// nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. Zero alpha has no colour to recover and
// gives 0.
inline uint8_t Unpremultiply(uint32_t c, uint32_t a) { return static_cast<uint8_t>(a ? (c * 255 + a / 2) / a : 0); }

void CopyArgb(const uint8_t* src, int stride, Texture2D& texture) {
  int width = texture.width(), height = texture.height();
  for (int row = 0; row < height; ++row) {
    const uint8_t* in = src + static_cast<size_t>(height - 1 - row) * stride;
    uint8_t* out = texture.RawData() + static_cast<size_t>(row) * texture.RowBytes();
    for (int x = 0; x < width; ++x) {
      uint32_t p;
      // Cairo packs a pixel as one native-endian 32-bit word with alpha on top, so reading it
      // whole and shifting works on either byte order.
      std::memcpy(&p, in + 4 * x, 4);
      uint32_t a = p >> 24;
      out[4 * x + 0] = Unpremultiply((p >> 16) & 0xff, a);
      out[4 * x + 1] = Unpremultiply((p >> 8) & 0xff, a);
      out[4 * x + 2] = Unpremultiply(p & 0xff, a);
      out[4 * x + 3] = static_cast<uint8_t>(a);
    }
  }
}

void CopyAlpha(const uint8_t* src, int stride, Texture2D& texture) {
  int height = texture.height();
  // Rows are copied one by one because Cairo may pad its stride beyond the texture's row length.
  for (int row = 0; row < height; ++row)
    std::memcpy(texture.RawData() + static_cast<size_t>(row) * texture.RowBytes(),
                src + static_cast<size_t>(height - 1 - row) * stride, texture.RowBytes());
}

}  // namespace

std::shared_ptr<Texture2D> TextureFromSurface(cairo_surface_t* surface) {
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_A8) return nullptr;
  // Cairo requires pending drawing to be flushed before the pixels are read directly.
  cairo_surface_flush(surface);
  auto texture = Texture2D::Create(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                                   format == CAIRO_FORMAT_A8 ? TextureFormat::Alpha8 : TextureFormat::RGBA32);
  if (!texture) return nullptr;
  const uint8_t* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  if (format == CAIRO_FORMAT_A8) CopyAlpha(data, stride, *texture);
  else CopyArgb(data, stride, *texture);
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture2D> ResampledTexture(const Texture2D& texture, const Rect& texels, int width, int height) {
  if (texels.width <= 0 || texels.height <= 0 || width <= 0 || height <= 0) return nullptr;
  cairo_surface_t* whole = texture.Surface();
  if (!whole) return nullptr;
  // Texel rectangles count from the bottom and Cairo from the top: in a texture 100 high, y 10
  // with height 20 starts at 70.
  double top = texture.height() - (texels.y + texels.height);
  // A sub-surface, so the filter pads at the sprite's own edges rather than reading its neighbours.
  cairo_surface_t* source = cairo_surface_create_for_rectangle(whole, texels.x, top, texels.width, texels.height);
  bool alphaOnly = texture.format() == TextureFormat::Alpha8;
  cairo_surface_t* target = cairo_image_surface_create(alphaOnly ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(target);
  cairo_scale(cr, width / texels.width, height / texels.height);
  cairo_set_source_surface(cr, source, 0, 0);
  // Setting the source made a new pattern, so filter and extend can only be set on it from here
  // on.
  cairo_pattern_t* pattern = cairo_get_source(cr);
  cairo_pattern_set_filter(pattern, texture.filterMode == FilterMode::Point ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(source);
  std::shared_ptr<Texture2D> resampled = TextureFromSurface(target);
  cairo_surface_destroy(target);
  if (resampled) resampled->filterMode = texture.filterMode;
  return resampled;
}

}  // namespace eng
