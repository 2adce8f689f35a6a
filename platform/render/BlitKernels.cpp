/*
 * Composites and resamples runs of packed, premultiplied 32-bit pixels for the drawing code in
 * Blit.cpp. One group of kernels overwrites an intermediate row with filtered texels; the other
 * filters, masks or tints and then blends source-over onto the target. Where a kernel has an SSE2
 * loop, that loop takes whole groups of pixels and leaves its index at the first one not done, so
 * the scalar loop after it finishes the run, or does all of it without SSE2. Nothing here checks
 * coordinates or keeps state between calls: the caller clips spans and picks taps so that each
 * texel read exists.
 */
#include "platform/render/BlitKernels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/render/Pixels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::render::kernels {
namespace {

// Scales two channels of d per multiply, 16 bits apart. A product plus 128 is at most 65153, so it
// cannot spill into its neighbour, and adding the high byte back before the shift gives a rounded
// division by 255. For d = 200 and ia = 127: 25400 + 128 = 25528, plus 99 is 25627, and the high
// byte is 100.
inline uint32_t OverPixel(uint32_t s, uint32_t d) {
  uint32_t ia = 255 - (s >> 24);
  uint32_t rb = (d & 0xFF00FFu) * ia + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  uint32_t ag = ((d >> 8) & 0xFF00FFu) * ia + 0x800080u;
  ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
  // Plain addition relies on s being premultiplied: a colour no larger than its alpha plus at most
  // 255 - alpha stays within 255. A larger colour would carry into the next channel.
  return s + rb + ag;
}

inline uint32_t MulPixel(uint32_t p, uint32_t t) {
  return PackArgb(MulDiv255(p >> 24, t >> 24), MulDiv255((p >> 16) & 0xFF, (t >> 16) & 0xFF),
                  MulDiv255((p >> 8) & 0xFF, (t >> 8) & 0xFF), MulDiv255(p & 0xFF, t & 0xFF));
}

// Both shortcuts give what OverPixel would. The test is for the whole pixel being zero, not just
// its alpha, because a pixel with zero alpha and some colour still adds light to d.
inline void Blend(uint32_t& d, uint32_t s) {
  if ((s >> 24) == 255) d = s;
  else if (s != 0) d = OverPixel(s, d);
}

// Mix of two packed pixels, w in 0..256 towards q.
inline uint32_t Mix(uint32_t p, uint32_t q, uint32_t w) {
  // The weights add up to 256, so equal pixels mix to themselves and a channel sum never exceeds
  // 255 * 256 = 65280, which fits its 16 bits. The result is truncated: 100 and 200 with w = 64
  // give (19200 + 12800) >> 8 = 125.
  uint32_t iw = 256 - w;
  uint32_t rb = (((p & 0xFF00FFu) * iw + (q & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  // Alpha and green were shifted down by 8 for the multiply, so the high byte of each product
  // already sits in its final place and needs only the mask.
  uint32_t ag = (((p >> 8) & 0xFF00FFu) * iw + ((q >> 8) & 0xFF00FFu) * w) & 0xFF00FF00u;
  return rb | ag;
}

#if defined(__SSE2__)

// Unaligned access, since spans start at any pixel and the weight arrays carry no alignment
// promise here.
inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void Store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline __m128i Lo16(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i Hi16(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }

// x / 255 rounded, for x = a * b with 8-bit a and b.
inline __m128i Div255(__m128i x) { return _mm_mulhi_epu16(_mm_adds_epu16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257)); }

// Copies lane 3 of each pixel, its alpha, over that pixel's four lanes, so that one multiply
// scales all the channels of the destination.
inline __m128i InverseAlpha16(__m128i px16) {
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_sub_epi16(_mm_set1_epi16(255), a);
}

inline bool AllOpaque(__m128i s) {
  const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, amask), amask)) == 0xFFFF;
}

// Clear means all 32 bits are zero in all four pixels, the same condition under which Blend leaves
// the destination alone.
inline bool AllClear(__m128i s) { return _mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xFFFF; }

// Source-over of four pixels given as 16-bit halves.
inline void OverStore(uint32_t* dst, __m128i slo, __m128i shi) {
  __m128i d = Load(dst);
  __m128i dlo = Div255(_mm_mullo_epi16(Lo16(d), InverseAlpha16(slo)));
  __m128i dhi = Div255(_mm_mullo_epi16(Hi16(d), InverseAlpha16(shi)));
  // The halves must hold premultiplied values of at most 255 per lane. Packing saturates, so a sum
  // above 255 is held there instead of carrying over as in OverPixel.
  Store(dst, _mm_packus_epi16(_mm_add_epi16(slo, dlo), _mm_add_epi16(shi, dhi)));
}

inline __m128i Weights(uint32_t w) {
  return _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - w)), _mm_set1_epi16(static_cast<short>(w)));
}

