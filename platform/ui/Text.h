// The text graphic: plain UTF-8 text (never markup) in a TextStyle, laid out in its rectangle by
// the text engine and drawn from a texture rasterised at the pixel scale it is shown at, so an
// unchanged text costs one textured rectangle a frame. The graphic's colour fills the glyphs (the
// style's colour is not used). Reports its measured size to layouts, and caret and character
// geometry to input fields. Built on TextLayout and Graphic.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/TextLayout.h"
#include "platform/text/TextStyle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"

namespace eng {

class Texture2D;

class Text : public Graphic, public LayoutSource {
 public:
  Text();
  ~Text() override;

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  const TextStyle& style() const { return style_; }
  void SetStyle(const TextStyle& style);
  void SetFontSize(float size);

  // Laid out in the rectangle, in pixels from its top-left corner, y down (TextLayout's terms).
  const TextExtents& Measure();
  // In local units: the caret before the byte `index` (zero width, one line high), the boxes of
  // the characters in [begin, end), and the byte index nearest a point.
  Rect CaretRect(size_t index);
  std::vector<Rect> CharacterRects(size_t begin, size_t end);
  size_t IndexAt(Vec2 local);

  void Draw(RenderContext& context, float groupAlpha) override;

  // The unwrapped width of the text, and its height when wrapped in the current width.
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  TextStyle LayoutStyle(float scale) const;
  TextLayout& LocalLayout();
  TextLayout& LayoutAtScale(float scale, Vec2 box);
  Vec2 ToLocal(TextLayout& layout, int pangoX, int pangoY);

  std::string text_;
  TextStyle style_;
  TextLayout layout_;  // local units, box = rectangle
  std::unique_ptr<TextLayout> scaled_;
  mutable std::unique_ptr<TextLayout> measure_;
  std::shared_ptr<Texture2D> raster_;
  const TextLayout* rasterLayout_ = nullptr;
  uint64_t rasterPasses_ = 0;
  Vec2Int rasterSize_;
};

}  // namespace eng
