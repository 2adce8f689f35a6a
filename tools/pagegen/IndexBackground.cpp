#include "IndexBackground.h"

#include <cairo.h>

#include <cstddef>

#include "catalogue/mandalagen/Geometry.h"

namespace pagegen {

namespace {

struct Rgb {
  double r, g, b;
};

constexpr Rgb FromHex(uint32_t hex) {
  return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
}

constexpr uint32_t kTopColour = 0xFFFCF8;
constexpr uint32_t kTintColour = 0xF5DCC6;  // a warm sand for the filled petals
// Faint enough that text on the picture's bare parts and the tiles' soft shadows stay clear.
constexpr double kLineAlpha = 0.09;
constexpr double kTintAlpha = 0.30;
constexpr double kLineWidth = 3;

// A ring of petals between two fractions of the rosette's radius; `width` is the share of its
// cell a petal fills at its widest, `phase` the share of a cell its axes are turned by.
struct PetalRing {
  double inner, outer;
  int count;
  double phase;
  Profile profile;
  double width;
  bool tinted;
};

const PetalRing kPetalRings[] = {
    {0.07, 0.17, 8, 0.5, Profile::Round, 0.9, false},   // the small flower round the middle
    {0.19, 0.42, 12, 0, Profile::Pointed, 0.9, true},   // the tinted star
    {0.44, 0.57, 24, 0.5, Profile::Round, 0.9, false},  // the scalloped band
    {0.70, 1.00, 16, 0, Profile::Pointed, 0.86, true},  // the large outer petals
    {0.75, 0.92, 16, 0, Profile::Pointed, 0.4, false},  // a vein inside each of them
};
const double kOutlineCircles[] = {0.07, 0.19, 0.44, 0.68, 0.70};
struct DotRing {
  double at, size;
  int count;
};
constexpr DotRing kDots{0.625, 0.012, 36};

struct Rosette {
  Point centre;
  double radius;
  double turn;  // radians
};
// Centres near the corners, so that most of each rosette lies off the picture and its middle
// stays clear for the tiles.
const Rosette kRosettes[] = {
    {{1310, 320}, 760, 0.12},
    {{120, 2320}, 880, 0.30},
};

void SetColour(cairo_t* cr, uint32_t hex) {
  Rgb c = FromHex(hex);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void AddPetals(cairo_t* cr, const PetalRing& ring, double radius) {
  double step = kTau / ring.count;
  LobeShape lobe{ring.inner * radius, ring.outer * radius, ring.width * step / 2, ProfileCurve(ring.profile, 0.3)};
  for (int k = 0; k < ring.count; ++k) AddLobe(cr, (k + ring.phase) * step, lobe);
}

// Drawn opaque into a group and laid on at one alpha, so that crossing lines do not darken.
void PaintFaint(cairo_t* cr, uint32_t hex, double alpha, void (*draw)(cairo_t*, double), double radius) {
  cairo_push_group(cr);
  SetColour(cr, hex);
  draw(cr, radius);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void DrawTint(cairo_t* cr, double radius) {
  for (const PetalRing& ring : kPetalRings) {
    if (ring.tinted) AddPetals(cr, ring, radius);
  }
  cairo_fill(cr);
}

void DrawLines(cairo_t* cr, double radius) {
  cairo_set_line_width(cr, kLineWidth);
  for (const PetalRing& ring : kPetalRings) AddPetals(cr, ring, radius);
  for (double at : kOutlineCircles) AddCircle(cr, {0, 0}, at * radius);
  cairo_stroke(cr);
  for (int k = 0; k < kDots.count; ++k)
    AddCircle(cr, Polar(kDots.at * radius, (k + 0.5) * kTau / kDots.count), kDots.size * radius);
  cairo_fill(cr);
}

void DrawRosette(cairo_t* cr, const Rosette& rosette) {
  cairo_save(cr);
  cairo_translate(cr, rosette.centre.x, rosette.centre.y);
  cairo_rotate(cr, rosette.turn);
  PaintFaint(cr, kTintColour, kTintAlpha, DrawTint, rosette.radius);
  PaintFaint(cr, kAccentColour, kLineAlpha, DrawLines, rosette.radius);
  cairo_restore(cr);
}

void PaintGradient(cairo_t* cr) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, kBackgroundHeight);
  Rgb top = FromHex(kTopColour), bottom = FromHex(kBackgroundColour);
  cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, gradient);
  cairo_paint(cr);
  cairo_pattern_destroy(gradient);
}

}  // namespace

RgbImage PaintIndexBackground() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kBackgroundWidth, kBackgroundHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  PaintGradient(cr);
  for (const Rosette& rosette : kRosettes) DrawRosette(cr, rosette);
  cairo_destroy(cr);
  cairo_surface_flush(surface);

  RgbImage image{kBackgroundWidth, kBackgroundHeight,
                 std::vector<uint8_t>(size_t{3} * kBackgroundWidth * kBackgroundHeight)};
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  uint8_t* out = image.rgb.data();
  for (int y = 0; y < kBackgroundHeight; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < kBackgroundWidth; ++x) {
      // Cairo keeps a pixel as one native-endian word 0x00RRGGBB.
      *out++ = static_cast<uint8_t>(row[x] >> 16);
      *out++ = static_cast<uint8_t>(row[x] >> 8);
      *out++ = static_cast<uint8_t>(row[x]);
    }
  }
  cairo_surface_destroy(surface);
  return image;
}

}  // namespace pagegen