#endif

}  // namespace

// Testing four pixels together avoids reading the destination where the source is wholly clear or
// wholly opaque; a mixed group goes through the full blend, which gives the same result for such
// pixels.
void Over(uint32_t* dst, const uint32_t* src, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    __m128i s = Load(src + i);
    if (AllClear(s)) continue;
    if (AllOpaque(s)) Store(dst + i, s);
    else OverStore(dst + i, Lo16(s), Hi16(s));
  }
#endif
  for (; i < n; ++i) Blend(dst[i], src[i]);
}

void TintOver(uint32_t* dst, const uint32_t* src, int n, uint32_t tint) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i tint16 = Lo16(_mm_set1_epi32(static_cast<int>(tint)));
  // An opaque pixel stays opaque only under a tint whose alpha is 255, whatever the tint's
  // colours. Then the tinted pixels can be stored without blending.
  const bool keepsOpaque = (tint >> 24) == 255;
  for (; i + 4 <= n; i += 4) {
    __m128i s = Load(src + i);
    if (AllClear(s)) continue;
    __m128i slo = Div255(_mm_mullo_epi16(Lo16(s), tint16)), shi = Div255(_mm_mullo_epi16(Hi16(s), tint16));
    if (keepsOpaque && AllOpaque(s)) Store(dst + i, _mm_packus_epi16(slo, shi));
    else OverStore(dst + i, slo, shi);
  }
#endif
  for (; i < n; ++i) Blend(dst[i], MulPixel(src[i], tint));
}

// Treats each mask byte as a pixel with that value in all four channels, then multiplies by the
// tint. A mask of 128 with tint 0xFF804020 gives 0x80402010, which is still premultiplied.
void MaskOver(uint32_t* dst, const uint8_t* alpha, int n, uint32_t tint) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint16 = Lo16(_mm_set1_epi32(static_cast<int>(tint)));
  for (; i + 16 <= n; i += 16) {
    __m128i a16 = Load(alpha + i);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(a16, zero)) == 0xFFFF) continue;  // line art is mostly empty
    // Interleaving the mask with itself doubles each byte here, and again in quads below, so 16
    // mask bytes become four registers of four pixels. The destination offset h * 8 + q * 4
    // follows that order.
    __m128i pairs[2] = {_mm_unpacklo_epi8(a16, a16), _mm_unpackhi_epi8(a16, a16)};
    for (int h = 0; h < 2; ++h) {
      __m128i quads[2] = {_mm_unpacklo_epi16(pairs[h], pairs[h]), _mm_unpackhi_epi16(pairs[h], pairs[h])};
      for (int q = 0; q < 2; ++q) {
        __m128i a = quads[q];  // each pixel's four bytes hold its alpha
        if (AllClear(a)) continue;
        OverStore(dst + i + h * 8 + q * 4, Div255(_mm_mullo_epi16(Lo16(a), tint16)),
                  Div255(_mm_mullo_epi16(Hi16(a), tint16)));
      }
    }
  }
#endif
  for (; i < n; ++i)
    if (alpha[i]) Blend(dst[i], MulPixel(alpha[i] * 0x01010101u, tint));
}

