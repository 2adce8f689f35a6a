/*
 * Holds a sprite, tint and flips, and turns them into one textured rectangle for the render
 * context. Setters ignore equal values and otherwise record either a shape change or a tint
 * change, which the change queries later compare with a caller's stamp. Both draw methods go
 * through LocalBounds, so a missing sprite, zero alpha or an empty rectangle draws nothing.
 */
#include "platform/SpriteRenderer.h"

#include "platform/RenderContext.h"

namespace eng {

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  MarkChanged();
}

void SpriteRenderer::SetColor(const Color& color) {
  if (color == color_) return;
  color_ = color;
  MarkTintChanged();
}

void SpriteRenderer::SetFlip(bool x, bool y) {
  if (x == flipX_ && y == flipY_) return;
  flipX_ = x;
  flipY_ = y;
  MarkChanged();
}

bool SpriteRenderer::LocalBounds(Rect& out) const {
  if (!sprite_ || color_.a <= 0) return false;
  out = sprite_->localBounds();
  // Flipping mirrors about the object's origin (the pivot), not within the rectangle.
  if (flipX_) out.x = -out.xMax();
  // A span of -1 to 3 becomes -3 to 1: the old top, negated, is the new bottom, and the height
  // stays.
  if (flipY_) out.y = -out.yMax();
  return out.width > 0 && out.height > 0;
}

void SpriteRenderer::Draw(RenderContext& context) const {
  Rect local;
  if (!LocalBounds(local)) return;
  context.DrawTexture(*sprite_->texture(), sprite_->rect(), local, color_, flipX_, flipY_);
}

void SpriteRenderer::DrawUntinted(RenderContext& context) const {
  Rect local;
  if (!LocalBounds(local)) return;
  context.DrawTexture(*sprite_->texture(), sprite_->rect(), local, Color::White(), flipX_, flipY_);
}

// Tells whether the shape and the texture's pixels are unchanged since the stamp; it does not test
// that the tint did change.
bool SpriteRenderer::OnlyTintChangedSince(uint64_t stamp) const {
  return shapeChanged_ <= stamp && !(sprite_ && sprite_->texture()->version() > stamp);
}

bool SpriteRenderer::ChangedSince(uint64_t stamp) const {
  return Renderer::ChangedSince(stamp) || (sprite_ && sprite_->texture()->version() > stamp);
}

// RGB24 has no alpha channel and reads as fully opaque, so only the tint's alpha is left to check.
bool SpriteRenderer::DrawsOpaque() const {
  return sprite_ && color_.a >= 1 && sprite_->texture()->format() == TextureFormat::RGB24;
}

// Builds the texture's cached surface ahead of drawing; later Surface() calls return it until the
// texture's version moves.
void SpriteRenderer::PrepareDraw() const {
  if (sprite_) sprite_->texture()->Surface();
}

}  // namespace eng
