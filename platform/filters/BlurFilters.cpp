// Gaussian blur (separable, alpha-weighted, edges clamped) and the unsharp-mask sharpen built on it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/filters/FilterKernels.h"

namespace eng::filter_kernels {

namespace {

// Cuts the curve off at three sigmas on either side, so sigma 1 gives radius 3 and seven weights.
// `sigma` must be above 0, as it is divided by.
std::vector<float> GaussianKernel(float sigma) {
  int radius = static_cast<int>(std::ceil(3.0f * sigma));
  std::vector<float> kernel(static_cast<size_t>(2 * radius + 1));
  float total = 0;
  for (int i = -radius; i <= radius; ++i) {
    float w = std::exp(-0.5f * static_cast<float>(i * i) / (sigma * sigma));
    kernel[static_cast<size_t>(i + radius)] = w;
    total += w;
  }
  // Scaled to sum to 1, so that a flat area keeps its value despite the cut-off tails.
  for (float& w : kernel) w /= total;
  return kernel;
}

// Adding a half makes the truncating cast round to nearest; the clamp comes before the cast
// because converting an out-of-range float is undefined.
inline uint8_t Channel(float v) { return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

}  // namespace

void ApplyGaussianBlur(const PixelView& in, uint8_t* out, float sigma) {
  const size_t count = static_cast<size_t>(in.width) * in.height;
  if (sigma <= 0) {
    // memcpy must not be given overlapping buffers, and an in-place call already has its result.
    if (out != in.data) std::memcpy(out, in.data, count * 4);
    return;
  }
  const std::vector<float> kernel = GaussianKernel(sigma);
  const int radius = static_cast<int>(kernel.size() / 2);
  const int w = in.width, h = in.height;

  // Alpha-weighted colours, blurred along rows into `across`, then along columns into `out`.
  std::vector<float> weighted(count * 4);
  // The whole picture is read into floats before `out` is touched, which is what allows blurring
  // in place.
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = in.data + 4 * i;
    float a = p[3];
    weighted[4 * i] = p[0] * a;
    weighted[4 * i + 1] = p[1] * a;
    weighted[4 * i + 2] = p[2] * a;
    weighted[4 * i + 3] = a;
  }
  std::vector<float> across(count * 4);
  for (int y = 0; y < h; ++y) {
    const float* src = &weighted[static_cast<size_t>(y) * w * 4];
    float* dst = &across[static_cast<size_t>(y) * w * 4];
    for (int x = 0; x < w; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int k = -radius; k <= radius; ++k) {
        const float* p = src + static_cast<size_t>(std::clamp(x + k, 0, w - 1)) * 4;
        float weight = kernel[static_cast<size_t>(k + radius)];
        for (int c = 0; c < 4; ++c) sum[c] += p[c] * weight;
      }
      std::memcpy(dst + 4 * x, sum, sizeof sum);
    }
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* row = out + static_cast<size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int k = -radius; k <= radius; ++k) {
        const float* p = &across[(static_cast<size_t>(std::clamp(y + k, 0, h - 1)) * w + x) * 4];
        float weight = kernel[static_cast<size_t>(k + radius)];
        for (int c = 0; c < 4; ++c) sum[c] += p[c] * weight;
      }
      uint8_t* d = row + 4 * x;
      // Nothing visible lies within reach, and dividing by this sum would be 0/0.
      if (sum[3] <= 0) {
        d[0] = d[1] = d[2] = d[3] = 0;
        continue;
      }
      // Dividing by the blurred alpha undoes the weighting. Opaque red and a clear pixel at half
      // weight each give 32512.5 / 127.5 = 255, still full red, with alpha 128.
      d[0] = Channel(sum[0] / sum[3]);
      d[1] = Channel(sum[1] / sum[3]);
      d[2] = Channel(sum[2] / sum[3]);
      d[3] = Channel(sum[3]);
    }
  }
}

void ApplySharpen(const PixelView& in, uint8_t* out, const Sharpen& settings) {
  const size_t count = static_cast<size_t>(in.width) * in.height;
  // The blur needs its own buffer, because `out` may be the source that the loop below still
  // reads.
  std::vector<uint8_t> blurred(count * 4);
  ApplyGaussianBlur(in, blurred.data(), settings.sigma);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = in.data + 4 * i;
    const uint8_t* b = blurred.data() + 4 * i;
    uint8_t* d = out + 4 * i;
    uint8_t alpha = s[3];
    // Pushes each colour away from its blurred value: 200 over a blur of 180 with amount 0.5
    // becomes 210. Flat areas have no difference and stay as they are.
    for (int c = 0; c < 3; ++c) d[c] = Channel(s[c] + settings.amount * static_cast<float>(s[c] - b[c]));
    // Alpha comes from the source unsharpened, so the picture's outline does not change.
    d[3] = alpha;
  }
}

}  // namespace eng::filter_kernels