// Each tap names two texels of the row and their weights: lanes 0 to 3 weigh texel a and lanes 4
// to 7 texel b, which is why the scalar code passes weights[4] to Mix. The two texels need not be
// neighbours, as wrapping or clamping can separate them.
void ScaleRow(const uint32_t* row, const Tap* taps, int n, uint32_t* out) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 2 <= n; i += 2) {
    const Tap& t0 = taps[i];
    const Tap& t1 = taps[i + 1];
    uint32_t a0 = row[t0.a], b0 = row[t0.b], a1 = row[t1.a], b1 = row[t1.b];
    // Line art and fill areas are mostly clear: clear texels mix to clear.
    if ((a0 | b0 | a1 | b1) == 0) {
      // Zeros have to be written, unlike in the blending kernels, because the caller reuses this
      // buffer and it may still hold another row.
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_setzero_si128());
      continue;
    }
    __m128i p0 =
        Lo16(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a0)), _mm_cvtsi32_si128(static_cast<int>(b0))));
    __m128i p1 =
        Lo16(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a1)), _mm_cvtsi32_si128(static_cast<int>(b1))));
    __m128i m0 = _mm_mullo_epi16(p0, Load(t0.weights));
    __m128i m1 = _mm_mullo_epi16(p1, Load(t1.weights));
    // Gathers the a products of both pixels in one register and the b products in the other, so
    // one addition finishes two output pixels.
    __m128i r = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1)), 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(r, r));
  }
#endif
  for (; i < n; ++i) out[i] = Mix(row[taps[i].a], row[taps[i].b], taps[i].weights[4]);
}

// Filters the single alpha value first and then repeats it in all four channels, so the later
// passes can treat it as an ordinary pixel. Alphas 0 and 255 with w = 64 give 16320 >> 8 = 63, or
// 0x3F3F3F3F.
void ScaleAlphaRow(const uint8_t* row, const Tap* taps, int n, uint32_t* out) {
  for (int i = 0; i < n; ++i) {
    uint32_t w = taps[i].weights[4];
    out[i] = ((row[taps[i].a] * (256 - w) + row[taps[i].b] * w) >> 8) * 0x01010101u;
  }
}

// Overwrites out with one weight for the whole run. Rows a and b may overlap, and the horizontal
// pass uses that: it passes the same row twice, one texel apart.
void MixRows(const uint32_t* a, const uint32_t* b, uint32_t w, int n, uint32_t* out) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i wb = _mm_set1_epi16(static_cast<short>(w)), wa = _mm_set1_epi16(static_cast<short>(256 - w));
  for (; i + 4 <= n; i += 4) {
    __m128i pa = Load(a + i), pb = Load(b + i);
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(Lo16(pa), wa), _mm_mullo_epi16(Lo16(pb), wb));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(Hi16(pa), wa), _mm_mullo_epi16(Hi16(pb), wb));
    Store(out + i, _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
  }
#endif
  for (; i < n; ++i) out[i] = Mix(a[i], b[i], w);
}

// Enlarges by two: each neighbouring texel pair yields two output pixels, one per weight. It reads
// pairs + 1 texels and writes 2 * pairs pixels. Texels 100 and 200 with weights 64 and 192 give
// 125 and 175.
void DoubleRow(const uint32_t* row, uint32_t first, uint32_t second, int pairs, uint32_t* out) {
  int j = 0;
#if defined(__SSE2__)
  const __m128i w1b = _mm_set1_epi16(static_cast<short>(first)), w1a = _mm_set1_epi16(static_cast<short>(256 - first));
  const __m128i w2b = _mm_set1_epi16(static_cast<short>(second)), w2a = _mm_set1_epi16(static_cast<short>(256 - second));
  auto mix = [](__m128i a16, __m128i b16, __m128i wa, __m128i wb) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a16, wa), _mm_mullo_epi16(b16, wb)), 8);
  };
  for (; j + 4 <= pairs; j += 4) {
    __m128i a = Load(row + j), b = Load(row + j + 1);
    __m128i alo = Lo16(a), ahi = Hi16(a), blo = Lo16(b), bhi = Hi16(b);
    __m128i p = _mm_packus_epi16(mix(alo, blo, w1a, w1b), mix(ahi, bhi, w1a, w1b));
    __m128i q = _mm_packus_epi16(mix(alo, blo, w2a, w2b), mix(ahi, bhi, w2a, w2b));
    // p holds the first pixel of each pair and q the second; interleaving restores their
    // left-to-right order.
    Store(out + 2 * j, _mm_unpacklo_epi32(p, q));
    Store(out + 2 * j + 4, _mm_unpackhi_epi32(p, q));
  }
