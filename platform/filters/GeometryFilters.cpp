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
    // The remainder keeps the sign of `v`, so -1 with size 4 gives -1 and needs the size added to
    // become 3.
    v %= size;
    return v < 0 ? v + size : v;
  }
  return std::clamp(v, 0, size - 1);
}

// Takes coordinates outside the picture too, as each axis is wrapped or clamped first. Neither
// dimension may be 0.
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
  // Colour sums already carry weight and alpha, so they divide by the alpha sum; only alpha itself
  // divides by `totalWeight`.
  void Write(uint8_t* out, float totalWeight) const {
    auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    // With no visible contribution there is no colour to recover, and the divisions below would be
    // 0/0.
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

// Rounds toward minus infinity without a library call.
inline int Floor(float v) {
  // The cast truncates toward zero, so -0.25 becomes 0 and the comparison corrects it to -1. The
  // value must fit an int.
  int i = static_cast<int>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}

// Four neighbouring texels mixed by the weights (0..256) of the right and upper ones.
inline void Blend(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11, int wx, int wy,
                  uint8_t* out) {
  // The AND is 255 only when all four alphas are 255. Equal alphas cancel out of the weighting, so
  // integer mixing is enough and the divisions are avoided.
  if ((p00[3] & p10[3] & p01[3] & p11[3]) == 255) {
    uint8_t mixed[3];
    for (int c = 0; c < 3; ++c) {
      const int top = p00[c] * (256 - wx) + p10[c] * wx;
      const int bottom = p01[c] * (256 - wx) + p11[c] * wx;
      mixed[c] = static_cast<uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
    }
    out[0] = mixed[0];
    out[1] = mixed[1];
    out[2] = mixed[2];
    out[3] = 255;
    return;
  }
  const float tx = static_cast<float>(wx) / 256, ty = static_cast<float>(wy) / 256;
  Accumulator sum;
  sum.Add(p00, (1 - tx) * (1 - ty));
  sum.Add(p10, tx * (1 - ty));
  sum.Add(p01, (1 - tx) * ty);
  sum.Add(p11, tx * ty);
  // The four weights sum to 1, so alpha needs no further scaling.
  sum.Write(out, 1.0f);
}

// `u`, `v` in pixel units with pixel centres at whole numbers.
void Sample(const PixelView& in, float u, float v, uint8_t* out) {
  if (in.filter == FilterMode::Point) {
    std::memcpy(out, PixelAt(in, Floor(u + 0.5f), Floor(v + 0.5f)), 4);
    return;
  }
  const int x0 = Floor(u), y0 = Floor(v);
  // Rounding can bring the weight up to 256, which simply means the right-hand texel alone.
  const int wx = static_cast<int>((u - static_cast<float>(x0)) * 256 + 0.5f);
  const int wy = static_cast<int>((v - static_cast<float>(y0)) * 256 + 0.5f);
  // All four texels lie inside, so they can be addressed directly; at the border each one goes
  // through PixelAt, which applies the wrap mode.
  if (x0 >= 0 && y0 >= 0 && x0 + 1 < in.width && y0 + 1 < in.height) {
    const uint8_t* p00 = in.data + (static_cast<size_t>(y0) * in.width + x0) * 4;
    const uint8_t* p01 = p00 + static_cast<size_t>(in.width) * 4;
    Blend(p00, p00 + 4, p01, p01 + 4, wx, wy, out);
    return;
  }
  Blend(PixelAt(in, x0, y0), PixelAt(in, x0 + 1, y0), PixelAt(in, x0, y0 + 1), PixelAt(in, x0 + 1, y0 + 1), wx, wy,
        out);
}

// Along one axis of an axis-aligned resample: for each output pixel the two texels (wrapped) and
// the weight of the second; a point-filtered source gets the nearest texel twice.
struct AxisTaps {
  std::vector<int> first, second, weight;
};

AxisTaps BuildAxisTaps(float start, float step, int count, int size, WrapMode wrap, bool nearest) {
  AxisTaps taps;
  taps.first.resize(static_cast<size_t>(count));
  taps.second.resize(static_cast<size_t>(count));
  taps.weight.resize(static_cast<size_t>(count));
  for (int o = 0; o < count; ++o) {
    // `start` is measured from the picture's edge and texel centres sit half a pixel in. Start 10
    // with step 0.5 puts output 0 at 9.75: texels 9 and 10, with weight 192 for the second.
    const float u = start + (static_cast<float>(o) + 0.5f) * step - 0.5f;
    const int i0 = nearest ? Floor(u + 0.5f) : Floor(u);
    taps.first[static_cast<size_t>(o)] = Wrap(i0, size, wrap);
    // Each tap wraps on its own, so with Repeat and size 4 texel 3 blends with texel 0 across the
    // seam.
    taps.second[static_cast<size_t>(o)] = Wrap(nearest ? i0 : i0 + 1, size, wrap);
    taps.weight[static_cast<size_t>(o)] = nearest ? 0 : static_cast<int>((u - static_cast<float>(i0)) * 256 + 0.5f);
  }
  return taps;
}

// The tolerance absorbs float error from multiplying a fraction of the picture by its size.
bool IsWhole(float v) { return std::fabs(v - std::round(v)) < 1e-4f; }

// The source pixels and weights that make up each output pixel along one axis.
struct Taps {
  // `start` may be -1 and a run may pass the last pixel when growing, so whoever reads the taps
  // has to clamp the index.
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
  // A window of `scale` pixels can straddle one more than its rounded-up width. This is also the
  // stride of `weights`, so unused slots stay 0.
  taps.maxCount = nearest ? 1 : shrinking ? static_cast<int>(std::ceil(scale)) + 1 : 2;
  taps.start.resize(static_cast<size_t>(to));
  taps.count.resize(static_cast<size_t>(to));
  taps.weights.assign(static_cast<size_t>(to) * taps.maxCount, 0.0f);
  for (int o = 0; o < to; ++o) {
    float* w = &taps.weights[static_cast<size_t>(o) * taps.maxCount];
    int first = 0, count = 0;
    if (nearest) {
      // The limit guards against float rounding carrying the last output pixel past the end.
      first = std::min(from - 1, static_cast<int>((static_cast<float>(o) + 0.5f) * scale));
      count = 1;
      w[0] = 1;
    } else if (shrinking) {
      // Output pixel `o` covers the source span from lo to hi. Shrinking 3 pixels to 2, output 0
      // covers 0 to 1.5 and takes pixel 0 with weight 2/3 and pixel 1 with 1/3.
      const float lo = static_cast<float>(o) * scale, hi = lo + scale;
      first = static_cast<int>(std::floor(lo));
      const int last = std::min(from - 1, static_cast<int>(std::ceil(hi)) - 1);
      count = last - first + 1;
      for (int i = first; i <= last; ++i)
        w[i - first] = (std::min(hi, static_cast<float>(i + 1)) - std::max(lo, static_cast<float>(i))) / scale;
    } else {
      // Growing 2 pixels to 4, output 0 is centred at -0.25, so first is -1 with weights 0.25 and
      // 0.75, and clamping makes both read pixel 0. At equal sizes the centre falls on the pixel
      // itself, with weights 1 and 0.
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
  // The area is given in fractions of the picture; from here on the origin and steps are in source
  // pixels.
  const float x0 = settings.area.x * static_cast<float>(in.width);
  const float y0 = settings.area.y * static_cast<float>(in.height);
  const float stepX = settings.area.width * static_cast<float>(in.width) / static_cast<float>(outWidth);
  const float stepY = settings.area.height * static_cast<float>(in.height) / static_cast<float>(outHeight);
  // Steps must be whole and also equal to 1, because a step of 2 is whole as well but needs
  // resampling.
  const bool pixelAligned = IsWhole(x0) && IsWhole(y0) && IsWhole(stepX) && IsWhole(stepY) && std::lround(stepX) == 1 &&
                            std::lround(stepY) == 1;
  const int left = static_cast<int>(std::lround(x0)), bottom = static_cast<int>(std::lround(y0));
  // Rows can be copied straight across only when the area lies entirely inside the picture;
  // anything reaching out needs the wrap mode. The copy also keeps the colours stored in
  // transparent pixels, which blending would set to 0.
  if (pixelAligned && left >= 0 && bottom >= 0 && left + outWidth <= in.width && bottom + outHeight <= in.height) {
    for (int y = 0; y < outHeight; ++y)
      std::memcpy(out + static_cast<size_t>(y) * outWidth * 4,
                  in.data + (static_cast<size_t>(bottom + y) * in.width + left) * 4, static_cast<size_t>(outWidth) * 4);
    return;
  }
  const bool nearest = in.filter == FilterMode::Point;
  // Without rotation the columns are the same for every row, so the taps are worked out once per
  // axis instead of once per pixel.
  const AxisTaps columns = BuildAxisTaps(x0, stepX, outWidth, in.width, in.wrap, nearest);
  const AxisTaps rows = BuildAxisTaps(y0, stepY, outHeight, in.height, in.wrap, nearest);
  const size_t stride = static_cast<size_t>(in.width) * 4;
  for (int y = 0; y < outHeight; ++y) {
    const uint8_t* row0 = in.data + static_cast<size_t>(rows.first[static_cast<size_t>(y)]) * stride;
    const uint8_t* row1 = in.data + static_cast<size_t>(rows.second[static_cast<size_t>(y)]) * stride;
    const int wy = rows.weight[static_cast<size_t>(y)];
    uint8_t* row = out + static_cast<size_t>(y) * outWidth * 4;
    for (int x = 0; x < outWidth; ++x) {
      const size_t a = static_cast<size_t>(columns.first[static_cast<size_t>(x)]) * 4;
      const size_t b = static_cast<size_t>(columns.second[static_cast<size_t>(x)]) * 4;
      Blend(row0 + a, row0 + b, row1 + a, row1 + b, columns.weight[static_cast<size_t>(x)], wy, row + 4 * x);
    }
  }
}

void ApplyRotate(const PixelView& in, uint8_t* out, const Rotate& settings) {
  const double radians = settings.degrees * 3.14159265358979323846 / 180.0;
  const float cs = static_cast<float>(std::cos(radians)), sn = static_cast<float>(std::sin(radians));
  // The turn is about the picture's middle, measured from its edges, which is why half a pixel is
  // added to each index below and taken off again for Sample.
  const float cx = static_cast<float>(in.width) / 2, cy = static_cast<float>(in.height) / 2;
  for (int y = 0; y < in.height; ++y) {
    float dy = static_cast<float>(y) + 0.5f - cy;
    uint8_t* row = out + static_cast<size_t>(y) * in.width * 4;
    for (int x = 0; x < in.width; ++x) {
      float dx = static_cast<float>(x) + 0.5f - cx;
      // Each output pixel looks back through the opposite turn.
      float u = cx + cs * dx + sn * dy - 0.5f;
      // At 90 degrees this gives v = cy - dx - 0.5, so the pixel to the right of the centre reads
      // the one below it: with row 0 at the bottom, the picture turns anticlockwise. The output
      // keeps the input's size, so corners that leave it are cut off.
      float v = cy - sn * dx + cs * dy - 0.5f;
      Sample(in, u, v, row + 4 * x);
    }
  }
}

void ApplyResize(const PixelView& picture, uint8_t* out, int outWidth, int outHeight) {
  // A copy of the view, so changing its wrap mode leaves the caller's untouched.
  PixelView in = picture;
  in.wrap = WrapMode::Clamp;  // the taps reach past the edges; the edges extend there
  const bool nearest = in.filter == FilterMode::Point;
  // Each axis chooses separately between averaging and interpolating, so a picture can shrink in
  // width while it grows in height.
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
        // Growing can ask for column -1 or one past the end; PixelAt clamps it under the mode set
        // above.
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
        // `across` is not a PixelView, so the row taps that run past the top or bottom are clamped
        // by hand. Its rows are `outWidth` wide but still `in.height` in number.
        int sy = std::clamp(rows.start[static_cast<size_t>(y)] + k, 0, in.height - 1);
        const float* p = &across[(static_cast<size_t>(sy) * outWidth + x) * 4];
        r += p[0] * w[k];
        g += p[1] * w[k];
        b += p[2] * w[k];
        a += p[3] * w[k];
      }
      auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
      uint8_t* d = row + 4 * x;
      // Every contributing pixel is transparent; writing zeros avoids dividing by 0.
      if (a <= 0) {
        d[0] = d[1] = d[2] = d[3] = 0;
        continue;
      }
      d[0] = channel(r / a);
      d[1] = channel(g / a);
      d[2] = channel(b / a);
      // Both sets of weights sum to 1, so `a` is already the averaged alpha and is only rounded.
      d[3] = channel(a);
    }
  }
}

}  // namespace eng::filter_kernels
