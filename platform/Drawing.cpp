/*
 * Passes path, colour and clip calls on to one Cairo context that draws into an image surface. The
 * context keeps its state between calls, so a colour or line width must be set before the fill or
 * stroke that uses it.
 */
#include "platform/Drawing.h"

#include <cairo.h>

#include "platform/ui/SurfaceTexture.h"

namespace eng {

Drawing::Drawing(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr_(cairo_create(surface_)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Drawing::~Drawing() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Drawing::NewPath() { cairo_new_path(cr_); }
void Drawing::MoveTo(double x, double y) { cairo_move_to(cr_, x, y); }
void Drawing::LineTo(double x, double y) { cairo_line_to(cr_, x, y); }
void Drawing::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  cairo_curve_to(cr_, x1, y1, x2, y2, x3, y3);
}
// If the path already has a current point, Cairo joins it to the start of the arc with a line;
// NewPath beforehand gives a lone arc.
void Drawing::Arc(double centerX, double centerY, double radius, double from, double to) {
  cairo_arc(cr_, centerX, centerY, radius, from, to);
}
void Drawing::Rectangle(double x, double y, double width, double height) { cairo_rectangle(cr_, x, y, width, height); }
void Drawing::ClosePath() { cairo_close_path(cr_); }

void Drawing::SetColor(const Color& color, double alpha) {
  cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a * alpha);
}
void Drawing::SetLineWidth(double width) { cairo_set_line_width(cr_, width); }
void Drawing::SetRoundJoins() { cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND); }

void Drawing::Fill() { cairo_fill(cr_); }
void Drawing::FillPreserve() { cairo_fill_preserve(cr_); }
void Drawing::Stroke() { cairo_stroke(cr_); }
// Cairo intersects this with the clip in force, so repeated clips only narrow the area until
// ResetClip.
void Drawing::Clip() { cairo_clip(cr_); }
void Drawing::ResetClip() { cairo_reset_clip(cr_); }

std::shared_ptr<Texture2D> Drawing::ToTexture() {
  cairo_surface_flush(surface_);
  return TextureFromSurface(surface_);
}

}  // namespace eng
