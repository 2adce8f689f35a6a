// Loops behind the gradient painter: a gradient mask turned, cut to the area around the focus and
// resampled to the painted picture's size, computing only the mask pixels that picture reads, then
// the picture written from a table of shaded colours by mask level. They give the bytes the
// ImageFilters chain of rotate, crop, colour overlay and colour replace gives (the painter's tests
// compare the two), into buffers kept between calls. Built on plain loops over RGBA32 rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Texture.h"
#include "platform/filters/ImageFilters.h"

namespace eng::render::gradient {

// RGBA32 pixels of a mask picture, rows from the bottom, with the picture's sampling modes.
struct MaskPixels {
  const uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
  // Changes whenever the pixels do (Texture2D::version()); what is learnt of a mask is kept while
  // its memory, size and version stay the same.
  uint64_t version = 0;
};

// For each output index along one axis: the two source indices and the weight of the second.
struct AxisTaps {
  std::vector<int> first, second, weight;
  void Resize(int count);
};

// Resamples masks into buffers it keeps, so a paint allocates nothing once they have grown.
class MaskResampler {
 public:
  // One byte a pixel for `width` x `height`: the grey level times alpha of `mask` turned `degrees`
  // anticlockwise (not at 0), cut to `crop` (fractions of the mask; all of it when null) and
  // resampled bilinearly to that size. Valid until the next call.
  const uint8_t* Resample(const MaskPixels& mask, float degrees, const Rect* crop, int width, int height);

 private:
  // A mask picture as its memory, size, version and sampling, with the angle it is turned by.
  struct Key {
    const uint8_t* data = nullptr;
    int width = 0, height = 0;
    uint64_t version = 0;
    float degrees = 0;
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    bool operator==(const Key& other) const;
  };

  // Marks what `taps` read (at the output indices `among`, or all) and lists it, ascending.
  void Need(const AxisTaps& taps, const std::vector<int>* among, int size, std::vector<int>& list);
  // Keeps the mask's grey levels in `grey_` when every pixel is opaque grey.
  void Analyse(const MaskPixels& mask);
  // The cut's levels that the output reads, from `source` (the mask in layout T) turned as `mask` says.
  template <class T>
  void CutLevels(const MaskPixels& source, const Key& mask);
  void ResamplePlane(int width, int height);

  int cutWidth_ = 0, cutHeight_ = 0;
  AxisTaps cutColumns_, cutRows_;      // cut pixel -> mask pixels
  AxisTaps planeColumns_, planeRows_;  // output pixel -> cut pixels
  std::vector<int> neededCutColumns_, neededCutRows_;
  std::vector<int> neededMaskColumns_, neededMaskRows_;
  std::vector<uint8_t> marks_;
  bool analysed_ = false;
  Key analysedKey_;
  std::vector<uint8_t> grey_;  // empty unless the mask is opaque grey
  bool turnedValid_ = false;
  Key turnedKey_;
  int turnedBytes_ = 0;
  std::vector<uint8_t> turned_;  // the turned mask in the layout read; only pixels marked done are set
  std::vector<uint8_t> turnedDone_;
  std::vector<uint8_t> cutPlane_;    // of the cut's size; only the needed pixels are set
  std::vector<uint16_t> across_[2];  // cut rows resampled across, by `acrossRow_`
  int acrossRow_[2] = {-1, -1};
  std::vector<uint8_t> plane_;
};

// RGB of the fill colour `overlaid` after the colour replace `replace` (its mask left out), for
// each mask level 0..255, as bytes r, g, b, 0 in one word.
void ShadeTable(Color32 overlaid, const ColorReplace& replace, uint32_t shades[256]);

// `count` RGBA32 pixels: rgb from `shades` by `levels`, alpha `alphaOf` the base pixel's alpha.
// `out` may be `base`.
void PaintShades(const uint8_t* levels, const uint8_t* base, const uint32_t shades[256], const uint8_t alphaOf[256],
                 size_t count, uint8_t* out);

}  // namespace eng::render::gradient
