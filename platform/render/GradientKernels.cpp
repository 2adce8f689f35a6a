// In order: the image filters' arithmetic (wrapping, blending, sampling, taps), the texel layouts
// read, turning and cutting, the resampler's steps, the shading.
#include "platform/render/GradientKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/Pixels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::render::gradient {

namespace {

// The arithmetic below repeats the image filters' step by step (rounding included), so that
// computing fewer pixels changes none of them.

inline int Wrap(int v, int size, WrapMode mode) {
  if (mode == WrapMode::Repeat) {
    // The remainder keeps the sign of v: with size 8, -1 gives -1 and becomes 7.
    v %= size;
    return v < 0 ? v + size : v;
  }
  return std::clamp(v, 0, size - 1);
}

inline int Floor(float v) {
  // The cast truncates towards zero, so a negative fraction needs one step down: -0.25 casts to 0
  // and yields -1, while -2.0 stays -2.
  int i = static_cast<int>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}

// The ITU-R BT.601 luma in 8-bit fixed point.
inline uint32_t Grey(const uint8_t* p) { return (77u * p[0] + 150u * p[1] + 29u * p[2] + 128u) >> 8; }

inline uint8_t Channel(float v) { return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

// Colours weighted by alpha, where any of the four texels is not opaque.
[[gnu::noinline]] void BlendTranslucent(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11,
                                        int wx, int wy, uint8_t* out) {
  const float tx = static_cast<float>(wx) / 256, ty = static_cast<float>(wy) / 256;
  float r = 0, g = 0, b = 0, a = 0;
  // Weighting by alpha keeps the colour of transparent texels out of the mix. Halfway between
  // opaque red and fully transparent green, a is 127.5 and r / a is 255, so the result is pure red
  // with alpha 128.
  auto add = [&](const uint8_t* p, float weight) {
    float wa = weight * p[3];
    r += p[0] * wa;
    g += p[1] * wa;
    b += p[2] * wa;
    a += wa;
  };
  add(p00, (1 - tx) * (1 - ty));
  add(p10, tx * (1 - ty));
  add(p01, (1 - tx) * ty);
  add(p11, tx * ty);
  // Four transparent texels leave nothing to divide by.
  if (a <= 0) {
    out[0] = out[1] = out[2] = out[3] = 0;
    return;
  }
  out[0] = Channel(r / a);
  out[1] = Channel(g / a);
  out[2] = Channel(b / a);
  out[3] = Channel(a / 1.0f);
}

// One channel of four opaque texels mixed by the weights (0..256) of the right and upper ones.
inline uint8_t Mix(int p00, int p10, int p01, int p11, int wx, int wy) {
  // The weights of the four texels sum to 65536, so adding 32768 before the shift rounds to
  // nearest. With wx 64 and wy 0, texels 0 and 255 give 4177920, plus 32768, shifted to 64. Four
  // equal texels come back unchanged.
  const int top = p00 * (256 - wx) + p10 * wx;
  const int bottom = p01 * (256 - wx) + p11 * wx;
  return static_cast<uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
}

inline void Blend(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11, int wx, int wy,
                  uint8_t* out) {
  // The AND of the four alphas is 255 only when every one of them is 255.
  if ((p00[3] & p10[3] & p01[3] & p11[3]) != 255) {
    BlendTranslucent(p00, p10, p01, p11, wx, wy, out);
    return;
  }
  for (int c = 0; c < 3; ++c) out[c] = Mix(p00[c], p10[c], p01[c], p11[c], wx, wy);
  out[3] = 255;
}

// Texel layouts the resampling reads: the mask's RGBA32 pixels, or one byte a pixel when every
// pixel is opaque grey (the packed masks), where a channel stands for all three and is its level.
struct RgbaTexel {
  static constexpr int kBytes = 4;
  static void Blend4(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11, int wx, int wy,
                     uint8_t* out) {
    Blend(p00, p10, p01, p11, wx, wy, out);
  }
  static uint8_t Level(const uint8_t* p) { return static_cast<uint8_t>(MulDiv255(Grey(p), p[3])); }
};

struct GreyTexel {
  static constexpr int kBytes = 1;
  static void Blend4(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11, int wx, int wy,
                     uint8_t* out) {
    out[0] = Mix(p00[0], p10[0], p01[0], p11[0], wx, wy);
  }
  // Agrees with the luma of an opaque grey texel: the weights 77, 150 and 29 sum to 256, so (256 *
  // v + 128) >> 8 is v again.
  static uint8_t Level(const uint8_t* p) { return p[0]; }
};

template <class T>
inline const uint8_t* PixelAt(const MaskPixels& in, int x, int y) {
  return in.data +
         (static_cast<size_t>(Wrap(y, in.height, in.wrap)) * in.width + Wrap(x, in.width, in.wrap)) * T::kBytes;
}

// `u`, `v` in pixel units with pixel centres at whole numbers.
template <class T>
inline void Sample(const MaskPixels& in, float u, float v, uint8_t* out) {
  if (in.filter == FilterMode::Point) {
    // Adding a half before Floor picks the nearest centre; a coordinate exactly between two takes
    // the higher one.
    std::memcpy(out, PixelAt<T>(in, Floor(u + 0.5f), Floor(v + 0.5f)), T::kBytes);
    return;
  }
  const int x0 = Floor(u), y0 = Floor(v);
  // u = 2.25 gives x0 = 2 and wx = 64. A fraction just below 1 can round to 256, which takes the
  // next texel entirely, so weights run from 0 to 256 inclusive.
  const int wx = static_cast<int>((u - static_cast<float>(x0)) * 256 + 0.5f);
  const int wy = static_cast<int>((v - static_cast<float>(y0)) * 256 + 0.5f);
  // With all four texels inside the mask no wrapping is needed, and neighbours lie one texel and
  // one row further on. The result equals that of the wrapped lookups below.
  if (x0 >= 0 && y0 >= 0 && x0 + 1 < in.width && y0 + 1 < in.height) {
    const uint8_t* p00 = in.data + (static_cast<size_t>(y0) * in.width + x0) * T::kBytes;
    const uint8_t* p01 = p00 + static_cast<size_t>(in.width) * T::kBytes;
    T::Blend4(p00, p00 + T::kBytes, p01, p01 + T::kBytes, wx, wy, out);
    return;
  }
  T::Blend4(PixelAt<T>(in, x0, y0), PixelAt<T>(in, x0 + 1, y0), PixelAt<T>(in, x0, y0 + 1),
            PixelAt<T>(in, x0 + 1, y0 + 1), wx, wy, out);
}

// The turned pixels at the listed rows and columns not turned yet, into `turned` (of the mask's
// size and layout), marking them in `done`.
template <class T>
void Turn(const MaskPixels& mask, float degrees, const std::vector<int>& rows, const std::vector<int>& columns,
          uint8_t* turned, uint8_t* done) {
  const double radians = degrees * 3.14159265358979323846 / 180.0;
  const float cs = static_cast<float>(std::cos(radians)), sn = static_cast<float>(std::sin(radians));
  const float cx = static_cast<float>(mask.width) / 2, cy = static_cast<float>(mask.height) / 2;
  for (int y : rows) {
    // Offsets are measured between the pixel's centre and the mask's centre, hence the added half;
    // u and v take it off again because Sample puts centres at whole numbers. At 90 degrees in a
    // 4x4 mask, output (3,0) has dx 1.5 and dy -1.5 and reads source (0,0).
    const float dy = static_cast<float>(y) + 0.5f - cy;
    const size_t row = static_cast<size_t>(y) * mask.width;
    for (int x : columns) {
      // The marks outlive the call, so a later paint with another crop turns just the pixels it
      // lacks.
      if (done[row + x]) continue;
      done[row + x] = 1;
      const float dx = static_cast<float>(x) + 0.5f - cx;
      // Each output pixel looks back through the opposite turn.
      const float u = cx + cs * dx + sn * dy - 0.5f;
      const float v = cy - sn * dx + cs * dy - 0.5f;
      Sample<T>(mask, u, v, turned + (row + x) * T::kBytes);
    }
  }
}

// The mask levels of the cut at the listed rows and columns.
template <class T>
void Cut(const MaskPixels& from, const AxisTaps& columns, const AxisTaps& rows, const std::vector<int>& neededColumns,
         const std::vector<int>& neededRows, int cutWidth, uint8_t* levels) {
  const size_t stride = static_cast<size_t>(from.width) * T::kBytes;
  // Entries of `levels` outside the listed rows and columns keep whatever they held. That does no
  // harm because the lists come from the very taps that read the plane afterwards.
  for (int j : neededRows) {
    const uint8_t* row0 = from.data + static_cast<size_t>(rows.first[static_cast<size_t>(j)]) * stride;
    const uint8_t* row1 = from.data + static_cast<size_t>(rows.second[static_cast<size_t>(j)]) * stride;
    const int wy = rows.weight[static_cast<size_t>(j)];
    uint8_t* out = levels + static_cast<size_t>(j) * cutWidth;
    for (int i : neededColumns) {
      const size_t a = static_cast<size_t>(columns.first[static_cast<size_t>(i)]) * T::kBytes;
      const size_t b = static_cast<size_t>(columns.second[static_cast<size_t>(i)]) * T::kBytes;
      uint8_t p[T::kBytes];
      // The texels are mixed first and the level taken from the result; the other order would
      // round differently.
      T::Blend4(row0 + a, row0 + b, row1 + a, row1 + b, columns.weight[static_cast<size_t>(i)], wy, p);
      out[i] = T::Level(p);
    }
  }
}

// The mask plane's resampling to another size: always bilinear, edges clamped.
void LinearTaps(int from, int to, AxisTaps& taps) {
  taps.Resize(to);
  const float scale = static_cast<float>(from) / static_cast<float>(to);
  for (int o = 0; o < to; ++o) {
    // Maps the output pixel's centre into the source. From 2 pixels to 4, o = 1 gives u = 0.25:
    // taps 0 and 1, weight 64.
    const float u = (static_cast<float>(o) + 0.5f) * scale - 0.5f;
    const int i0 = static_cast<int>(std::floor(u));
    taps.first[static_cast<size_t>(o)] = std::clamp(i0, 0, from - 1);
    taps.second[static_cast<size_t>(o)] = std::clamp(i0 + 1, 0, from - 1);
    // Uses i0 from before the clamp. Past an edge both taps name the same pixel, so the weight no
    // longer matters: from 2 to 4, o = 0 gives u = -0.25, taps 0 and 0, weight 192.
    taps.weight[static_cast<size_t>(o)] = static_cast<int>(std::lround((u - static_cast<float>(i0)) * 256.0f));
  }
}

// The crop's resampling: wrapped by the source's mode; a point-filtered source takes the nearest.
void CropTaps(float start, float step, int count, int size, WrapMode wrap, bool nearest, AxisTaps& taps) {
  taps.Resize(count);
  for (int o = 0; o < count; ++o) {
    // `start` and `step` are in source pixels. Start 2 and step 1.25 give u = 2.125 for o = 0:
    // taps 2 and 3, weight 32. In the nearest case both taps are one pixel and the weight is 0, so
    // mixing returns that pixel.
    const float u = start + (static_cast<float>(o) + 0.5f) * step - 0.5f;
    const int i0 = nearest ? Floor(u + 0.5f) : Floor(u);
    taps.first[static_cast<size_t>(o)] = Wrap(i0, size, wrap);
    taps.second[static_cast<size_t>(o)] = Wrap(nearest ? i0 : i0 + 1, size, wrap);
    taps.weight[static_cast<size_t>(o)] = nearest ? 0 : static_cast<int>((u - static_cast<float>(i0)) * 256 + 0.5f);
  }
}

// Output pixel o reads source pixel `offset` + o alone.
void CopyTaps(int offset, int count, AxisTaps& taps) {
  taps.Resize(count);
  for (int o = 0; o < count; ++o) {
    // Nothing is wrapped or clamped here, so the caller must make sure that the whole range lies
    // inside the source.
    taps.first[static_cast<size_t>(o)] = taps.second[static_cast<size_t>(o)] = offset + o;
    taps.weight[static_cast<size_t>(o)] = 0;
  }
}

// out[x] = (top[x] * (256 - wy) + bottom[x] * wy) / 65536, rounded: rows resampled across, mixed.
void MixLevels(const uint16_t* top, const uint16_t* bottom, uint32_t wy, int n, uint8_t* out) {
  int x = 0;
#if defined(__SSE2__)
  // 16 x 16-bit products widened to 32 bits from their low and high halves.
  const __m128i inverse = _mm_set1_epi16(static_cast<short>(256 - wy)), weight = _mm_set1_epi16(static_cast<short>(wy));
  const __m128i half = _mm_set1_epi32(32768);
  auto mix8 = [&](const uint16_t* t, const uint16_t* b) {
    const __m128i tv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
    const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    // The inputs reach 255 * 256 = 65280, so the high half needs the unsigned multiply; a signed
    // one would take values above 32767 for negative.
    const __m128i tl = _mm_mullo_epi16(tv, inverse), th = _mm_mulhi_epu16(tv, inverse);
    const __m128i bl = _mm_mullo_epi16(bv, weight), bh = _mm_mulhi_epu16(bv, weight);
    const __m128i lo = _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(tl, th), _mm_unpacklo_epi16(bl, bh)), half);
    const __m128i hi = _mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(tl, th), _mm_unpackhi_epi16(bl, bh)), half);
    // After the shift a value is at most 255, so neither this signed pack nor the later one to
    // bytes saturates.
    return _mm_packs_epi32(_mm_srli_epi32(lo, 16), _mm_srli_epi32(hi, 16));
  };
  for (; x + 16 <= n; x += 16) {
    const __m128i levels = _mm_packus_epi16(mix8(top + x, bottom + x), mix8(top + x + 8, bottom + x + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), levels);
  }
