// Paints the picture of one fill area, or the preview of a gradient button: flat in the fill
// colour, or shaded toward the gradient colour through a radial, diagonal or ripple mask centred on
// the tapped point, optionally rotated and inverted, with bright and light colours shaded harder.
// A paint reads only the mask pixels its picture needs, into buffers kept per thread between paints;
// the pixels are those of the image filter chain (turn, crop, colour overlay, colour replace).
#pragma once

#include <memory>

#include "canvas/GradientType.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {
class Texture2D;
struct ColorReplace;
}  // namespace eng

class GradientPainter : public eng::Component {
 public:
  GradientType gradientType = GradientType::none;
  float intensity = 0;
  bool useInverse = false;
  float rotation = 0;  // degrees
  eng::Color gradientColor = eng::Color::White();
  eng::Color fillColor = eng::Color::White();
  // The gradient centre relative to the painted object's centre, in unzoomed canvas pixels.
  eng::Vec2 focusPositionWithinFillArea;

  // Grey-level masks; the packed ones under "GradientMasks/" are loaded when first needed.
  std::shared_ptr<eng::Texture2D> radialGradientTexture;
  std::shared_ptr<eng::Texture2D> diagonalGradientTexture;
  std::shared_ptr<eng::Texture2D> rippleGradientTexture;

  std::shared_ptr<eng::Texture2D> fillTexture;
  std::shared_ptr<eng::Texture2D> baseTexture;
  std::shared_ptr<eng::Texture2D> baseGradientMaskTexture;
  bool isInitializationDone = false;

  bool WantsUpdate() const override { return false; }

  // For a fill area: the object's sprite picture is painted from `baseTexture`, focused on the tap
  // (a world position). Nothing happens while the sprite has no picture.
  void setSpriteRenderSquareGradient(eng::Vec2 centerPosition, eng::Color baseColor,
                                     std::shared_ptr<eng::Texture2D> baseTexture);
  // For a gradient button: the UI image's whole picture, keeping its transparent pixels.
  void setImageGradientWithFullPicture(eng::Color baseColor);

  // A touch position of (0, 0) paints the whole mask without focus.
  void applyColoringAndGradient(eng::Vec2 touchPosition, eng::Color baseColor, bool maskTransparantPixels);

  // The mask taken to span a square centred on the focus that reaches the area's farthest edge,
  // with the area's rectangle cut out of it: offset and size as fractions of the mask.
  static eng::Rect GradientMaskCrop(eng::Vec2 focus, eng::Vec2 fillAreaSize);
  // The intensity with the brightness correction: bright and light colours are shaded harder,
  // at most twice the set intensity.
  static float CorrectedIntensity(eng::Color baseColor, float intensity);

 private:
  const eng::Texture2D* MaskPicture();
  // Paints `fillTexture` from `baseTexture` in the colour shaded by the mask, turned by `rotation`
  // and cut to `crop` (all of it when null), reading only the mask pixels the picture needs.
  void PaintShaded(const eng::Texture2D& maskPicture, const eng::Rect* crop, eng::Color baseColor,
                   const eng::ColorReplace& replace);
  // The painted picture's size in canvas pixels (a half-resolution area's pixels are 2 x 2).
  eng::Vec2 FillAreaSizeInCanvasPixels() const;
};
