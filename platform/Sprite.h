// Sprites: a rectangle of a texture with a pivot, drawn at `pixelsPerUnit` texels per world unit.
#pragma once

#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Texture.h"

namespace eng {

class Sprite {
 public:
  // `rect` in texels (origin bottom-left); `pivot` normalised within the rect.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 1.0f);
  // The whole texture, centred pivot.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, float pixelsPerUnit = 1.0f);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Size and bounds in world units of the sprite's own space (pivot at the origin).
  Vec2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
  Rect localBounds() const {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
  }
  std::string name;

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vec2 pivot_;
  float pixelsPerUnit_ = 1;
};

}  // namespace eng
