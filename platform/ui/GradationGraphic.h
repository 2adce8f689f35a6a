// A graphic filled with four corner colours blended bilinearly (a colour picker's fields, bars and
// swatches), optionally with rounded corners, multiplied by the graphic's colour. Shown at a steady
// pixel size it is baked once per change into a picture of that size and then copied unscaled.
// Without corner colours it is a plain rectangle of the graphic's colour. Built on Graphic.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/Texture.h"
#include "platform/ui/Graphic.h"

namespace eng {

class GradationGraphic : public Graphic {
 public:
  // Corner order: bottom-left, top-left, top-right, bottom-right.
  using Corners = std::array<Color32, 4>;

  const std::optional<Corners>& cornerColors() const { return corners_; }
  void SetCornerColors(const Corners& corners);
  void ClearCornerColors();
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float radius);

  // The blend at (u, v), each 0..1 from the bottom-left corner.
  static Color32 Blend(const Corners& corners, float u, float v);
  // A picture of width x height pixels (rows from the bottom) of the blend, sampled at pixel
  // centres, with corners of `radius` pixels rounded off by coverage.
  static std::shared_ptr<Texture2D> Bake(const Corners& corners, int width, int height, float radius);

  void Draw(RenderContext& context, float groupAlpha) override;

 private:
  std::optional<Corners> corners_;
  float cornerRadius_ = 0;
  struct Baked {
    std::shared_ptr<Texture2D> texture;
    Corners corners{};
    int radius = -1;
  };
  Baked baked_;
};

}  // namespace eng
