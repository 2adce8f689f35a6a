// Row kernels behind the blitter: source-over of premultiplied rows, tinted or not, from ARGB32 or
// A8, and the fetch stages of the filters. SSE2 on x86-64, plain C++ elsewhere.
#pragma once

#include <cstdint>

namespace eng::render::kernels {

// dst = src over dst, for `n` premultiplied ARGB32 pixels.
void Over(uint32_t* dst, const uint32_t* src, int n);
// dst = (src * tint) over dst; `tint` is a premultiplied ARGB32 multiplier.
void TintOver(uint32_t* dst, const uint32_t* src, int n, uint32_t tint);
// dst = (tint * alpha) over dst, an A8 row read as white with that alpha.
void MaskOver(uint32_t* dst, const uint8_t* alpha, int n, uint32_t tint);

// A horizontal filter tap: texels `a` and `b` of a row, mixed with weight w (0..255) towards `b`;
// `weights` holds 256 - w four times, then w four times, ready for the vector unit.
struct Tap {
  int32_t a;
  int32_t b;
  uint16_t weights[8];
};
inline Tap MakeTap(int32_t a, int32_t b, uint32_t w) {
  auto iw = static_cast<uint16_t>(256 - w), ww = static_cast<uint16_t>(w);
  return {a, b, {iw, iw, iw, iw, ww, ww, ww, ww}};
}

// Bilinear in two passes for axis-aligned quads. Horizontal: out[i] mixes row[taps[i].a] and row[taps[i].b].
void ScaleRow(const uint32_t* row, const Tap* taps, int n, uint32_t* out);
void ScaleAlphaRow(const uint8_t* row, const Tap* taps, int n, uint32_t* out);  // A8 read as white
// out[i] = a[i] mixed with b[i], `w` in 0..256 towards b.
void MixRows(const uint32_t* a, const uint32_t* b, uint32_t w, int n, uint32_t* out);
// Doubling a row: out[2j] and out[2j + 1] mix row[j] with row[j + 1] by `first` and `second`.
void DoubleRow(const uint32_t* row, uint32_t first, uint32_t second, int pairs, uint32_t* out);
// Vertical, tinted and composited at once, for one or two target rows that read the same pair of
// rows: dst[r] = ((above, below) mixed by wy[r] in 0..256 towards below, times `tint`) over dst[r].
// The tint folds into the two weights, so it costs nothing extra.
void MixRowsOver(uint32_t* const* dst, const uint32_t* above, const uint32_t* below, const uint32_t* wy, int rows, int n,
                 uint32_t tint);

// Bilinear samples along a line through an ARGB32 image (16.16 fixed point, already shifted by half a
// texel), multiplied by `tint` and composited over dst. Every tap must lie inside the image: callers
// handle the edges.
void SampleLineOver(uint32_t* dst, const uint8_t* data, int stride, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                    uint32_t tint);

// One bilinear sample of a 2 x 2 neighbourhood; weights in 0..256 towards the second texel.
uint32_t Bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t wx, uint32_t wy);

}  // namespace eng::render::kernels
