/*
 * Keeps a rendered picture in a Cairo image surface and copies it back out as un-premultiplied
 * pixels. Pixel access goes around Cairo, so the readers flush the surface first, and Clear() also
 * marks it dirty after writing. Callers count rows from the bottom while the surface stores them
 * from the top, hence the flip from height_ - 1 in the readers.
 */
#include "platform/RenderTexture.h"

#include <cairo.h>

#include "platform/Log.h"
#include "platform/render/Blit.h"

namespace eng {

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
  // The product is taken in 64 bits: 70000 x 70000 is 4.9 billion, too large for a 32-bit int.
  if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > kMaxTexturePixels) {
    Log::Warning("RenderTexture: refused a target of " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels.");
    return nullptr;
  }
  return std::make_shared<RenderTexture>(width, height);
}

// The clamp to 1 covers direct construction, which goes past Create()'s size check.
RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)) {}

RenderTexture::~RenderTexture() { cairo_surface_destroy(surface_); }

// Clips against this picture, shifts, then clips against the destination. From a 100-wide target,
// source x 90 with width 20 shrinks to 10; with dx 5, ox is -85 and columns 5 to 14 are written.
// Apply() is left to the caller, as in ToTexture().
void RenderTexture::ReadPixels(Texture2D& destination, RectInt source, int dx, int dy) const {
  int ox = dx - source.x, oy = dy - source.y;  // from our pixels to the destination's
  RectInt src = RectInt::Intersect(source, {0, 0, width_, height_});
  RectInt dst = RectInt::Intersect({src.x + ox, src.y + oy, src.width, src.height},
                                   {0, 0, destination.width(), destination.height()});
  if (dst.Empty()) return;
  cairo_surface_flush(surface_);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  for (int y = dst.y; y < dst.yMax(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(height_ - 1 - (y - oy)) * stride);
    for (int x = dst.x; x < dst.xMax(); ++x) destination.SetPixel32(x, y, render::Unpremultiply(row[x - ox]));
  }
}

std::shared_ptr<Texture2D> RenderTexture::ToTexture(TextureFormat format) const {
  auto texture = Texture2D::Create(width_, height_, format);
  if (!texture) return nullptr;
  ReadPixels(*texture, {0, 0, width_, height_}, 0, 0);
  texture->Apply();
  return texture;
}

Color32 RenderTexture::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  cairo_surface_flush(surface_);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  return render::Unpremultiply(reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(height_ - 1 - y) * stride)[x]);
}

void RenderTexture::Clear(const Color& color) {
  cairo_surface_flush(surface_);
  render::Picture p{cairo_image_surface_get_data(surface_), width_, height_, cairo_image_surface_get_stride(surface_)};
  render::FillRect(p, p.bounds(), render::PremultipliedArgb(color));
  cairo_surface_mark_dirty(surface_);
}

}  // namespace eng
