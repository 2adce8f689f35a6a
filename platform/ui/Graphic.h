// The base of everything a canvas draws: a colour, whether it is a raycast target, and the two
// multipliers controls apply on top of the colour (a selectable's state tint, a toggle's shown
// alpha). Subclasses draw through a RenderContext whose matrix maps their rectangle to pixels.
#pragma once

#include "platform/Math.h"
#include "platform/ui/UIBehaviour.h"

namespace eng {

class RenderContext;

class Graphic : public UIBehaviour {
 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& color);
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value);
  // Multiplies the colour by a control's state (pressed, disabled) without changing `color`.
  const Color& stateTint() const { return stateTint_; }
  void SetStateTint(const Color& tint);
  // Multiplies the alpha; a toggle shows and hides its mark with it.
  float alphaMultiplier() const { return alphaMultiplier_; }
  void SetAlphaMultiplier(float alpha);

  // The colour drawn under canvas groups whose alphas multiply to `groupAlpha`.
  Color DrawColor(float groupAlpha) const;

  // The local box the drawing may touch: the rectangle, or more when a shadow reaches out.
  virtual Rect DrawBounds() const;
  // Draws with `context.matrix()` mapping this object's local space to target pixels.
  virtual void Draw(RenderContext& context, float groupAlpha) = 0;
  // Whether a local point inside the rectangle counts as a hit (alpha tests refine it).
  virtual bool IsRaycastLocationValid(Vec2 /*local*/) const { return true; }

  // Target pixels per local unit under `matrix` (the square root of its area scale).
  static float PixelScale(const Affine2D& matrix);

 private:
  Color color_ = Color::White();
  Color stateTint_ = Color::White();
  float alphaMultiplier_ = 1;
  bool raycastTarget_ = true;
};

}  // namespace eng