#endif
  // Finishes the pixels left over from the blocks of 16, or the whole row without SSE2, with the
  // same rounding. Top 65280, bottom 0 and wy 64 give 191.
  for (; x < n; ++x) out[x] = static_cast<uint8_t>((top[x] * (256 - wy) + bottom[x] * wy + 32768) >> 16);
}

// The tolerance absorbs float error from multiplying crop fractions by the mask's size.
bool IsWhole(float v) { return std::fabs(v - std::round(v)) < 1e-4f; }

}  // namespace

// Entries are not reset, so whoever resizes must then fill all three arrays for every output
// pixel.
void AxisTaps::Resize(int count) {
  first.resize(static_cast<size_t>(count));
  second.resize(static_cast<size_t>(count));
  weight.resize(static_cast<size_t>(count));
}

// Works backwards to save pixels: first the taps from plane to cut and from cut to mask, then the
// lists of pixels those taps reach, and last the pixels themselves, from mask to cut to plane. The
// returned pointer leads into plane_, so the next call overwrites or frees what it points to.
const uint8_t* MaskResampler::Resample(const MaskPixels& mask, float degrees, const Rect* crop, int width, int height) {
  const bool turned = degrees != 0;
  if (crop) {
    const float sw = static_cast<float>(mask.width), sh = static_cast<float>(mask.height);
    // The crop is in fractions of the mask. A width of 0.3 on 64 pixels is 19.2, so the cut has 19
    // pixels and stepX is 19.2 / 19, which spreads the rounding over the cut. A tiny crop still
    // gets one pixel.
    cutWidth_ = std::max(1, static_cast<int>(std::lround(crop->width * sw)));
    cutHeight_ = std::max(1, static_cast<int>(std::lround(crop->height * sh)));
    const float x0 = crop->x * sw, y0 = crop->y * sh;
    const float stepX = crop->width * sw / static_cast<float>(cutWidth_);
    const float stepY = crop->height * sh / static_cast<float>(cutHeight_);
    const bool pixelAligned = IsWhole(x0) && IsWhole(y0) && IsWhole(stepX) && IsWhole(stepY) &&
                              std::lround(stepX) == 1 && std::lround(stepY) == 1;
    const int left = static_cast<int>(std::lround(x0)), bottom = static_cast<int>(std::lround(y0));
    // A crop on whole pixels is a plain copy, but only while it stays inside the mask; beyond the
    // edges the wrap mode decides and CropTaps is needed.
    if (pixelAligned && left >= 0 && bottom >= 0 && left + cutWidth_ <= mask.width &&
        bottom + cutHeight_ <= mask.height) {
      CopyTaps(left, cutWidth_, cutColumns_);
      CopyTaps(bottom, cutHeight_, cutRows_);
    } else {
      // A turned mask is a new picture, which samples bilinearly.
      const bool nearest = !turned && mask.filter == FilterMode::Point;
      CropTaps(x0, stepX, cutWidth_, mask.width, mask.wrap, nearest, cutColumns_);
      CropTaps(y0, stepY, cutHeight_, mask.height, mask.wrap, nearest, cutRows_);
    }
  } else {
    cutWidth_ = mask.width;
    cutHeight_ = mask.height;
    CopyTaps(0, cutWidth_, cutColumns_);
    CopyTaps(0, cutHeight_, cutRows_);
  }
  LinearTaps(cutWidth_, width, planeColumns_);
  LinearTaps(cutHeight_, height, planeRows_);
  // The plane's needs come first because the mask's needs below are derived from them. Shrinking
  // 100 columns to 10 puts u at 4.5, 14.5 and so on, so just 20 of the 100 cut columns are
  // computed.
  Need(planeColumns_, nullptr, cutWidth_, neededCutColumns_);
  Need(planeRows_, nullptr, cutHeight_, neededCutRows_);
  if (turned) {
    Need(cutColumns_, &neededCutColumns_, mask.width, neededMaskColumns_);
    Need(cutRows_, &neededCutRows_, mask.height, neededMaskRows_);
  }

  Analyse(mask);
  // Names the caller's pixels even when the packed grey copy is read, so a kept turned picture is
  // tied to the mask itself.
  const Key key{mask.data, mask.width, mask.height, mask.version, degrees, mask.filter, mask.wrap};
  // An empty grey_ is how Analyse reports a mask with colour or translucency; otherwise the packed
  // copy is read at a quarter of the bytes.
  if (grey_.empty()) CutLevels<RgbaTexel>(mask, key);
  else CutLevels<GreyTexel>({grey_.data(), mask.width, mask.height, mask.filter, mask.wrap, mask.version}, key);
  ResamplePlane(width, height);
  return plane_.data();
}

