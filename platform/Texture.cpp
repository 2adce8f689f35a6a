/*
 * Keeps a texture's pixels as packed bytes, bottom row first, and derives a premultiplied,
 * top-down Cairo surface from them on demand. ReadPixel and WritePixel translate between each
 * format and Color32, so sampling, resizing and conversion need no format code of their own. Pixel
 * writes change only the bytes: the caller must then call Apply, which takes a new version from
 * ChangeClock, and Surface rebuilds its cache when that version differs from the one it was built
 * for. Reinitialize and Resize call Apply themselves.
 */
#include "platform/Texture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ChangeClock.h"
#include "platform/Log.h"

namespace eng {

int BytesPerPixel(TextureFormat format) {
  switch (format) {
    case TextureFormat::RGBA32: return 4;
    case TextureFormat::ARGB32: return 4;
    case TextureFormat::RGB24: return 3;
    case TextureFormat::Alpha8: return 1;
  }
  return 4;
}

namespace {

bool SizeAllowed(int width, int height) {
  // Multiplied in 64 bits, since 65536 x 65536 would overflow an int before the comparison. 10000
  // x 10000 is exactly the limit and passes.
  return width > 0 && height > 0 && static_cast<int64_t>(width) * height <= kMaxTexturePixels;
}

// Channels a format lacks are filled in: RGB24 reads as opaque, and Alpha8 as white with the
// stored alpha.
Color32 ReadPixel(const uint8_t* p, TextureFormat format) {
  switch (format) {
    case TextureFormat::RGBA32: return {p[0], p[1], p[2], p[3]};
    case TextureFormat::ARGB32: return {p[1], p[2], p[3], p[0]};
    case TextureFormat::RGB24: return {p[0], p[1], p[2], 255};
    case TextureFormat::Alpha8: return {255, 255, 255, p[0]};
  }
  return {};
}

// The reverse of ReadPixel, dropping what the format cannot hold: alpha for RGB24, colour for
// Alpha8.
void WritePixel(uint8_t* p, TextureFormat format, Color32 c) {
  switch (format) {
    case TextureFormat::RGBA32: p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a; break;
    case TextureFormat::ARGB32: p[0] = c.a; p[1] = c.r; p[2] = c.g; p[3] = c.b; break;
    case TextureFormat::RGB24: p[0] = c.r; p[1] = c.g; p[2] = c.b; break;
    case TextureFormat::Alpha8: p[0] = c.a; break;
  }
}

int WrapCoordinate(int v, int size, WrapMode mode) {
  if (mode == WrapMode::Repeat) {
    // The remainder keeps the sign of v, so with size 4 a v of -1 stays -1 and needs the + size to
    // become 3.
    v %= size;
    return v < 0 ? v + size : v;
  }
  return std::clamp(v, 0, size - 1);
}

// Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. At alpha 255 the channel
// is unchanged.
inline uint8_t Premultiply(uint8_t c, uint8_t a) { return static_cast<uint8_t>((c * a + 127) / 255); }

}  // namespace

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format) {
  if (!SizeAllowed(width, height)) {
    Log::Warning("Texture: refused a texture of " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels.");
    return nullptr;
  }
  return std::make_shared<Texture2D>(width, height, format);
}

// Raises sizes below 1 to 1 and does not apply the upper limit; Create is the checked way in.
Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format), version_(ChangeClock::Tick()) {
  data_.assign(static_cast<size_t>(width_) * height_ * BytesPerPixel(format_), 0);
}

Texture2D::~Texture2D() { ReleaseSurface(); }

Color32 Texture2D::GetPixel32(int x, int y) const {
  x = WrapCoordinate(x, width_, wrapMode);
  y = WrapCoordinate(y, height_, wrapMode);
  size_t i = (static_cast<size_t>(y) * width_ + x) * BytesPerPixel(format_);
  return ReadPixel(&data_[i], format_);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  // Texel centres lie at half positions, hence the - 0.5. With width 4 and u = 0.5, fx is 1.5, so
  // texels 1 and 2 mix equally, while Point picks texel 2. Neighbours past an edge are resolved by
  // wrapMode in GetPixel.
  float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
  if (filterMode == FilterMode::Point) return GetPixel(static_cast<int>(std::floor(u * width_)),
                                                      static_cast<int>(std::floor(v * height_)));
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  Color c00 = GetPixel(x0, y0), c10 = GetPixel(x0 + 1, y0), c01 = GetPixel(x0, y0 + 1), c11 = GetPixel(x0 + 1, y0 + 1);
  return Color::Lerp(Color::Lerp(c00, c10, tx), Color::Lerp(c01, c11, tx), ty);
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  size_t i = (static_cast<size_t>(y) * width_ + x) * BytesPerPixel(format_);
  WritePixel(&data_[i], format_, c);
}

