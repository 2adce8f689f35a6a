#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace brushgen {

namespace {

// Cairo antialiases a shape that crosses the surface's edge a little differently from one inside
// it; drawing on a wider surface keeps every shape that reaches the picture whole, so that the same
// shape comes out alike in every window.
constexpr int kMargin = 64;

}  // namespace

pagegen::AlphaImage DrawAlpha(int width, int height, const std::function<void(cairo_t*)>& draw) {
  pagegen::AlphaImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width + 2 * kMargin, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "brushgen: no %dx%d drawing surface\n", width, height);
    cairo_surface_destroy(surface);
    return image;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_translate(cr, kMargin, 0);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    std::copy_n(data + static_cast<size_t>(y) * stride + kMargin, width, &image.alpha[static_cast<size_t>(y) * width]);
  }
  cairo_surface_destroy(surface);
  return image;
}

pagegen::AlphaImage SampleField(int startX, int width, int height, const std::function<double(double, double)>& coverage) {
  pagegen::AlphaImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double value = std::clamp(coverage(startX + x + 0.5, y + 0.5), 0.0, 1.0);
      image.alpha[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(std::lround(value * 255));
    }
  }
  return image;
}

}  // namespace brushgen