void MaskResampler::Need(const AxisTaps& taps, const std::vector<int>* among, int size, std::vector<int>& list) {
  // Marking before listing removes duplicates and leaves the list in ascending order. Without
  // `among`, the taps of every output pixel count.
  marks_.assign(static_cast<size_t>(size), 0);
  auto mark = [&](size_t o) {
    marks_[static_cast<size_t>(taps.first[o])] = 1;
    marks_[static_cast<size_t>(taps.second[o])] = 1;
  };
  if (among) {
    for (int o : *among) mark(static_cast<size_t>(o));
  } else {
    for (size_t o = 0; o < taps.first.size(); ++o) mark(o);
  }
  list.clear();
  for (int i = 0; i < size; ++i)
    if (marks_[static_cast<size_t>(i)]) list.push_back(i);
}

bool MaskResampler::Key::operator==(const Key& other) const {
  return data == other.data && width == other.width && height == other.height && version == other.version &&
         degrees == other.degrees && filter == other.filter && wrap == other.wrap;
}

void MaskResampler::Analyse(const MaskPixels& mask) {
  // The angle is fixed at 0 because packing does not depend on it, so turning the same mask to a
  // new angle does not scan it again.
  const Key key{mask.data, mask.width, mask.height, mask.version, 0, mask.filter, mask.wrap};
  // Version 0 never matches, so such a mask is scanned on every call.
  if (mask.version != 0 && analysed_ && key == analysedKey_) return;
  analysed_ = true;
  analysedKey_ = key;
  const size_t count = static_cast<size_t>(mask.width) * mask.height;
  grey_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = mask.data + 4 * i;
    // One coloured or translucent pixel rules out packing. The key is already stored, so this
    // outcome is remembered too.
    if (p[0] != p[1] || p[0] != p[2] || p[3] != 255) {
      grey_.clear();
      return;
    }
    grey_[i] = p[0];
  }
}

