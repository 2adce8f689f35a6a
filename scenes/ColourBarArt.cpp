#include "scenes/ColourBarArt.h"

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <numbers>

#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/ui/SurfaceTexture.h"
#include "scenes/Style.h"

namespace {

constexpr eng::Color kWood = style::Rgb(0xF3D9B1);
constexpr eng::Color kWoodGrain = style::Rgb(0xD9B88A);
constexpr double kHighlightAlpha = 0.28;
constexpr double kShadeAlpha = 0.14;
constexpr double kOutlineAlpha = 0.22;

std::shared_ptr<eng::Sprite> Draw(const ColourBarArt::PencilSize& size, const std::function<void(cairo_t*)>& paint) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.widthPx, size.heightPx);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
  paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::shared_ptr<eng::Texture2D> texture = eng::TextureFromSurface(surface);
  cairo_surface_destroy(surface);
  return texture ? eng::Sprite::Create(std::move(texture)) : nullptr;
}

void Source(cairo_t* cr, const eng::Color& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The whole pencil, tip up (Cairo's y runs down): the cone and the body with rounded lower corners.
void SilhouettePath(cairo_t* cr, const ColourBarArt::PencilSize& s, double inset) {
  double w = s.widthPx, h = s.heightPx, cone = s.coneHeightPx;
  double radius = w * 0.2;
  cairo_new_path(cr);
  cairo_move_to(cr, w / 2, inset);
  cairo_line_to(cr, w - inset, cone);
  cairo_line_to(cr, w - inset, h - radius);
  cairo_arc(cr, w - radius, h - radius, radius - inset, 0, std::numbers::pi / 2);
  cairo_arc(cr, radius, h - radius, radius - inset, std::numbers::pi / 2, std::numbers::pi);
  cairo_line_to(cr, inset, cone);
  cairo_close_path(cr);
}

// The x of the cone's edge at height y, on the left (side -1) or right (side 1).
double ConeEdge(const ColourBarArt::PencilSize& s, double y, int side) {
  double half = s.widthPx / 2.0 * std::clamp(y / s.coneHeightPx, 0.0, 1.0);
  return s.widthPx / 2.0 + side * half;
}

// The sharpened wood between the lead and the paint, whose edge is scalloped where the paint was cut.
void WoodPath(cairo_t* cr, const ColourBarArt::PencilSize& s) {
  double w = s.widthPx, tip = s.tipHeightPx, cone = s.coneHeightPx;
  double scallop = (cone - tip) * 0.28;
  cairo_new_path(cr);
  cairo_move_to(cr, ConeEdge(s, tip, -1), tip);
  cairo_line_to(cr, ConeEdge(s, tip, 1), tip);
  cairo_line_to(cr, w, cone);
  for (int i = 3; i > 0; --i) {
    double x0 = w * i / 3.0, x1 = w * (i - 1) / 3.0;
    cairo_curve_to(cr, x0 - w / 12, cone - scallop, x1 + w / 12, cone - scallop, x1, cone);
  }
  cairo_close_path(cr);
}

}  // namespace

std::shared_ptr<eng::Sprite> ColourBarArt::PencilBody(const PencilSize& size) {
  return Draw(size, [&](cairo_t* cr) {
    SilhouettePath(cr, size, 0);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  });
}

std::shared_ptr<eng::Sprite> ColourBarArt::PencilOverlay(const PencilSize& size) {
  return Draw(size, [&](cairo_t* cr) {
    double w = size.widthPx, h = size.heightPx, cone = size.coneHeightPx;
    SilhouettePath(cr, size, 0);
    cairo_clip(cr);

    cairo_rectangle(cr, w * 0.14, cone, w * 0.16, h - cone);
    cairo_set_source_rgba(cr, 1, 1, 1, kHighlightAlpha);
    cairo_fill(cr);
    cairo_rectangle(cr, w * 0.68, cone, w * 0.32, h - cone);
    cairo_set_source_rgba(cr, 0, 0, 0, kShadeAlpha);
    cairo_fill(cr);

    WoodPath(cr, size);
    Source(cr, kWood, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, kShadeAlpha);
    cairo_set_line_width(cr, std::max(1.0, w / 40));
    cairo_stroke(cr);
    cairo_move_to(cr, w / 2, size.tipHeightPx);
    cairo_line_to(cr, w / 2, cone - (cone - size.tipHeightPx) * 0.3);
    Source(cr, kWoodGrain, 1);
    cairo_set_line_width(cr, std::max(1.0, w / 24));
    cairo_stroke(cr);

    cairo_reset_clip(cr);
    double line = std::max(1.0, w / 32);
    SilhouettePath(cr, size, line / 2);
    Source(cr, style::TEXT_PRIMARY, kOutlineAlpha);
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  });
}
