// Image filters: colour overlay (optionally masked), colour replace (key colour, threshold, boost,
// intensity, mask and inversion), crop, rotate, Gaussian blur, sharpen and resize, rendered singly
// or as a chain from a source texture into a destination texture. Built on Texture2D; the work is
// plain loops over 8-bit RGBA rows (other formats are converted once on entry).
//
// The formulas (colours straight, channels 0..1):
// - ColorOverlay: rgb = color.rgb; alpha = color.a * (mask ? mask alpha : source alpha).
// - ColorReplace: with d the distance of the pixel's rgb to keyColor's rgb (0 = same, 1 = black to
//   white), selection = clamp(boost * (1 - d / threshold), 0, 1), so a larger boost widens the fully
//   selected core and sharpens the edge; weight = clamp(intensity * selection * m, 0, 1) with m the
//   mask's grey level times its alpha (1 - that when invertMask; 1 without a mask);
//   rgb = lerp(rgb, targetColor.rgb, weight); alpha is kept, so transparent pixels stay so.
// - Crop: the `area` (fractions of the source, origin bottom-left) resampled into
//   round(area size * source size) pixels.
// - Rotate: the picture turned `degrees` anticlockwise about its centre, same size; what comes from
//   outside the source follows the source's wrap mode (clamp extends the edges, repeat tiles).
// - GaussianBlur: separable, radius 3 sigma, edges clamped, alpha-weighted.
// - Sharpen: unsharp mask, rgb = rgb + amount * (rgb - blurred rgb) with a blur of `sigma`.
// - Resize: to width x height; shrinking averages the covered source pixels by area, growing
//   interpolates bilinearly; a point-filtered source takes the nearest pixel.
// Masks are sampled at the same relative position, so they may have any size.
#pragma once

#include <initializer_list>
#include <span>
#include <variant>

#include "platform/Math.h"
#include "platform/Texture.h"

namespace eng {

struct ColorOverlay {
  Color color = Color::White();
  const Texture2D* mask = nullptr;  // read while the filter runs
};

struct ColorReplace {
  Color keyColor = Color::White();
  float threshold = 0.1f;
  float boost = 1;
  Color targetColor = Color::White();
  float intensity = 1;
  const Texture2D* mask = nullptr;  // read while the filter runs
  bool invertMask = false;
};

struct Crop {
  Rect area{0, 0, 1, 1};
};

struct Rotate {
  float degrees = 0;
};

struct GaussianBlur {
  float sigma = 1;  // pixels; 0 or less copies
};

struct Sharpen {
  float amount = 1;
  float sigma = 1;
};

struct Resize {
  int width = 0;
  int height = 0;
};

using ImageFilter = std::variant<ColorOverlay, ColorReplace, Crop, Rotate, GaussianBlur, Sharpen, Resize>;

class ImageFilters {
 public:
  // Renders `source` through the filters into `destination`, which becomes RGBA32 of the chain's
  // output size (keeping its name, filter and wrap modes) and is marked changed. The destination
  // may be the source. False, with one log line and the destination unchanged, for an empty chain
  // size or one above kMaxTexturePixels.
  static bool Render(const Texture2D& source, Texture2D& destination, std::span<const ImageFilter> chain);
  static bool Render(const Texture2D& source, Texture2D& destination, std::initializer_list<ImageFilter> chain) {
    return Render(source, destination, std::span<const ImageFilter>(chain.begin(), chain.size()));
  }
  static bool Render(const Texture2D& source, Texture2D& destination, const ImageFilter& filter) {
    return Render(source, destination, std::span<const ImageFilter>(&filter, 1));
  }

  // The size a filter turns a picture of `size` into.
  static Vec2Int OutputSize(const ImageFilter& filter, Vec2Int size);
};

}  // namespace eng
