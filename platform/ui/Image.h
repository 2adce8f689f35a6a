// Images: a sprite (whole, aspect-preserving or nine-sliced), a plain colour, a four-corner colour
// gradient or a gradient bar (a colour picker's hue, saturation, value and alpha bars), or a
// rounded rectangle; any of them over an optional soft shadow (the app's card look). Tinted by
// the graphic's colour; hit-testable by sprite alpha. Built on Graphic and ShapeTextures.
#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "platform/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ShapeTextures.h"
#include "platform/ui/UiDraw.h"

namespace eng {

enum class ImageType { Simple, Sliced };

// A shadow of the image's shape, shifted by `offset` and blurred `blur` local units to each side.
struct ImageShadow {
  Color color = Color::Clear();
  Vec2 offset;
  float blur = 0;
  bool operator==(const ImageShadow&) const = default;
};

class Image : public Graphic, public LayoutSource {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  ImageType type() const { return type_; }
  void SetType(ImageType type);
  // Nine-slice borders in sprite texels.
  const SliceBorder& border() const { return border_; }
  void SetBorder(const SliceBorder& border);
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool value);
  // Slice borders are drawn this many times smaller (larger below 1).
  void SetPixelsPerUnitMultiplier(float value);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value);
  // Hits need at least this sprite alpha (0 to 1) under the point; 0 tests nothing.
  float alphaHitTestMinimumThreshold() const { return alphaThreshold_; }
  void SetAlphaHitTestMinimumThreshold(float threshold);
  // Sizes the rectangle to the sprite.
  void SetNativeSize();

  // Gradients replace the sprite and the plain colour; the graphic's colour still multiplies them.
  void SetCornerColors(const Color& bottomLeft, const Color& topLeft, const Color& topRight, const Color& bottomRight);
  // Stops from 0 (left, or bottom when vertical) to 1.
  void SetGradient(std::vector<GradientStop> stops, bool vertical);
  void ClearGradient();
  bool hasGradient() const { return gradient_ != nullptr; }

  // Rounds the corners of an image without a sprite or gradient (local units).
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float radius);
  const ImageShadow& shadow() const { return shadow_; }
  void SetShadow(const ImageShadow& shadow);

  uint64_t changedStamp() const override;
  Rect DrawBounds() const override;
  void Draw(RenderContext& context, float groupAlpha) override;
  bool IsRaycastLocationValid(Vec2 local) const override;

  float preferredWidth() const override;
  float preferredHeight() const override;

  // What makes two baked shapes (with their shadows) the same picture: sizes in pixels and colours.
  struct BakeKey {
    int width = 0, height = 0, radius = 0, blur = 0, offsetX = 0, offsetY = 0;
    Color32 body, shadow;
    auto Tie() const {
      return std::tie(width, height, radius, blur, offsetX, offsetY, body.r, body.g, body.b, body.a, shadow.r, shadow.g,
                      shadow.b, shadow.a);
    }
    bool operator==(const BakeKey& o) const { return Tie() == o.Tie(); }
    bool operator<(const BakeKey& o) const { return Tie() < o.Tie(); }
  };

 private:
  struct Slices {
    float x[4], y[4];
  };
  Rect SpriteRect(const Rect& rect) const;  // where a simple sprite lands (aspect kept or not)
  Slices LocalSlices(const Rect& rect) const;
  float CornerRadiusIn(const Rect& rect) const;
  void DrawBody(RenderContext& context, const Rect& rect, float scale, const Color& tint);
  bool DrawBaked(RenderContext& context, const Rect& rect, float scale, float groupAlpha);
  void DrawSprite(RenderContext& context, const Rect& rect, const Color& tint);
  void DrawSimpleSprite(RenderContext& context, const Rect& to, const Color& tint);
  void DrawRounded(RenderContext& context, const Rect& rect, float scale, const Color& tint);
  void DrawShadow(RenderContext& context, const Rect& rect, float scale, float alpha, bool bodyOpaque);
  bool SpriteAlphaHit(Vec2 local, const Rect& rect) const;

  std::shared_ptr<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  SliceBorder border_;
  bool fillCenter_ = true;
  float pixelsPerUnitMultiplier_ = 1;
  bool preserveAspect_ = false;
  float alphaThreshold_ = 0;
  std::shared_ptr<Texture2D> gradient_;
  Rect gradientTexels_;
  float cornerRadius_ = 0;
  ImageShadow shadow_;
  // The shared shape textures last drawn, held so the cache keeps them while they are in use.
  std::shared_ptr<Texture2D> mask_, shadowMask_;
  // The sprite resampled to the pixel size it was shown at twice in a row, with what it came from.
  struct Resampled {
    std::shared_ptr<Texture2D> texture;
    const Texture2D* source = nullptr;
    uint64_t version = 0;
    Rect texels;
    Vec2Int size;
  };
  Resampled resampled_;
  Vec2Int lastSpriteSize_;
  struct Baked {
    std::shared_ptr<Texture2D> texture;
    BakeKey key;
  };
  Baked baked_;
  Vec2Int lastShapeSize_;
};

}  // namespace eng
