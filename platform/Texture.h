// Textures: pixels in RGBA32, RGB24, Alpha8 or ARGB32, rows from the bottom (row 0 is the bottom row),
// point or bilinear filtering, clamp or repeat wrapping, PNG (libspng) and JPEG (TurboJPEG) coding.
// The compositor reads a premultiplied Cairo surface made lazily after a change, like an upload.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Math.h"

typedef struct _cairo_surface cairo_surface_t;

namespace eng {

enum class TextureFormat { RGBA32, RGB24, Alpha8, ARGB32 };
enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

// Pictures larger than this are refused before any allocation.
inline constexpr int64_t kMaxTexturePixels = 100'000'000;

int BytesPerPixel(TextureFormat format);

class Texture2D {
 public:
  // Null (and one log line) when the size is not positive or above kMaxTexturePixels.
  static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32);
  // Decodes a PNG or JPEG; null and one log line when the bytes are not a readable picture.
  static std::shared_ptr<Texture2D> FromImage(std::span<const uint8_t> bytes, const std::string& nameForLog = {});

  Texture2D(int width, int height, TextureFormat format);
  ~Texture2D();
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Clamp;

  Color32 GetPixel32(int x, int y) const;  // coordinates wrapped or clamped by wrapMode
  Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
  Color GetPixelBilinear(float u, float v) const;  // u, v in 0..1 across the texture
  void SetPixel32(int x, int y, Color32 c);        // ignored outside the texture
  void SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, Color32::From(c)); }
  std::vector<Color32> GetPixels32() const;
  void SetPixels32(std::span<const Color32> pixels);  // row-major from the bottom; size must match
  void Fill(Color32 c);

  uint8_t* RawData() { return data_.data(); }
  const uint8_t* RawData() const { return data_.data(); }
  size_t RawSize() const { return data_.size(); }
  size_t RowBytes() const { return static_cast<size_t>(width_) * BytesPerPixel(format_); }

  // Marks the pixels as changed; the compositor rebuilds its surface before the next draw.
  void Apply();
  uint64_t version() const { return version_; }

  // New size and format; contents become transparent black. False (unchanged) when the size is refused.
  bool Reinitialize(int width, int height, TextureFormat format);
  bool Reinitialize(int width, int height) { return Reinitialize(width, height, format_); }
  // Resamples the contents to a new size (bilinear, or point when filterMode is Point).
  bool Resize(int width, int height);
  std::shared_ptr<Texture2D> Clone() const;

  // Replaces the contents with a decoded PNG or JPEG; false and one log line on failure (unchanged).
  bool LoadImage(std::span<const uint8_t> bytes);
  std::vector<uint8_t> EncodeToPNG(int compressionLevel = 6) const;
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

  // Premultiplied surface for the compositor: ARGB32, or A8 for Alpha8; rows top-down.
  cairo_surface_t* Surface() const;
  void ReleaseSurface() const;

 private:
  int width_;
  int height_;
  TextureFormat format_;
  std::vector<uint8_t> data_;
  uint64_t version_;
  mutable cairo_surface_t* surface_ = nullptr;
  mutable uint64_t surfaceVersion_ = 0;
};

}  // namespace eng