template <class T>
void MaskResampler::CutLevels(const MaskPixels& source, const Key& mask) {
  cutPlane_.resize(static_cast<size_t>(cutWidth_) * cutHeight_);
  if (mask.degrees == 0) {
    Cut<T>(source, cutColumns_, cutRows_, neededCutColumns_, neededCutRows_, cutWidth_, cutPlane_.data());
    return;
  }
  // The turned picture depends only on the mask and the angle, so its pixels are kept for the next
  // paint of the same mask and angle.
  const size_t count = static_cast<size_t>(source.width) * source.height;
  // The texel size is compared as well, since offsets into turned_ depend on it. Version 0 starts
  // afresh every time.
  if (mask.version == 0 || !turnedValid_ || !(mask == turnedKey_) || turnedBytes_ != T::kBytes) {
    turned_.resize(count * T::kBytes);
    // Clearing the marks is what discards the old picture; the bytes in turned_ may stay, as
    // unmarked pixels are written before Cut reads them.
    turnedDone_.assign(count, 0);
    turnedKey_ = mask;
    turnedBytes_ = T::kBytes;
    turnedValid_ = true;
  }
  Turn<T>(source, mask.degrees, neededMaskRows_, neededMaskColumns_, turned_.data(), turnedDone_.data());
  const MaskPixels from{turned_.data(), source.width, source.height, FilterMode::Bilinear, source.wrap, 0};
  Cut<T>(from, cutColumns_, cutRows_, neededCutColumns_, neededCutRows_, cutWidth_, cutPlane_.data());
}

