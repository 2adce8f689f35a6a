/*
 * Paints a row of square icons with Cairo and converts the surface to straight RGBA bytes.
 * PaintSheet moves the origin one icon to the right for each entry, and PaintIcon then layers
 * gradient, line art and emblem from back to front. The helpers work in icon coordinates from 0 to
 * kIconSize and share the Cairo context. Each has to leave the current path empty, because the
 * next one adds its shape to whatever path it finds.
 */
#include "IconPainter.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "catalogue/mandalagen/MandalaPainter.h"
#include "catalogue/mandalagen/MandalaPlan.h"
#include "catalogue/mandalagen/PageCatalogue.h"

namespace iconsheet {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCornerRadius = 56;
constexpr double kArtSize = 212;

// Splits 0xRRGGBB into Cairo's 0..1 channels: 0xF2A541 gives 242/255, 165/255 and 65/255.
void SetRgb(cairo_t* cr, uint32_t rgb, double alpha = 1) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

void RoundedSquare(cairo_t* cr, double x, double y, double size, double radius) {
  // Without a new sub-path the first arc would be joined by a line to any current point. The arcs
  // run clockwise from the top right, and Cairo draws the straight sides itself by joining each
  // arc to the one before.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + size - radius, y + radius, radius, -kPi / 2, 0);
  cairo_arc(cr, x + size - radius, y + size - radius, radius, 0, kPi / 2);
  cairo_arc(cr, x + radius, y + size - radius, radius, kPi / 2, kPi);
  cairo_arc(cr, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void Background(cairo_t* cr, const IconSpec& icon) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, kIconSize);
  auto stop = [gradient](double at, uint32_t rgb) {
    cairo_pattern_add_color_stop_rgb(gradient, at, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                     (rgb & 0xFF) / 255.0);
  };
  stop(0, icon.top);
  stop(1, icon.bottom);
  RoundedSquare(cr, 0, 0, kIconSize, kCornerRadius);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  // The context holds its own reference to the gradient once it is the source, so ours can be
  // dropped here.
  cairo_pattern_destroy(gradient);
}

// The page's line art as a white mask over the middle of the icon.
void LineArt(cairo_t* cr, const IconSpec& icon, double alpha) {
  const pagegen::PageEntry* page = pagegen::FindPage(icon.page);
  if (!page) {
    std::fprintf(stderr, "iconsheet: no page named %s\n", icon.page.c_str());
    return;
  }
  pagegen::AlphaImage art = pagegen::PaintMandala(pagegen::PlanPage(*page, 0));
  // Cairo wants A8 rows padded to its own stride, while the art's rows are packed. A width of 510,
  // say, needs a stride of 512, so the rows are copied one at a time.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, art.width);
  std::vector<unsigned char> rows(static_cast<size_t>(stride) * art.height);
  for (int y = 0; y < art.height; ++y)
    std::memcpy(&rows[static_cast<size_t>(y) * stride], &art.alpha[static_cast<size_t>(y) * art.width], art.width);
  // The surface borrows the memory of rows and does not copy it, so rows must outlive the mask and
  // must not be resized while it exists.
  cairo_surface_t* mask = cairo_image_surface_create_for_data(rows.data(), CAIRO_FORMAT_A8, art.width, art.height, stride);
  // One factor, taken from the width, serves both axes, so the art fills its box only if it is
  // square. The box starts at (256 - 212) / 2 = 22 from the icon's left and top.
  const double scale = kArtSize / art.width;
  cairo_save(cr);
  cairo_translate(cr, (kIconSize - kArtSize) / 2, (kIconSize - kArtSize) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_mask_surface(cr, mask, 0, 0);
  cairo_restore(cr);
  cairo_surface_destroy(mask);
}

void CentreDisc(cairo_t* cr, const IconSpec& icon) {
  cairo_arc(cr, kIconSize / 2.0, kIconSize / 2.0, 30, 0, 2 * kPi);
  SetRgb(cr, icon.accent);
  // The fill keeps the path so that the stroke can use it again. The stroke straddles the edge at
  // radius 30, giving a white ring from 27 to 33.
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

// One edge of a puzzle piece from the current point, `length` long along (dx, dy), with a knob
// bulging to the edge's left (out) or right (in).
void PieceEdge(cairo_t* cr, double dx, double dy, double length, bool out) {
  double x, y;
  cairo_get_current_point(cr, &x, &y);
  // The normal is the direction of travel turned a quarter. With y pointing down, an edge going
  // right (1, 0) gets (0, -1), up the screen, when out is true and (0, 1) when it is false.
  const double nx = out ? dy : -dy, ny = out ? -dx : dx;
  auto at = [&](double along, double across, double& px, double& py) {
    px = x + dx * along * length + nx * across * length;
    py = y + dy * along * length + ny * across * length;
  };
  double ax, ay, bx, by, cx, cy;
  at(0.38, 0, ax, ay);
  cairo_line_to(cr, ax, ay);
  // The control points lie wider apart (0.30 to 0.70) than the neck (0.38 to 0.62), so the knob
  // swells beyond its neck. The curve reaches three quarters of their height, 0.165 of the length,
  // or about 18 pixels on a side of 112.
  at(0.30, 0.22, ax, ay);
  at(0.70, 0.22, bx, by);
  at(0.62, 0, cx, cy);
  cairo_curve_to(cr, ax, ay, bx, by, cx, cy);
  at(1, 0, ax, ay);
  cairo_line_to(cr, ax, ay);
}

void PuzzlePiece(cairo_t* cr, const IconSpec& icon) {
  const double side = 112, left = (kIconSize - side) / 2, top = (kIconSize - side) / 2 + 8;
  cairo_move_to(cr, left, top);
  // The edges run clockwise, each starting where the last one ended, so left of travel is outside
  // the piece. The top and right edges therefore carry knobs, and the bottom and left edges have
  // sockets cut into the body.
  PieceEdge(cr, 1, 0, side, true);
  PieceEdge(cr, 0, 1, side, true);
  PieceEdge(cr, -1, 0, side, false);
  PieceEdge(cr, 0, -1, side, false);
  cairo_close_path(cr);
  SetRgb(cr, icon.accent);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 8);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void PaintIcon(cairo_t* cr, const IconSpec& icon) {
  Background(cr, icon);
  if (icon.emblem == Emblem::Mandala) {
    LineArt(cr, icon, 0.95);
    CentreDisc(cr, icon);
  } else {
    LineArt(cr, icon, 0.35);
    PuzzlePiece(cr, icon);
  }
}

}  // namespace

const std::vector<IconSpec>& Icons() {
  static const std::vector<IconSpec> icons = {
      {"com.jigmora.animals", "mandala_simple_07", 0x2E9C8F, 0x1B645D, 0xF2A541, Emblem::Mandala},
      {"com.jigmora.jigsaw", "mandala_medium_03", 0xF08A5D, 0xB83A2E, 0x4A7BD0, Emblem::PuzzlePiece},
  };
  return icons;
}

std::vector<uint8_t> PaintSheet(const std::vector<IconSpec>& icons) {
  const int width = kIconSize * static_cast<int>(icons.size());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, kIconSize);
  cairo_t* cr = cairo_create(surface);
  for (size_t i = 0; i < icons.size(); ++i) {
    // Saving and restoring around each icon undoes its translation, so the offsets do not add up,
    // and keeps line widths and sources from leaking into the next icon.
    cairo_save(cr);
    cairo_translate(cr, static_cast<double>(i) * kIconSize, 0);
    PaintIcon(cr, icons[i]);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);

  // Cairo keeps premultiplied native-endian words; the encoder wants straight RGBA bytes.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * kIconSize * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t pixel;
      // Reading the pixel as a whole native word puts alpha in the top byte on either byte order,
      // so the shifts below hold everywhere.
      std::memcpy(&pixel, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
      const uint32_t a = pixel >> 24;
      uint8_t* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      for (int c = 0; c < 3; ++c) {
        const uint32_t premultiplied = (pixel >> (16 - 8 * c)) & 0xFF;
        // Divides alpha back out, with a / 2 added to round to nearest: a premultiplied 64 at
        // alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 is handled apart to avoid dividing by
        // zero.
        out[c] = a == 0 ? 0 : static_cast<uint8_t>((premultiplied * 255 + a / 2) / a);
      }
      out[3] = static_cast<uint8_t>(a);
    }
  }
  cairo_surface_destroy(surface);
  return rgba;
}

}  // namespace iconsheet
