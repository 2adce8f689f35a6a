// Renders a UTF-8 string into a texture with Pango and PangoCairo: font family, pixel size, bold
// and colour. The string is always plain text, never markup, so "<b>" shows as typed. Lines break
// only at '\n'. Built on Pango, PangoCairo and Cairo image surfaces.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/Texture.h"

namespace eng {

struct TextRasterStyle {
  std::string family = "Comfortaa";  // a fontconfig family name; missing families fall back
  float pixelSize = 32;
  bool bold = false;
  Color color = Color::Black();
};

class TextRaster {
 public:
  // An RGBA32 texture (not premultiplied, rows from the bottom) just large enough for the text's
  // logical and ink extents; null for an empty string or a refused size. Invalid UTF-8 bytes show
  // as replacement characters.
  static std::shared_ptr<Texture2D> Render(std::string_view utf8, const TextRasterStyle& style);
  // The size Render would give, in pixels; zero for an empty string.
  static Vec2Int Measure(std::string_view utf8, const TextRasterStyle& style);
};

}  // namespace eng
