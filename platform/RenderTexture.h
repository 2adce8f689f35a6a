// Render targets: a premultiplied picture a camera renders into, readable back into a texture.
#pragma once

#include <memory>

#include "platform/Math.h"
#include "platform/Texture.h"

typedef struct _cairo_surface cairo_surface_t;

namespace eng {

class RenderTexture {
 public:
  static std::shared_ptr<RenderTexture> Create(int width, int height);  // null when the size is refused
  RenderTexture(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // Copies `source` (pixels, origin bottom-left) into `destination` at (dx, dy), un-premultiplied,
  // converting to the destination's format. The parts outside either picture are skipped.
  void ReadPixels(Texture2D& destination, RectInt source, int dx, int dy) const;
  std::shared_ptr<Texture2D> ToTexture(TextureFormat format = TextureFormat::RGBA32) const;
  Color32 GetPixel32(int x, int y) const;  // origin bottom-left; transparent outside

  void Clear(const Color& color);
  cairo_surface_t* surface() const { return surface_; }  // ARGB32 premultiplied, rows top-down

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
};

}  // namespace eng
