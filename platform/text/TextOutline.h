// Text outlines: a layout's glyph outlines stroked once into an A8 mask and painted from it while
// the layout and the context's scale and rotation stay the same, since stroking glyph paths costs
// milliseconds a frame. Built on Cairo and PangoCairo.
#pragma once

#include <cstdint>

#include "platform/Math.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoLayout PangoLayout;

namespace eng {

class TextOutline {
 public:
  TextOutline() = default;
  ~TextOutline();
  TextOutline(const TextOutline&) = delete;
  TextOutline& operator=(const TextOutline&) = delete;

  // Paints the outline, `width` pixels outside the glyph edges, of `layout` whose origin is cr's
  // user-space origin. `ink` bounds the outlined glyphs in layout coordinates; `layoutPass` tells a
  // changed layout from the one the mask was made for.
  void Draw(cairo_t* cr, PangoLayout* layout, const Rect& ink, float width, const Color& color, uint64_t layoutPass);

 private:
  struct Key {
    double xx = 0, yx = 0, xy = 0, yy = 0;  // the context's scale and rotation
    uint64_t layoutPass = 0;
    bool operator==(const Key&) const = default;
  };
  void Build(const Key& key, double originX, double originY, PangoLayout* layout, const Rect& ink, float width);
  void Release();

  cairo_surface_t* mask_ = nullptr;
  Key key_;
  double builtOriginX_ = 0, builtOriginY_ = 0;  // device position of the layout origin when built
  int maskX_ = 0, maskY_ = 0;                    // device position of the mask's top-left then
};

}  // namespace eng
