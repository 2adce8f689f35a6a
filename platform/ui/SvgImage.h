// SVG icons: an SVG document rendered with librsvg at the pixel size it is shown at (aspect kept by
// default), tinted by the graphic's colour; what the document paints in currentColor is white, so
// line icons take the colour they are given. Documents and their renderings are shared and cached
// by content and size, so a row of equal icons renders once. Built on librsvg, Cairo and Graphic.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"

namespace eng {

class Sprite;
class SvgDocument;
class Texture2D;

class SvgImage : public Graphic, public LayoutSource {
 public:
  // False (one log line, nothing drawn) for a document librsvg cannot read.
  bool SetSvg(std::string_view document);
  // A document from the packed resources.
  bool LoadSvg(const std::string& resourcePath);
  bool hasDocument() const { return document_ != nullptr; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value);
  // The document's own size in pixels (its width and height, or its view box).
  Vec2 intrinsicSize() const;

  // A picture of an icon from the packed resources for places that show sprites (a tile's
  // picture): `size` pixels square, the icon inset by `margin` of the size on each side and painted
  // in `color` where it uses currentColor. Null, with one log line, when it cannot be read.
  static std::shared_ptr<Sprite> RenderIconSprite(const std::string& resourcePath, int size, float margin, Color color);

  void Draw(RenderContext& context, float groupAlpha) override;
  float preferredWidth() const override { return intrinsicSize().x; }
  float preferredHeight() const override { return intrinsicSize().y; }

 private:
  Rect DrawRect(const Rect& rect) const;

  std::shared_ptr<SvgDocument> document_;
  std::shared_ptr<Texture2D> raster_;
  Vec2Int rasterSize_;
  bool preserveAspect_ = true;
};

}  // namespace eng
