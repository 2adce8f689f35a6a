// Draws a sprite at its object's transform, tinted (multiplied) by `color`, optionally flipped.
#pragma once

#include <memory>

#include "platform/Renderer.h"
#include "platform/Sprite.h"

namespace eng {

// The sprite may be null, and then nothing is drawn. It is shared, so edits to its texture are
// noticed through the texture's version and not through a setter here.
class SpriteRenderer : public Renderer {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  Color color() const { return color_; }
  void SetColor(const Color& color);
  bool flipX() const { return flipX_; }
  bool flipY() const { return flipY_; }
  void SetFlip(bool x, bool y);

  bool LocalBounds(Rect& out) const override;
  void Draw(RenderContext& context) const override;
  bool ChangedSince(uint64_t stamp) const override;
  void PrepareDraw() const override;
  bool DrawsOffMainThread() const override { return true; }
  bool DrawsOpaque() const override;
  bool OnlyTintChangedSince(uint64_t stamp) const override;
  Color tint() const override { return color_; }
  // Uses the same geometry as Draw with white in place of color_, yet still draws nothing when
  // color_ has zero alpha, because LocalBounds tests it.
  void DrawUntinted(RenderContext& context) const override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace eng
