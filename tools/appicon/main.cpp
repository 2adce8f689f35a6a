// appicon OUT_DIR: draws the application icon, a mandala of the generator's simple family in white
// lines on the theme's accent colour inside a rounded square, as icon.svg and as icon-N.png for
// the launcher sizes. Each size is drawn from the vectors, so small icons stay crisp.
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/mandalagen/Geometry.h"
#include "catalogue/mandalagen/MandalaPlan.h"
#include "catalogue/mandalagen/Motifs.h"
#include "catalogue/mandalagen/PngFile.h"

namespace {

using namespace pagegen;

constexpr double kCanvas = 512;        // the icon's design grid, in units
constexpr double kTileInset = 24;      // from each edge to the rounded square
constexpr double kTileCorner = 96;     // the rounded square's corner radius
constexpr double kMandalaRadius = 200; // the mandala's frame circle
constexpr double kLineUnits = 7.5;     // every line, whatever the page's own widths
constexpr int kRingsShown = 3;         // the inner rings: more would blur at 48 pixels
constexpr const char* kPage = "mandala_simple_04";
constexpr int kPngSizes[] = {48, 64, 128, 256, 512};
// The theme's accent (scenes/Style.h, which tools may not include) and a lighter rim.
constexpr double kAccent[3] = {0x21 / 255.0, 0x78 / 255.0, 0x6F / 255.0};
constexpr double kAccentLight[3] = {0x2E / 255.0, 0x96 / 255.0, 0x8B / 255.0};

void AddRoundedSquare(cairo_t* cr, double x, double y, double side, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + side - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + side - r, y + side - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + side - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void DrawTile(cairo_t* cr) {
  double side = kCanvas - 2 * kTileInset;
  AddRoundedSquare(cr, kTileInset, kTileInset, side, kTileCorner);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, kTileInset, 0, kTileInset + side);
  cairo_pattern_add_color_stop_rgb(shade, 0, kAccentLight[0], kAccentLight[1], kAccentLight[2]);
  cairo_pattern_add_color_stop_rgb(shade, 1, kAccent[0], kAccent[1], kAccent[2]);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
}

// The plan's centre disc and inner rings, scaled so the last ring shown meets kMandalaRadius.
void DrawMandala(cairo_t* cr, const MandalaPlan& plan) {
  int rings = std::min<int>(kRingsShown, static_cast<int>(plan.rings.size()));
  double scale = kMandalaRadius / plan.rings[rings - 1].band.outer;
  cairo_save(cr);
  cairo_translate(cr, kCanvas / 2, kCanvas / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, kLineUnits / scale);
  for (int i = 0; i < rings; ++i) {
    const RingPlan& ring = plan.rings[i];
    if (ring.variant < 0) continue;
    cairo_save(cr);
    ClipToAnnulus(cr, ring.band.inner, ring.band.outer);
    DrawMotif(cr, ring.motif, ring.variant, ring.shape, ring.band);
    cairo_restore(cr);
  }
  AddCircle(cr, {0, 0}, plan.discRadius);
  for (int i = 0; i < rings; ++i) AddCircle(cr, {0, 0}, plan.rings[i].band.outer);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawIcon(cairo_t* cr, const MandalaPlan& plan) {
  DrawTile(cr);
  DrawMandala(cr, plan);
}

cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::vector<uint8_t> Svg(const MandalaPlan& plan) {
  std::string text;
  cairo_surface_t* surface = cairo_svg_surface_create_for_stream(AppendTo, &text, kCanvas, kCanvas);
  cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(surface);
  DrawIcon(cr, plan);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return {text.begin(), text.end()};
}

// Cairo's premultiplied native-endian ARGB words become straight RGBA bytes.
std::vector<uint8_t> Png(const MandalaPlan& plan, int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size / kCanvas, size / kCanvas);
  DrawIcon(cr, plan);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint32_t word;
      std::memcpy(&word, data + y * stride + x * 4, 4);
      uint8_t a = word >> 24;
      uint8_t* out = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      for (int c = 0; c < 3; ++c) {
        uint32_t premultiplied = (word >> (16 - 8 * c)) & 0xFF;
        out[c] = a ? static_cast<uint8_t>((premultiplied * 255 + a / 2) / a) : 0;
      }
      out[3] = a;
    }
  }
  cairo_surface_destroy(surface);
  return EncodeRgbaPng(rgba, size, size);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: appicon OUT_DIR\n");
    return 2;
  }
  const PageEntry* page = FindPage(kPage);
  if (!page) {
    std::fprintf(stderr, "appicon: the generator has no page %s\n", kPage);
    return 1;
  }
  MandalaPlan plan = PlanPage(*page, 0);
  std::string out = argv[1];
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "appicon: cannot make %s: %s\n", out.c_str(), error.message().c_str());
    return 1;
  }
  if (!WriteFile(out + "/icon.svg", Svg(plan))) return 1;
  for (int size : kPngSizes)
    if (!WriteFile(out + "/icon-" + std::to_string(size) + ".png", Png(plan, size))) return 1;
  return 0;
}
