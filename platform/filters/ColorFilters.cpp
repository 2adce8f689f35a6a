// Colour overlay and colour replace, and the mask planes they read.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/filters/FilterKernels.h"

namespace eng::filter_kernels {

namespace {

// x * y / 255 rounded to nearest without a division, for factors up to 255: 255 * 255 gives 255
// and 128 * 128 gives 64.
inline uint8_t MulDiv255(unsigned x, unsigned y) {
  unsigned t = x * y + 128;
  return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// The ITU-R BT.601 luma in 8-bit fixed point.
inline unsigned Grey(const uint8_t* p) { return (77u * p[0] + 150u * p[1] + 29u * p[2] + 128u) >> 8; }

// For each output index: the two source indices and the weight of the second (0..256).
struct LinearTaps {
  std::vector<int> first, second, weight;
};

LinearTaps BuildLinearTaps(int from, int to) {
  LinearTaps taps;
  taps.first.resize(static_cast<size_t>(to));
  taps.second.resize(static_cast<size_t>(to));
  taps.weight.resize(static_cast<size_t>(to));
  float scale = static_cast<float>(from) / static_cast<float>(to);
  for (int o = 0; o < to; ++o) {
    // Lines up pixel centres rather than corners. Going from 2 to 4 pixels, output 1 lands at 1.5
    // * 0.5 - 0.5 = 0.25, which is source pixels 0 and 1 with weight 64 for the second.
    float u = (static_cast<float>(o) + 0.5f) * scale - 0.5f;
    int i0 = static_cast<int>(std::floor(u));
    int w = static_cast<int>(std::lround((u - static_cast<float>(i0)) * 256.0f));
    // Beyond an edge both indices clamp to the same pixel, so the weight no longer matters there:
    // output 0 of that example has i0 = -1 and reads pixel 0 twice.
    taps.first[static_cast<size_t>(o)] = std::clamp(i0, 0, from - 1);
    taps.second[static_cast<size_t>(o)] = std::clamp(i0 + 1, 0, from - 1);
    taps.weight[static_cast<size_t>(o)] = w;
  }
  return taps;
}

}  // namespace

std::vector<uint8_t> MaskPlane(const Texture2D& mask, MaskValue value, int width, int height) {
  // `view` may point into this buffer, so it has to live as long as the view is used.
  std::vector<uint8_t> converted;
  PixelView view = ViewOf(mask, converted);
  std::vector<uint8_t> plane(static_cast<size_t>(view.width) * view.height);
  if (value == MaskValue::Alpha) {
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = view.data[4 * i + 3];
  } else {
    // Multiplying by alpha makes a transparent mask pixel count as 0, whatever colour is stored in
    // it.
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = MulDiv255(Grey(view.data + 4 * i), view.data[4 * i + 3]);
  }
  if (view.width == width && view.height == height) return plane;

  std::vector<uint8_t> out(static_cast<size_t>(width) * height);
  LinearTaps columns = BuildLinearTaps(view.width, width);
  LinearTaps rows = BuildLinearTaps(view.height, height);
  const int* first = columns.first.data();
  const int* second = columns.second.data();
  const int* weight = columns.weight.data();
  for (int y = 0; y < height; ++y) {
    const uint8_t* row0 = plane.data() + static_cast<size_t>(rows.first[static_cast<size_t>(y)]) * view.width;
    const uint8_t* row1 = plane.data() + static_cast<size_t>(rows.second[static_cast<size_t>(y)]) * view.width;
    const int wy = rows.weight[static_cast<size_t>(y)];
    uint8_t* dst = out.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const int wx = weight[x];
      const int top = row0[first[x]] * (256 - wx) + row0[second[x]] * wx;
      const int bottom = row1[first[x]] * (256 - wx) + row1[second[x]] * wx;
      // The two pairs of weights multiply to a total of 65536, so adding 32768 before the shift by
      // 16 rounds to nearest; the sums fit an int.
      dst[x] = static_cast<uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
    }
  }
  return out;
}

void ApplyColorOverlay(const PixelView& in, uint8_t* out, const ColorOverlay& settings) {
  const Color32 c = Color32::From(settings.color);
  const size_t count = static_cast<size_t>(in.width) * in.height;
  // The result depends only on one byte, so the 256 possible products are worked out once instead
  // of per pixel.
  uint8_t alphaOf[256];
  for (unsigned v = 0; v < 256; ++v) alphaOf[v] = MulDiv255(c.a, v);
  if (settings.mask) {
    // A mask takes the place of the picture's own alpha here; the two are not multiplied together.
    const std::vector<uint8_t> mask = MaskPlane(*settings.mask, MaskValue::Alpha, in.width, in.height);
    for (size_t i = 0; i < count; ++i) {
      uint8_t* p = out + 4 * i;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = alphaOf[mask[i]];
    }
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    uint8_t alpha = alphaOf[in.data[4 * i + 3]];
    uint8_t* p = out + 4 * i;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = alpha;
  }
}

void ApplyColorReplace(const PixelView& in, uint8_t* out, const ColorReplace& settings) {
  const size_t count = static_cast<size_t>(in.width) * in.height;
  std::vector<uint8_t> mask;
  if (settings.mask) mask = MaskPlane(*settings.mask, MaskValue::GreyTimesAlpha, in.width, in.height);
  // Mask levels as weights of 0..256.
  int maskWeight[256];
  // Level 255 has to map to exactly 256, so that a full mask replaces the colour completely; 0
  // stays 0 and 128 becomes 129.
  for (int v = 0; v < 256; ++v) maskWeight[v] = ((settings.invertMask ? 255 - v : v) * 256 + 127) / 255;
  const Color32 target = Color32::From(settings.targetColor);
  const float key[3] = {settings.keyColor.r, settings.keyColor.g, settings.keyColor.b};

  // Pictures often repeat one colour (a flat fill before shading), so the selection is kept.
  int lastRgb = -1;
  int selected = 0;  // intensity times selection, 256 = 1
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = in.data + 4 * i;
    // Copied out before anything is written, since `d` and `s` are the same bytes when working in
    // place.
    const int r = s[0], g = s[1], b = s[2];
    const int rgb = r << 16 | g << 8 | b;
    if (rgb != lastRgb) {
      lastRgb = rgb;
      float dr = r / 255.0f - key[0], dg = g / 255.0f - key[1], db = b / 255.0f - key[2];
      float distance = std::sqrt((dr * dr + dg * dg + db * db) / 3.0f);
      // Falls from `boost` at the key colour to 0 at the threshold, capped at 1. With threshold
      // 0.2 and boost 2, distance 0.1 is fully selected and 0.15 half selected. A threshold of 0
      // or less takes only an exact match and avoids the division.
      float selection = settings.threshold > 0
                            ? std::clamp(settings.boost * (1.0f - distance / settings.threshold), 0.0f, 1.0f)
                            : (distance == 0 ? 1.0f : 0.0f);
      selected = static_cast<int>(std::lround(std::max(0.0f, selection * settings.intensity) * 256.0f));
    }
    // The cap comes after the mask, so an intensity above 1 can make up for a partial mask: 512 at
    // mask level 128 gives 258, held to 256.
    const int w = std::min(256, mask.empty() ? selected : (selected * maskWeight[mask[i]] + 128) >> 8);
    uint8_t* d = out + 4 * i;
    // With the weight held to 0..256 the result stays between the old and the target channel; 256
    // lands exactly on the target and 0 leaves the pixel alone.
    d[0] = static_cast<uint8_t>(r + (((target.r - r) * w + 128) >> 8));
    d[1] = static_cast<uint8_t>(g + (((target.g - g) * w + 128) >> 8));
    d[2] = static_cast<uint8_t>(b + (((target.b - b) * w + 128) >> 8));
    d[3] = s[3];
  }
}

}  // namespace eng::filter_kernels