#endif
  for (; j < pairs; ++j) {
    out[2 * j] = Mix(row[j], row[j + 1], first);
    out[2 * j + 1] = Mix(row[j], row[j + 1], second);
  }
}

namespace {

// Per-channel weights of a vertical mix with the tint folded in: (256 - wy) * tint / 255 and wy * tint / 255.
void FoldedWeights(uint32_t wy, uint32_t tint, uint16_t* wa, uint16_t* wb) {
  for (int c = 0; c < 4; ++c) {
    uint32_t t = (tint >> (8 * c)) & 0xFF;
    // Rounded, and repeated in the upper four lanes so that one register serves two pixels. With
    // wy = 64 and a tint channel of 128 the weights are 96 and 32. Together they never exceed 256,
    // so the weighted sums fit 16 bits.
    wa[c] = wa[c + 4] = static_cast<uint16_t>(((256 - wy) * t + 127) / 255);
    wb[c] = wb[c + 4] = static_cast<uint16_t>((wy * t + 127) / 255);
  }
}

// Mixes the same two source rows into one or two target rows, so the pair is loaded and widened
// once for both. Rows is a template parameter to give the inner loops a constant length.
template <int Rows>
void MixRowsOverN(uint32_t* const* dst, const uint32_t* above, const uint32_t* below, const uint32_t* wy, int n,
                  uint32_t tint) {
  uint16_t wa[Rows][8], wb[Rows][8];
  for (int r = 0; r < Rows; ++r) FoldedWeights(wy[r], tint, wa[r], wb[r]);
  int i = 0;
#if defined(__SSE2__)
  __m128i va[Rows], vb[Rows];
  for (int r = 0; r < Rows; ++r) {
    va[r] = Load(wa[r]);
    vb[r] = Load(wb[r]);
  }
  const bool keepsOpaque = tint == 0xFFFFFFFFu;
  for (; i + 4 <= n; i += 4) {
    __m128i a = Load(above + i), b = Load(below + i);
    if (AllClear(_mm_or_si128(a, b))) continue;
    __m128i alo = Lo16(a), ahi = Hi16(a), blo = Lo16(b), bhi = Hi16(b);
    // Both source rows must be opaque, and the tint all ones: the weights then add up to 256 and
    // alpha stays 255 for each target row.
    bool opaque = keepsOpaque && AllOpaque(_mm_and_si128(a, b));
    for (int r = 0; r < Rows; ++r) {
      __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(alo, va[r]), _mm_mullo_epi16(blo, vb[r])), 8);
      __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(ahi, va[r]), _mm_mullo_epi16(bhi, vb[r])), 8);
      if (opaque) Store(dst[r] + i, _mm_packus_epi16(lo, hi));
      else OverStore(dst[r] + i, lo, hi);
    }
  }
#endif
  for (; i < n; ++i) {
    for (int r = 0; r < Rows; ++r) {
      uint32_t p = 0;
      for (int c = 0; c < 4; ++c) {
        uint32_t ca = (above[i] >> (8 * c)) & 0xFF, cb = (below[i] >> (8 * c)) & 0xFF;
        p |= std::min<uint32_t>(255, (ca * wa[r][c] + cb * wb[r][c]) >> 8) << (8 * c);
      }
      Blend(dst[r][i], p);
    }
  }
}

}  // namespace

