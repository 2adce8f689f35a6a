/*
 * Draws into a caller's pixel buffer in two ways: through a Cairo context, and through a blitter
 * that writes the same memory directly. cairo() builds its context on first use and on later calls
 * marks the surface dirty; the two draw methods flush it before they blit, so neither side works
 * on stale pixels. The matrix is read when a call is made, so SetMatrix() must come before cairo()
 * or DrawTexture(). The buffer must outlive this object, whose destructor still flushes Cairo's
 * drawing into it.
 */
#include "platform/RenderContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Blit.h"

namespace eng {

RenderContext::RenderContext(uint8_t* pixels, int width, int height, int stride, RectInt clip)
    : pixels_(pixels),
      width_(width),
      height_(height),
      stride_(stride),
      clip_(RectInt::Intersect(clip, {0, 0, width, height})) {}

RenderContext::~RenderContext() { EndCairo(); }

cairo_t* RenderContext::cairo() {
  if (!cairo_) {
    cairoSurface_ = cairo_image_surface_create_for_data(pixels_, CAIRO_FORMAT_ARGB32, width_, height_, stride_);
    cairo_ = cairo_create(cairoSurface_);
    // Clipped while the matrix is still the identity, so the rectangle is in target pixels; Cairo
    // keeps the clip in device space, and later matrices don't move it.
    cairo_rectangle(cairo_, clip_.x, clip_.y, clip_.width, clip_.height);
    cairo_clip(cairo_);
  } else {
    cairo_surface_mark_dirty(cairoSurface_);  // the blitters may have written since
  }
  cairo_matrix_t m;
  cairo_matrix_init(&m, matrix_.a, matrix_.b, matrix_.c, matrix_.d, matrix_.tx, matrix_.ty);
  cairo_set_matrix(cairo_, &m);
  return cairo_;
}

void RenderContext::EndCairo() {
  if (!cairo_) return;
  cairo_destroy(cairo_);
  cairo_surface_flush(cairoSurface_);
  cairo_surface_destroy(cairoSurface_);
  cairo_ = nullptr;
  cairoSurface_ = nullptr;
}

void RenderContext::DrawTexture(const Texture2D& texture, Rect texels, Rect local, const Color& tint, bool flipX,
                                bool flipY) {
  // Also keeps the divisions for sx and sy below from dividing by zero.
  if (texels.width <= 0 || texels.height <= 0) return;
  cairo_surface_t* surface = texture.Surface();
  if (!surface) return;
  if (cairoSurface_) cairo_surface_flush(cairoSurface_);
  render::Quad q;
  q.image = {cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
             cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
             texture.format() == TextureFormat::Alpha8};
  // Surface rows run top-down while texels count from the bottom.
  float top = static_cast<float>(texture.height()) - (texels.y + texels.height);
  // Grown outward to whole texels: x 2.5 with width 3 spans 2.5 to 5.5, giving column 2 and a
  // width of 4.
  q.source = {static_cast<int>(std::floor(texels.x)), static_cast<int>(std::floor(top)),
              static_cast<int>(std::ceil(texels.x + texels.width)) - static_cast<int>(std::floor(texels.x)),
              static_cast<int>(std::ceil(top + texels.height)) - static_cast<int>(std::floor(top))};
  double sx = local.width / texels.width, sy = local.height / texels.height;
  // Maps whole-image coordinates, not source-relative ones, to y-up local space. With top 40, 16
  // texels high, and local y 10, height 32, unflipped: sy is 2 and ty is 42 + 80 = 122, so row 40
  // lands at 42 and row 56 at 10.
  Affine2D toLocal{flipX ? -sx : sx, 0, 0, flipY ? sy : -sy, 0, 0};
  toLocal.tx = flipX ? local.xMax() + sx * texels.x : local.x - sx * texels.x;
  toLocal.ty = flipY ? local.y - sy * top : local.yMax() + sy * top;
  q.imageToTarget = matrix_ * toLocal;
  q.filter = texture.filterMode;
  q.wrap = texture.wrapMode;
  q.tint = tint == Color::White() ? 0xFFFFFFFFu : render::PremultipliedArgb(tint);
  RectInt clip = clip_;
  bool fractional = texels.x != std::floor(texels.x) || texels.y != std::floor(texels.y) ||
                    texels.width != std::floor(texels.width) || texels.height != std::floor(texels.height);
  if (fractional) {
    // The source is whole texels, so texel centres mapped onto `local` (a gradient's ends) would
    // spill half a texel's size past it: keep the drawing inside `local`'s box.
    Vec2 corners[4] = {matrix_.Apply({local.x, local.y}), matrix_.Apply({local.xMax(), local.y}),
                       matrix_.Apply({local.x, local.yMax()}), matrix_.Apply({local.xMax(), local.yMax()})};
    // The box around all four mapped corners, since a rotation or mirroring can put any of them
    // outermost.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& p : corners) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    int left = static_cast<int>(std::lround(x0)), bottom = static_cast<int>(std::lround(y0));
    clip = RectInt::Intersect(clip, {left, bottom, static_cast<int>(std::lround(x1)) - left,
                                     static_cast<int>(std::lround(y1)) - bottom});
  }
  render::DrawQuad({pixels_, width_, height_, stride_}, clip, q);
}

// matrix_ plays no part here: `pictureToTarget` already ends in target pixels.
void RenderContext::DrawPicture(const uint8_t* pixels, int width, int height, int stride,
                                const Affine2D& pictureToTarget, FilterMode filter) {
  if (cairoSurface_) cairo_surface_flush(cairoSurface_);
  render::Quad q;
  q.image = {pixels, width, height, stride, false};
  q.source = {0, 0, width, height};
  q.imageToTarget = pictureToTarget;
  q.filter = filter;
  render::DrawQuad({pixels_, width_, height_, stride_}, clip_, q);
}

}  // namespace eng
