// What a renderer draws through: a premultiplied target picture with a clip, the matrix from the
// renderer's local space to target pixels, Cairo for paths and text, and a fast textured-rectangle
// path. Built on Cairo image surfaces and the compositor's own blitters.
#pragma once

#include <cstdint>

#include "platform/Math.h"
#include "platform/Texture.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace eng {

class RenderContext {
 public:
  // `pixels` is ARGB32 premultiplied with rows top-down; nothing outside `clip` is touched.
  RenderContext(uint8_t* pixels, int width, int height, int stride, RectInt clip);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // Local space to target pixels, in the target's own orientation: origin top-left, y down.
  const Affine2D& matrix() const { return matrix_; }
  void SetMatrix(const Affine2D& matrix) { matrix_ = matrix; }
  // Target pixels that may change, rows top-down.
  RectInt clip() const { return clip_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // A Cairo context on the target, clipped, its matrix set to matrix(): draw in local units.
  cairo_t* cairo();

  // Draws `texels` (origin bottom-left) of `texture` onto the rectangle `local`, multiplied by `tint`,
  // with the texture's filter and wrap modes. The texture's surface must be current (see
  // Renderer::PrepareDraw) when this runs off the main thread.
  void DrawTexture(const Texture2D& texture, Rect texels, Rect local, const Color& tint, bool flipX = false,
                   bool flipY = false);

  // Source-over of a premultiplied ARGB32 picture (rows top-down) placed by `pictureToTarget`.
  void DrawPicture(const uint8_t* pixels, int width, int height, int stride, const Affine2D& pictureToTarget,
                   FilterMode filter);

 private:
  void EndCairo();

  uint8_t* pixels_;
  int width_;
  int height_;
  int stride_;
  RectInt clip_;
  Affine2D matrix_;
  cairo_surface_t* cairoSurface_ = nullptr;
  cairo_t* cairo_ = nullptr;
};

}  // namespace eng