void MaskResampler::ResamplePlane(int width, int height) {
  plane_.resize(static_cast<size_t>(width) * height);
  for (std::vector<uint16_t>& row : across_) row.resize(static_cast<size_t>(width));
  // The cut plane may have changed since the last call, so rows kept from then must not be matched
  // by number.
  acrossRow_[0] = acrossRow_[1] = -1;
  const int* first = planeColumns_.first.data();
  const int* second = planeColumns_.second.data();
  const int* weight = planeColumns_.weight.data();
  // Rows resampled across are kept while the next output rows read them too.
  auto across = [&](int row, int keep) {
    for (int s = 0; s < 2; ++s)
      if (acrossRow_[s] == row) return s;
    // `keep` is the slot that must survive. Output rows reading (0,1) and then (1,2) put 0 in slot
    // 0 and 1 in slot 1; next, 1 is found in slot 1 and 2 replaces 0.
    const int s = keep == 0 ? 1 : 0;
    const uint8_t* in = cutPlane_.data() + static_cast<size_t>(row) * cutWidth_;
    // Sums stay scaled by 256, at most 65280, which just fits 16 bits. Rounding happens once, in
    // MixLevels.
    uint16_t* out = across_[s].data();
    for (int x = 0; x < width; ++x)
      out[x] = static_cast<uint16_t>(in[first[x]] * (256 - weight[x]) + in[second[x]] * weight[x]);
    acrossRow_[s] = row;
    return s;
  };
  for (int y = 0; y < height; ++y) {
    const int s0 = across(planeRows_.first[static_cast<size_t>(y)], -1);
    // Passing s0 keeps this call from overwriting the row just fetched. At a clamped edge both
    // taps name one row and share a slot.
    const int s1 = across(planeRows_.second[static_cast<size_t>(y)], s0);
    const uint16_t* top = across_[s0].data();
    const uint16_t* bottom = across_[s1].data();
    const uint32_t wy = static_cast<uint32_t>(planeRows_.weight[static_cast<size_t>(y)]);
    uint8_t* out = plane_.data() + static_cast<size_t>(y) * width;
    MixLevels(top, bottom, wy, width, out);
  }
}

