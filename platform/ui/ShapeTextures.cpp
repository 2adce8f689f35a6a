/*
 * Paints masks on Cairo A8 surfaces, blurs them on the CPU for shadows, and writes gradients
 * straight into texels. A mask request clamps its sizes, looks them up in a function-local cache
 * and paints only on a miss. The caches hold weak pointers, so a mask lives as long as a caller
 * keeps it, while the white texture stays for the whole run.
 */
#include "platform/ui/ShapeTextures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/SurfaceTexture.h"

namespace eng {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Four clockwise quarter arcs from the top right; cairo_arc itself draws the straight edge from
// the current point to the next arc's start.
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// A8 surface of `size` texels square with the rounded rectangle inset by `inset` painted white.
cairo_surface_t* PaintShape(int size, int inset, int radius) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, size, size);
  cairo_t* cr = cairo_create(surface);
  double side = size - 2.0 * inset;
  if (radius > 0) RoundedRectPath(cr, inset, inset, side, side, radius);
  else cairo_rectangle(cr, inset, inset, side, side);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

// One pass of a box blur of `radius` along rows (`step` 1) or columns (`step` stride).
void BoxBlurPass(std::vector<float>& v, int size, int radius, bool rows) {
  // The line is copied first because results overwrite texels that the sliding window still has to
  // subtract.
  std::vector<float> line(static_cast<size_t>(size));
  float norm = 1.0f / static_cast<float>(2 * radius + 1);
  for (int i = 0; i < size; ++i) {
    auto at = [&](int j) -> float& {
      return rows ? v[static_cast<size_t>(i) * size + j] : v[static_cast<size_t>(j) * size + i];
    };
    for (int j = 0; j < size; ++j) line[static_cast<size_t>(j)] = at(j);
    float sum = 0;
    for (int k = -radius; k <= radius; ++k) sum += (k >= 0 && k < size) ? line[static_cast<size_t>(k)] : 0;
    for (int j = 0; j < size; ++j) {
      at(j) = sum * norm;
      int out = j - radius, in = j + radius + 1;
      if (out >= 0) sum -= line[static_cast<size_t>(out)];
      if (in < size) sum += line[static_cast<size_t>(in)];
    }
  }
}

// Three box blurs approach a Gaussian; their combined reach is about `blur` texels.
void Blur(cairo_surface_t* surface, int blur) {
  int size = cairo_image_surface_get_width(surface);
  int stride = cairo_image_surface_get_stride(surface);
  uint8_t* data = cairo_image_surface_get_data(surface);
  std::vector<float> v(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) v[static_cast<size_t>(y) * size + x] = data[y * stride + x];
  // Each round spreads by this radius: a blur of 6 gives 2 and a total reach of 6, a blur of 8
  // gives 3 and a reach of 9.
  int radius = std::max(1, static_cast<int>(std::lround(blur / 3.0)));
  for (int pass = 0; pass < 3; ++pass) {
    BoxBlurPass(v, size, radius, true);
    BoxBlurPass(v, size, radius, false);
  }
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      data[y * stride + x] = static_cast<uint8_t>(std::clamp(std::lround(v[static_cast<size_t>(y) * size + x]), 0L, 255L));
  cairo_surface_mark_dirty(surface);
}

// Takes over the surface and releases it whether or not a texture came out, so the caller must not
// use it afterwards.
std::shared_ptr<Texture2D> TextureOf(cairo_surface_t* surface) {
  auto texture = TextureFromSurface(surface);
  cairo_surface_destroy(surface);
  return texture;
}

}  // namespace

std::shared_ptr<Texture2D> WhiteTexture() {
  static std::shared_ptr<Texture2D> white = [] {
    auto t = Texture2D::Create(256, 256);
    t->Fill({255, 255, 255, 255});
    t->filterMode = FilterMode::Point;
    t->Apply();
    return t;
  }();
  return white;
}

std::shared_ptr<Texture2D> RoundedRectMask(int radius) {
  static std::map<int, std::weak_ptr<Texture2D>> cache;
  radius = std::max(radius, 0);
  return CachedTexture(cache, radius, [radius] { return TextureOf(PaintShape(2 * radius + kShapeMiddle, 0, radius)); });
}

std::shared_ptr<Texture2D> ShadowMask(int radius, int blur) {
  static std::map<std::pair<int, int>, std::weak_ptr<Texture2D>> cache;
  radius = std::max(radius, 0);
  blur = std::max(blur, 1);
  return CachedTexture(cache, std::pair{radius, blur}, [radius, blur] {
    // Radius 10 and blur 6 give a slice of 22 and a side of 108. The shape starts at texel 6, its
    // corner ends at 16 and the blur reaches 6 further, to 22, so the middle band stays uniform.
    cairo_surface_t* surface = PaintShape(2 * ShadowSlice(radius, blur) + kShapeMiddle, blur, radius);
    Blur(surface, blur);
    return TextureOf(surface);
  });
}

std::shared_ptr<Texture2D> CornerGradientTexture(const Color& bottomLeft, const Color& topLeft, const Color& topRight,
                                                 const Color& bottomRight) {
  auto texture = Texture2D::Create(2, 2, TextureFormat::RGBA32);
  texture->SetPixel(0, 0, bottomLeft);
  texture->SetPixel(0, 1, topLeft);
  texture->SetPixel(1, 1, topRight);
  texture->SetPixel(1, 0, bottomRight);
  texture->Apply();
  return texture;
}

// With sorted stops, a segment is used only when t lies beyond its first stop, so its length is
// above zero even where positions repeat. Stops at 0, 0.5, 0.5 and 1 make a hard edge: 0.5 takes
// the second stop's colour, and anything above blends on from the third.
Color GradientColorAt(const std::vector<GradientStop>& stops, float t) {
  if (stops.empty()) return Color::Clear();
  if (t <= stops.front().position) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i) {
    const GradientStop& a = stops[i - 1];
    const GradientStop& b = stops[i];
    if (t <= b.position) return Color::Lerp(a.color, b.color, InverseLerp(a.position, b.position, t));
  }
  return stops.back().color;
}

std::shared_ptr<Texture2D> BarGradientTexture(const std::vector<GradientStop>& stops, bool vertical) {
  std::vector<GradientStop> sorted = stops;
  // Stability keeps stops at one position in the order given, which decides the sides of a hard
  // edge.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const GradientStop& a, const GradientStop& b) { return a.position < b.position; });
  auto texture = vertical ? Texture2D::Create(2, kGradientTexels) : Texture2D::Create(kGradientTexels, 2);
  for (int i = 0; i < kGradientTexels; ++i) {
    // Dividing by 255 puts the first texel at exactly 0 and the last at exactly 1; texel 51
    // samples 0.2.
    Color c = GradientColorAt(sorted, static_cast<float>(i) / (kGradientTexels - 1));
    for (int across = 0; across < 2; ++across) {
      if (vertical) texture->SetPixel(across, i, c);
      else texture->SetPixel(i, across, c);
    }
  }
  texture->Apply();
  return texture;
}

}  // namespace eng
