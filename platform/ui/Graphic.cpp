/*
 * Holds the colour state that drawing multiplies together; each setter returns early on an equal
 * value, so MarkChanged runs only for a real change.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/GameObject.h"

namespace eng {

void Graphic::SetColor(const Color& color) {
  if (color == color_) return;
  color_ = color;
  MarkChanged();
}

void Graphic::SetRaycastTarget(bool value) {
  if (value == raycastTarget_) return;
  raycastTarget_ = value;
  MarkChanged();
}

void Graphic::SetStateTint(const Color& tint) {
  if (tint == stateTint_) return;
  stateTint_ = tint;
  MarkChanged();
}

void Graphic::SetAlphaMultiplier(float alpha) {
  alpha = Clamp01(alpha);
  if (alpha == alphaMultiplier_) return;
  alphaMultiplier_ = alpha;
  MarkChanged();
}

Color Graphic::DrawColor(float groupAlpha) const {
  Color c = color_ * stateTint_;
  c.a *= alphaMultiplier_ * groupAlpha;
  return c;
}

Rect Graphic::DrawBounds() const { return transform()->rect(); }

// A matrix scaling by 2 and 8 has determinant 16 and gives 4. fabs matters because a matrix that
// flips y has a negative determinant.
float Graphic::PixelScale(const Affine2D& matrix) {
  return static_cast<float>(std::sqrt(std::fabs(matrix.Determinant())));
}

}  // namespace eng
