// The compositor's pixel loops: an image rectangle drawn through any affine matrix onto a premultiplied
// picture (nearest or bilinear, clamp or repeat, tinted, source-over) and solid fills. Target pixels
// are covered when their centre maps inside the source rectangle, as a GPU rasterises a quad.
#pragma once

#include <cstdint>

#include "platform/Math.h"
#include "platform/Texture.h"
#include "platform/render/Pixels.h"

namespace eng::render {

struct Quad {
  Image image;
  RectInt source;          // texels of `image` that are drawn (rows top-down)
  Affine2D imageToTarget;  // image texel coordinates to target pixels
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
  uint32_t tint = 0xFFFFFFFFu;  // premultiplied ARGB multiplier; all ones draws the image as it is
};

// Source-over of `quad` onto `target` within `clip`.
void DrawQuad(const Picture& target, RectInt clip, const Quad& quad);

// Replaces the pixels of `rect` with `argb` (premultiplied).
void FillRect(const Picture& target, RectInt rect, uint32_t argb);

// Replaces the pixels of `rect` that lie outside `keep` with `argb`.
void FillOutside(const Picture& target, RectInt rect, RectInt keep, uint32_t argb);

}  // namespace eng::render
