// Pictures drawn with Cairo (text, SVG icons, shape masks) turned into textures the canvas draws
// tinted: an ARGB32 surface becomes an RGBA32 texture, an A8 surface an Alpha8 one, rows flipped to
// the textures' bottom-up order. Built on Cairo image surfaces and Texture2D.
#pragma once

#include <memory>

#include "platform/Math.h"
#include "platform/Texture.h"

typedef struct _cairo_surface cairo_surface_t;

namespace eng {

// Null for a surface that is not an ARGB32 or A8 image, or of a refused size.
std::shared_ptr<Texture2D> TextureFromSurface(cairo_surface_t* surface);

// `texels` (origin bottom-left) of a texture resampled to width x height with Cairo's good filter
// (nearest for point-filtered textures), in its own kind (an Alpha8 texture gives an Alpha8 one);
// null for an empty or refused size.
std::shared_ptr<Texture2D> ResampledTexture(const Texture2D& texture, const Rect& texels, int width, int height);

}  // namespace eng