std::vector<Color32> Texture2D::GetPixels32() const {
  std::vector<Color32> out(static_cast<size_t>(width_) * height_);
  int bpp = BytesPerPixel(format_);
  if (format_ == TextureFormat::RGBA32) {
    // The direct copy relies on Color32 having the same four bytes in the same order as RGBA32.
    std::memcpy(out.data(), data_.data(), data_.size());
    return out;
  }
  for (size_t i = 0; i < out.size(); ++i) out[i] = ReadPixel(&data_[i * bpp], format_);
  return out;
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
  if (pixels.size() != static_cast<size_t>(width_) * height_) {
    Log::Warning("Texture: SetPixels32 got " + std::to_string(pixels.size()) + " pixels for a texture of " +
                 std::to_string(width_) + " x " + std::to_string(height_) + ".");
    return;
  }
  if (format_ == TextureFormat::RGBA32) {
    std::memcpy(data_.data(), pixels.data(), data_.size());
    return;
  }
  int bpp = BytesPerPixel(format_);
  for (size_t i = 0; i < pixels.size(); ++i) WritePixel(&data_[i * bpp], format_, pixels[i]);
}

void Texture2D::Fill(Color32 c) {
  int bpp = BytesPerPixel(format_);
  uint8_t px[4];
  // The colour is converted once, then its bytes are repeated across the buffer.
  WritePixel(px, format_, c);
  for (size_t i = 0; i < data_.size(); i += bpp) std::memcpy(&data_[i], px, bpp);
}

void Texture2D::Apply() { version_ = ChangeClock::Tick(); }

bool Texture2D::Reinitialize(int width, int height, TextureFormat format) {
  // Refused before any member changes, so a failed call leaves the old picture whole.
  if (!SizeAllowed(width, height)) {
    Log::Warning("Texture: refused to resize to " + std::to_string(width) + " x " + std::to_string(height) + ".");
    return false;
  }
  width_ = width;
  height_ = height;
  format_ = format;
  data_.assign(static_cast<size_t>(width_) * height_ * BytesPerPixel(format_), 0);
  ReleaseSurface();
  Apply();
  return true;
}

bool Texture2D::Resize(int width, int height) {
  if (!SizeAllowed(width, height)) {
    Log::Warning("Texture: refused to resize to " + std::to_string(width) + " x " + std::to_string(height) + ".");
    return false;
  }
  // Samples come from a copy with Clamp, so a repeating texture does not blend its opposite edges
  // into the border. Its filterMode is carried over, which decides between point and bilinear.
  Texture2D source(width_, height_, format_);
  source.data_ = data_;
  source.filterMode = filterMode;
  source.wrapMode = WrapMode::Clamp;
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * BytesPerPixel(format_));
  int bpp = BytesPerPixel(format_);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Samples at the centre of each new pixel: going from width 4 to 2, x = 0 gives u = 0.25 and
      // averages texels 0 and 1.
      float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
      Color32 c = Color32::From(source.GetPixelBilinear(u, v));
      WritePixel(&out[(static_cast<size_t>(y) * width + x) * bpp], format_, c);
    }
  }
  width_ = width;
  height_ = height;
  data_ = std::move(out);
  ReleaseSurface();
  Apply();
  return true;
}

std::shared_ptr<Texture2D> Texture2D::Clone() const {
  // The copy gets its own version from the constructor and no surface, so it builds one when first
  // asked.
  auto copy = std::make_shared<Texture2D>(width_, height_, format_);
  copy->data_ = data_;
  copy->name = name;
  copy->filterMode = filterMode;
  copy->wrapMode = wrapMode;
  return copy;
}

// The texture keeps ownership of the returned surface, which stays valid until ReleaseSurface runs
// or a rebuild needs another size or format. Filling the cache from a const method works because
// its fields are mutable.
cairo_surface_t* Texture2D::Surface() const {
  if (surface_ && surfaceVersion_ == version_) return surface_;
  bool alphaOnly = format_ == TextureFormat::Alpha8;
  cairo_format_t cf = alphaOnly ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32;
  if (surface_ && (cairo_image_surface_get_width(surface_) != width_ ||
                   cairo_image_surface_get_height(surface_) != height_ || cairo_image_surface_get_format(surface_) != cf))
    ReleaseSurface();
  if (!surface_) surface_ = cairo_image_surface_create(cf, width_, height_);
  // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards, or it
  // may work from stale contents.
  cairo_surface_flush(surface_);
  uint8_t* dst = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  int bpp = BytesPerPixel(format_);
  for (int row = 0; row < height_; ++row) {
    const uint8_t* src = &data_[static_cast<size_t>(height_ - 1 - row) * width_ * bpp];  // flip: rows top-down
    uint8_t* d = dst + static_cast<size_t>(row) * stride;
    if (alphaOnly) {
      // Copied row by row because Cairo's stride can be wider than width_.
      std::memcpy(d, src, width_);
      continue;
    }
    auto* out = reinterpret_cast<uint32_t*>(d);
    for (int x = 0; x < width_; ++x) {
      Color32 c = ReadPixel(src + x * bpp, format_);
      out[x] = (static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(Premultiply(c.r, c.a)) << 16) |
               (static_cast<uint32_t>(Premultiply(c.g, c.a)) << 8) | Premultiply(c.b, c.a);
    }
  }
  cairo_surface_mark_dirty(surface_);
  surfaceVersion_ = version_;
  return surface_;
}

// Resets the pointer and version, so a second call does nothing and the next Surface() starts
// afresh.
void Texture2D::ReleaseSurface() const {
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  surfaceVersion_ = 0;
}

}  // namespace eng
