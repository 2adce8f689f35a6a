/*
 * Paints text outlines by stroking the glyph paths once into an A8 coverage mask, then filling
 * through that mask with the outline colour. Draw compares the context's scale and rotation and
 * the layout pass with those the mask was built for, and has Build replace it when they differ. If
 * Build leaves no mask, Draw strokes straight onto the context. The colour is set at paint time,
 * so a new colour needs no new mask.
 */
#include "platform/text/TextOutline.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Larger masks (a long text at a deep zoom) are not worth their memory; they are stroked directly.
constexpr int64_t kMaxMaskPixels = 16'000'000;

void StrokeOutline(cairo_t* cr, PangoLayout* layout, float width) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  pango_cairo_layout_path(cr, layout);
  cairo_set_line_width(cr, 2.0 * width);  // half the stroke lies under the glyphs' fill
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

}  // namespace

TextOutline::~TextOutline() { Release(); }

void TextOutline::Release() {
  if (mask_) cairo_surface_destroy(mask_);
  mask_ = nullptr;
  key_ = {};
}

void TextOutline::Draw(cairo_t* cr, PangoLayout* layout, const Rect& ink, float width, const Color& color,
                       uint64_t layoutPass) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  Key key{m.xx, m.yx, m.xy, m.yy, layoutPass};
  if (!mask_ || !(key == key_)) Build(key, m.x0, m.y0, layout, ink, width);
  cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
  if (!mask_) {
    StrokeOutline(cr, layout, width);
    return;
  }
  cairo_save(cr);
  // The mask is in device pixels, so the matrix must not apply again. Built with the origin at 10
  // and maskX_ 7, it lands at 12 once the origin is at 15.
  cairo_identity_matrix(cr);
  // A moved layout reuses the mask; only a move by a fraction of a pixel resamples it.
  cairo_mask_surface(cr, mask_, maskX_ + (m.x0 - builtOriginX_), maskY_ + (m.y0 - builtOriginY_));
  cairo_restore(cr);
}

void TextOutline::Build(const Key& key, double originX, double originY, PangoLayout* layout, const Rect& ink,
                        float width) {
  Release();
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  for (Vec2 corner : {Vec2{ink.xMin(), ink.yMin()}, Vec2{ink.xMax(), ink.yMin()}, Vec2{ink.xMin(), ink.yMax()},
                      Vec2{ink.xMax(), ink.yMax()}}) {
    double dx = originX + key.xx * corner.x + key.xy * corner.y;
    double dy = originY + key.yx * corner.x + key.yy * corner.y;
    x0 = std::min(x0, dx), y0 = std::min(y0, dy), x1 = std::max(x1, dx), y1 = std::max(y1, dy);
  }
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  // One spare pixel on each side leaves room for antialiasing: 3.4 to 10.2 gives left 2 and w 10.
  double left = std::floor(x0) - 1, top = std::floor(y0) - 1;
  double w = std::ceil(x1) + 1 - left, h = std::ceil(y1) + 1 - top;
  if (w <= 0 || h <= 0 || w * h > static_cast<double>(kMaxMaskPixels)) return;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(w), static_cast<int>(h));
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(mask);
    return;
  }
  cairo_t* mc = cairo_create(mask);
  // Shifts device pixel (left, top) to the mask's (0, 0).
  cairo_matrix_t local{key.xx, key.yx, key.xy, key.yy, originX - left, originY - top};
  cairo_set_matrix(mc, &local);
  StrokeOutline(mc, layout, width);
  cairo_destroy(mc);
  cairo_surface_flush(mask);
  // Set only on success; the early returns leave mask_ null, which sends Draw to the direct
  // stroke.
  mask_ = mask;
  key_ = key;
  builtOriginX_ = originX;
  builtOriginY_ = originY;
  maskX_ = static_cast<int>(left);
  maskY_ = static_cast<int>(top);
}

}  // namespace eng