// With rows other than 2 only the first entries of dst and wy are read, so the caller may leave
// dst[1] null.
void MixRowsOver(uint32_t* const* dst, const uint32_t* above, const uint32_t* below, const uint32_t* wy, int rows, int n,
                 uint32_t tint) {
  if (rows == 2) MixRowsOverN<2>(dst, above, below, wy, n, tint);
  else MixRowsOverN<1>(dst, above, below, wy, n, tint);
}

// Positions are 16.16 texel coordinates already moved back by half a texel: 0x28000 means texel 2
// with weight 128 towards texel 3. Each sample reads its texel and the neighbours to the right,
// below and diagonally, so the caller must pass only the run where all four exist, as
// DrawBilinearAffine does.
void SampleLineOver(uint32_t* dst, const uint8_t* data, int stride, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                    uint32_t tint) {
  auto at = [&](int64_t pu, int64_t pv) {
    return data + static_cast<ptrdiff_t>(pv >> 16) * stride + static_cast<ptrdiff_t>(pu >> 16) * 4;
  };
  auto weight = [](int64_t p) { return static_cast<uint32_t>((p >> 8) & 0xFF); };
  int i = 0;
#if defined(__SSE2__)
  // Four samples at a time with positions, weights and offsets in vector lanes; this needs the
  // positions and the row stride to fit 16.16 and 16-bit lanes.
  const int64_t reach = std::max({std::llabs(u), std::llabs(v), std::llabs(u + du * n), std::llabs(v + dv * n)});
  // Positions change linearly, so checking both ends bounds those between. Below 2^30 the texel
  // index is under 16384 and fits the signed 16-bit lanes of the multiply-add; longer reaches or
  // strides use the 64-bit scalar loop.
  if (stride < 32768 && reach < (int64_t{1} << 30)) {
    const __m128i tint16 = Lo16(_mm_set1_epi32(static_cast<int>(tint)));
    const bool tinted = tint != 0xFFFFFFFFu;
    const __m128i lowByte = _mm_set1_epi32(0xFF), c256 = _mm_set1_epi32(256), c128 = _mm_set1_epi32(128);
    const __m128i scale = _mm_set1_epi32(4 | (stride << 16));  // madd: x * 4 + y * stride
    __m128i pu = _mm_setr_epi32(static_cast<int>(u), static_cast<int>(u + du), static_cast<int>(u + 2 * du),
                                static_cast<int>(u + 3 * du));
    __m128i pv = _mm_setr_epi32(static_cast<int>(v), static_cast<int>(v + dv), static_cast<int>(v + 2 * dv),
                                static_cast<int>(v + 3 * dv));
    const __m128i step4u = _mm_set1_epi32(static_cast<int>(4 * du)), step4v = _mm_set1_epi32(static_cast<int>(4 * dv));
    alignas(16) int32_t offsets[4];
    // The positions advance in the loop header so that the continue for clear samples still steps
    // them.
    for (; i + 4 <= n; i += 4, pu = _mm_add_epi32(pu, step4u), pv = _mm_add_epi32(pv, step4v)) {
      __m128i wx = _mm_and_si128(_mm_srli_epi32(pu, 8), lowByte), wy = _mm_and_si128(_mm_srli_epi32(pv, 8), lowByte);
      // Products stay below 65536, so 16-bit multiplies serve in 32-bit lanes.
      __m128i w11 = _mm_srli_epi32(_mm_add_epi32(_mm_mullo_epi16(wx, wy), c128), 8);
      __m128i w10 = _mm_srli_epi32(_mm_add_epi32(_mm_mullo_epi16(wx, _mm_sub_epi32(c256, wy)), c128), 8);
      __m128i w01 = _mm_srli_epi32(_mm_add_epi32(_mm_mullo_epi16(_mm_sub_epi32(c256, wx), wy), c128), 8);
      // Taking the last weight as the remainder makes the four add up to 256 despite rounding, so
      // four equal texels keep their value. With wx = wy = 128 each weight is 64.
      __m128i w00 = _mm_sub_epi32(_mm_sub_epi32(_mm_sub_epi32(c256, w10), w01), w11);
      // Puts x in the low and y in the high half of each lane, so one multiply-add yields the byte
      // offset: x = 3, y = 2 and a stride of 256 give 12 + 512 = 524.
      __m128i xy = _mm_or_si128(_mm_srli_epi32(pu, 16), _mm_slli_epi32(_mm_srli_epi32(pv, 16), 16));
      _mm_store_si128(reinterpret_cast<__m128i*>(offsets), _mm_madd_epi16(xy, scale));
      // Two pixels share each register: one 16-bit lane per channel of the same corner of both.
      const uint8_t* p0 = data + offsets[0];
      const uint8_t* p1 = data + offsets[1];
      const uint8_t* p2 = data + offsets[2];
      const uint8_t* p3 = data + offsets[3];
      auto corner = [](const uint8_t* a, const uint8_t* b) {
        int ta, tb;
        // Copies exactly four bytes, so nothing past the texel is read and no alignment is needed.
        std::memcpy(&ta, a, 4);
        std::memcpy(&tb, b, 4);
        return Lo16(_mm_unpacklo_epi32(_mm_cvtsi32_si128(ta), _mm_cvtsi32_si128(tb)));
      };
      // Weights of pixels (0, 1) and (2, 3) for one corner, each spread over four lanes.
      auto spread = [](__m128i w) {
        __m128i w16 = _mm_packs_epi32(w, w);          // w0 w1 w2 w3 w0 w1 w2 w3
        __m128i pairs = _mm_unpacklo_epi16(w16, w16);  // w0 w0 w1 w1 w2 w2 w3 w3
        return std::pair{_mm_unpacklo_epi32(pairs, pairs), _mm_unpackhi_epi32(pairs, pairs)};
      };
      auto [w00a, w00b] = spread(w00);
      auto [w10a, w10b] = spread(w10);
      auto [w01a, w01b] = spread(w01);
      auto [w11a, w11b] = spread(w11);
      auto mix = [&](const uint8_t* a, const uint8_t* b, __m128i q00, __m128i q10, __m128i q01, __m128i q11) {
        // Adds the weighted corners before a single shift by 8; a + 4 is the texel to the right
        // and a + stride the one below.
        __m128i m = _mm_add_epi16(_mm_mullo_epi16(corner(a, b), q00), _mm_mullo_epi16(corner(a + 4, b + 4), q10));
        m = _mm_add_epi16(m, _mm_mullo_epi16(corner(a + stride, b + stride), q01));
        m = _mm_add_epi16(m, _mm_mullo_epi16(corner(a + stride + 4, b + stride + 4), q11));
        return _mm_srli_epi16(m, 8);
      };
      __m128i lo = mix(p0, p1, w00a, w10a, w01a, w11a);
      __m128i hi = mix(p2, p3, w00b, w10b, w01b, w11b);
      if (tinted) {
        lo = Div255(_mm_mullo_epi16(lo, tint16));
        hi = Div255(_mm_mullo_epi16(hi, tint16));
      }
      __m128i packed = _mm_packus_epi16(lo, hi);
      if (AllClear(packed)) continue;
      if (AllOpaque(packed)) Store(dst + i, packed);
      else OverStore(dst + i, lo, hi);
    }
    // Moves the full-width positions past the samples done above, so the scalar loop resumes at
    // pixel i.
    u += du * i;
    v += dv * i;
  }
#endif
  for (; i < n; ++i, u += du, v += dv) {
    const auto* p = reinterpret_cast<const uint32_t*>(at(u, v));
    const auto* q = reinterpret_cast<const uint32_t*>(at(u, v) + stride);
    uint32_t px = Bilinear(p[0], p[1], q[0], q[1], weight(u), weight(v));
    Blend(dst[i], tint == 0xFFFFFFFFu ? px : MulPixel(px, tint));
  }
}

uint32_t Bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t wx, uint32_t wy) {
  return Mix(Mix(p00, p10, wx), Mix(p01, p11, wx), wy);
}

}  // namespace eng::render::kernels
