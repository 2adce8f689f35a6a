// Crop, rotate and resize: resampling with alpha-weighted colours, so transparent pixels do not
// darken the edges they blend into.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/filters/FilterKernels.h"

namespace eng::filter_kernels {

namespace {

inline int Wrap(int v, int size, WrapMode mode) {
  if (mode == WrapMode::Repeat) {
    v %= size;
    return v < 0 ? v + size : v;
  }
  return std::clamp(v, 0, size - 1);
}

inline const uint8_t* PixelAt(const PixelView& in, int x, int y) {
  return in.data + (static_cast<size_t>(Wrap(y, in.height, in.wrap)) * in.width + Wrap(x, in.width, in.wrap)) * 4;
}

// Weighted sum of pixels with colours weighted by alpha; `Write` divides it back out.
struct Accumulator {
  float r = 0, g = 0, b = 0, a = 0;
  void Add(const uint8_t* p, float weight) {
    float wa = weight * p[3];
    r += p[0] * wa;
    g += p[1] * wa;
    b += p[2] * wa;
    a += wa;
  }
  void Write(uint8_t* out, float totalWeight) const {
    auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    if (a <= 0) {
      out[0] = out[1] = out[2] = out[3] = 0;
      return;
    }
    out[0] = channel(r / a);
    out[1] = channel(g / a);
    out[2] = channel(b / a);
    out[3] = channel(a / totalWeight);
  }
};

// `u`, `v` in pixel units with pixel centres at whole numbers.
void SampleBilinear(const PixelView& in, float u, float v, uint8_t* out) {
  float fu = std::floor(u), fv = std::floor(v);
  int x0 = static_cast<int>(fu), y0 = static_cast<int>(fv);
  float tx = u - fu, ty = v - fv;
  Accumulator sum;
  sum.Add(PixelAt(in, x0, y0), (1 - tx) * (1 - ty));
  sum.Add(PixelAt(in, x0 + 1, y0), tx * (1 - ty));
  sum.Add(PixelAt(in, x0, y0 + 1), (1 - tx) * ty);
  sum.Add(PixelAt(in, x0 + 1, y0 + 1), tx * ty);
  sum.Write(out, 1.0f);
}

void Sample(const PixelView& in, float u, float v, uint8_t* out) {
  if (in.filter == FilterMode::Point) {
    std::memcpy(out, PixelAt(in, static_cast<int>(std::floor(u + 0.5f)), static_cast<int>(std::floor(v + 0.5f))),
                4);
    return;
  }
  SampleBilinear(in, u, v, out);
}

bool IsWhole(float v) { return std::fabs(v - std::round(v)) < 1e-4f; }

// The source pixels and weights that make up each output pixel along one axis.
struct Taps {
  std::vector<int> start, count;
  std::vector<float> weights;  // `maxCount` per output pixel
  int maxCount = 0;
};

// Shrinking averages the source pixels each output pixel covers (by their overlap); growing
// interpolates between the two nearest; a point-filtered source takes the nearest pixel.
Taps BuildTaps(int from, int to, bool nearest) {
  Taps taps;
  const float scale = static_cast<float>(from) / static_cast<float>(to);
  const bool shrinking = scale > 1;
  taps.maxCount = nearest ? 1 : shrinking ? static_cast<int>(std::ceil(scale)) + 1 : 2;
  taps.start.resize(static_cast<size_t>(to));
  taps.count.resize(static_cast<size_t>(to));
  taps.weights.assign(static_cast<size_t>(to) * taps.maxCount, 0.0f);
  for (int o = 0; o < to; ++o) {
    float* w = &taps.weights[static_cast<size_t>(o) * taps.maxCount];
    int first = 0, count = 0;
    if (nearest) {
      first = std::min(from - 1, static_cast<int>((static_cast<float>(o) + 0.5f) * scale));
      count = 1;
      w[0] = 1;
    } else if (shrinking) {
      const float lo = static_cast<float>(o) * scale, hi = lo + scale;
      first = static_cast<int>(std::floor(lo));
      const int last = std::min(from - 1, static_cast<int>(std::ceil(hi)) - 1);
      count = last - first + 1;
      for (int i = first; i <= last; ++i)
        w[i - first] = (std::min(hi, static_cast<float>(i + 1)) - std::max(lo, static_cast<float>(i))) / scale;
    } else {
      const float centre = (static_cast<float>(o) + 0.5f) * scale - 0.5f;
      first = static_cast<int>(std::floor(centre));
      count = 2;
      w[1] = centre - static_cast<float>(first);
      w[0] = 1 - w[1];
    }
    taps.start[static_cast<size_t>(o)] = first;
    taps.count[static_cast<size_t>(o)] = count;
  }
  return taps;
}

}  // namespace

void ApplyCrop(const PixelView& in, uint8_t* out, int outWidth, int outHeight, const Crop& settings) {
  const float x0 = settings.area.x * static_cast<float>(in.width);
  const float y0 = settings.area.y * static_cast<float>(in.height);
  const float stepX = settings.area.width * static_cast<float>(in.width) / static_cast<float>(outWidth);
  const float stepY = settings.area.height * static_cast<float>(in.height) / static_cast<float>(outHeight);
  const bool pixelAligned = IsWhole(x0) && IsWhole(y0) && IsWhole(stepX) && IsWhole(stepY) &&
                            std::lround(stepX) == 1 && std::lround(stepY) == 1;
  const int left = static_cast<int>(std::lround(x0)), bottom = static_cast<int>(std::lround(y0));
  if (pixelAligned && left >= 0 && bottom >= 0 && left + outWidth <= in.width && bottom + outHeight <= in.height) {
    for (int y = 0; y < outHeight; ++y)
      std::memcpy(out + static_cast<size_t>(y) * outWidth * 4,
                  in.data + (static_cast<size_t>(bottom + y) * in.width + left) * 4, static_cast<size_t>(outWidth) * 4);
    return;
  }
  for (int y = 0; y < outHeight; ++y) {
    float v = y0 + (static_cast<float>(y) + 0.5f) * stepY - 0.5f;
    uint8_t* row = out + static_cast<size_t>(y) * outWidth * 4;
    for (int x = 0; x < outWidth; ++x) Sample(in, x0 + (static_cast<float>(x) + 0.5f) * stepX - 0.5f, v, row + 4 * x);
  }
}

void ApplyRotate(const PixelView& in, uint8_t* out, const Rotate& settings) {
  const double radians = settings.degrees * 3.14159265358979323846 / 180.0;
  const float cs = static_cast<float>(std::cos(radians)), sn = static_cast<float>(std::sin(radians));
  const float cx = static_cast<float>(in.width) / 2, cy = static_cast<float>(in.height) / 2;
  for (int y = 0; y < in.height; ++y) {
    float dy = static_cast<float>(y) + 0.5f - cy;
    uint8_t* row = out + static_cast<size_t>(y) * in.width * 4;
    for (int x = 0; x < in.width; ++x) {
      float dx = static_cast<float>(x) + 0.5f - cx;
      // Each output pixel looks back through the opposite turn.
      float u = cx + cs * dx + sn * dy - 0.5f;
      float v = cy - sn * dx + cs * dy - 0.5f;
      Sample(in, u, v, row + 4 * x);
    }
  }
}

void ApplyResize(const PixelView& picture, uint8_t* out, int outWidth, int outHeight) {
  PixelView in = picture;
  in.wrap = WrapMode::Clamp;  // the taps reach past the edges; the edges extend there
  const bool nearest = in.filter == FilterMode::Point;
  const Taps columns = BuildTaps(in.width, outWidth, nearest);
  const Taps rows = BuildTaps(in.height, outHeight, nearest);
  // Horizontal pass into alpha-weighted floats (r*a, g*a, b*a, a), then the vertical pass.
  std::vector<float> across(static_cast<size_t>(outWidth) * in.height * 4);
  for (int y = 0; y < in.height; ++y) {
    float* dst = &across[static_cast<size_t>(y) * outWidth * 4];
    for (int x = 0; x < outWidth; ++x) {
      const float* w = &columns.weights[static_cast<size_t>(x) * columns.maxCount];
      float r = 0, g = 0, b = 0, a = 0;
      for (int k = 0; k < columns.count[static_cast<size_t>(x)]; ++k) {
        const uint8_t* p = PixelAt(in, columns.start[static_cast<size_t>(x)] + k, y);
        float wa = w[k] * p[3];
        r += p[0] * wa;
        g += p[1] * wa;
        b += p[2] * wa;
        a += wa;
      }
      dst[4 * x] = r;
      dst[4 * x + 1] = g;
      dst[4 * x + 2] = b;
      dst[4 * x + 3] = a;
    }
  }
  for (int y = 0; y < outHeight; ++y) {
    const float* w = &rows.weights[static_cast<size_t>(y) * rows.maxCount];
    uint8_t* row = out + static_cast<size_t>(y) * outWidth * 4;
    for (int x = 0; x < outWidth; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int k = 0; k < rows.count[static_cast<size_t>(y)]; ++k) {
        int sy = std::clamp(rows.start[static_cast<size_t>(y)] + k, 0, in.height - 1);
        const float* p = &across[(static_cast<size_t>(sy) * outWidth + x) * 4];
        r += p[0] * w[k];
        g += p[1] * w[k];
        b += p[2] * w[k];
        a += p[3] * w[k];
      }
      auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
      uint8_t* d = row + 4 * x;
      if (a <= 0) {
        d[0] = d[1] = d[2] = d[3] = 0;
        continue;
      }
      d[0] = channel(r / a);
      d[1] = channel(g / a);
      d[2] = channel(b / a);
      d[3] = channel(a);
    }
  }
}

}  // namespace eng::filter_kernels