// Works out the replaced colour once for each of the 256 mask levels, since the overlaid colour is
// the same for the whole picture.
void ShadeTable(Color32 overlaid, const ColorReplace& replace, uint32_t shades[256]) {
  const int r = overlaid.r, g = overlaid.g, b = overlaid.b;
  const float dr = r / 255.0f - replace.keyColor.r, dg = g / 255.0f - replace.keyColor.g,
              db = b / 255.0f - replace.keyColor.b;
  // Dividing by 3 makes the distance from black to white exactly 1.
  const float distance = std::sqrt((dr * dr + dg * dg + db * db) / 3.0f);
  // Falls from the boost at the key colour to 0 at the threshold: distance 0.1, threshold 0.5 and
  // boost 1 give 0.8. A threshold of 0 or less would break the division, so there an exact match
  // alone selects.
  const float selection = replace.threshold > 0
                              ? std::clamp(replace.boost * (1.0f - distance / replace.threshold), 0.0f, 1.0f)
                              : (distance == 0 ? 1.0f : 0.0f);
  const int selected = static_cast<int>(std::lround(std::max(0.0f, selection * replace.intensity) * 256.0f));
  const Color32 target = Color32::From(replace.targetColor);
  for (int v = 0; v < 256; ++v) {
    // Stretches 0..255 to 0..256, so that a full mask level applies the whole selection: 255 gives
    // 256 and 0 gives 0.
    const int maskWeight = ((replace.invertMask ? 255 - v : v) * 256 + 127) / 255;
    // An intensity above 1 can push `selected` past 256; the cap stops the colour from
    // overshooting the target.
    const int w = std::min(256, (selected * maskWeight + 128) >> 8);
    // Selection 0.8 at intensity 1 gives `selected` 205, and a full mask keeps w at 205: red 100
    // with target 200 becomes 180. The fourth byte stays 0 to leave room for the alpha.
    const uint8_t shade[4] = {static_cast<uint8_t>(r + (((target.r - r) * w + 128) >> 8)),
                              static_cast<uint8_t>(g + (((target.g - g) * w + 128) >> 8)),
                              static_cast<uint8_t>(b + (((target.b - b) * w + 128) >> 8)), 0};
    std::memcpy(&shades[v], shade, 4);
  }
}

void PaintShades(const uint8_t* levels, const uint8_t* base, const uint32_t shades[256], const uint8_t alphaOf[256],
                 size_t count, uint8_t* out) {
  // Shades have a zero alpha byte and these words have zero colour bytes, so one OR joins them.
  // Filling both through memcpy keeps the bytes in memory order on any platform.
  uint32_t alphaWords[256];
  for (int v = 0; v < 256; ++v) {
    const uint8_t alpha[4] = {0, 0, 0, alphaOf[v]};
    std::memcpy(&alphaWords[v], alpha, 4);
  }
  for (size_t i = 0; i < count; ++i) {
    // Of `base` just the alpha byte is read, and before the same pixel is written, so `out` may be
    // `base` itself.
    const uint32_t word = shades[levels[i]] | alphaWords[base[4 * i + 3]];
    std::memcpy(out + 4 * i, &word, 4);
  }
}

}  // namespace eng::render::gradient
