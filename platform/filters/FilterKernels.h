// The loops behind ImageFilters, on plain RGBA32 rows (row 0 at the bottom, 4 bytes a pixel).
// Kernels marked in place accept `out` == `in.data`.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Texture.h"
#include "platform/filters/ImageFilters.h"

namespace eng::filter_kernels {

struct PixelView {
  const uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
};

// RGBA32 pixels of any texture: its own memory, or a converted copy kept in `scratch`.
PixelView ViewOf(const Texture2D& texture, std::vector<uint8_t>& scratch);

enum class MaskValue { Alpha, GreyTimesAlpha };
// One byte per pixel of `width` x `height`: the mask's value, resampled bilinearly to that size.
std::vector<uint8_t> MaskPlane(const Texture2D& mask, MaskValue value, int width, int height);

// In place.
void ApplyColorOverlay(const PixelView& in, uint8_t* out, const ColorOverlay& settings);
void ApplyColorReplace(const PixelView& in, uint8_t* out, const ColorReplace& settings);
void ApplyGaussianBlur(const PixelView& in, uint8_t* out, float sigma);
void ApplySharpen(const PixelView& in, uint8_t* out, const Sharpen& settings);

// Not in place; `out` holds `outWidth` x `outHeight` pixels.
void ApplyCrop(const PixelView& in, uint8_t* out, int outWidth, int outHeight, const Crop& settings);
void ApplyRotate(const PixelView& in, uint8_t* out, const Rotate& settings);
void ApplyResize(const PixelView& in, uint8_t* out, int outWidth, int outHeight);

}  // namespace eng::filter_kernels
