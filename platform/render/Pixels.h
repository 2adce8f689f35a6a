// Plain views of premultiplied pixel memory (Cairo's ARGB32 and A8 layouts, rows top-down) and the
// 8-bit arithmetic the blitters share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Math.h"

namespace eng::render {

// ARGB32 premultiplied, native-endian 32-bit words, rows top-down.
struct Picture {
  uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes per row

  uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride); }
  RectInt bounds() const { return {0, 0, width, height}; }
  bool valid() const { return data && width > 0 && height > 0; }
};

// A source image: ARGB32 premultiplied or A8, rows top-down.
struct Image {
  const uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  bool alphaOnly = false;
};

// x * y / 255, rounded, for 8-bit values.
inline uint32_t MulDiv255(uint32_t x, uint32_t y) {
  uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

inline uint32_t PackArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Premultiplied ARGB32 word of an un-premultiplied colour.
inline uint32_t PremultipliedArgb(const Color& c) {
  Color32 q = Color32::From(c);
  return PackArgb(q.a, MulDiv255(q.r, q.a), MulDiv255(q.g, q.a), MulDiv255(q.b, q.a));
}

// Un-premultiplies an ARGB32 word.
inline Color32 Unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 0) return {0, 0, 0, 0};
  auto un = [a](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
  return {un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), static_cast<uint8_t>(a)};
}

}  // namespace eng::render
