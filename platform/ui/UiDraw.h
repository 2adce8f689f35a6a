// Drawing helpers the graphics share: solid rectangles and nine-slice pictures. Both are cut into
// pieces that, for UI on whole pixels at the scale its textures were made for, take the blitter's
// unscaled path (a tinted copy), several times cheaper than filtering. Built on RenderContext.
#pragma once

#include <span>

#include "platform/Math.h"
#include "platform/Texture.h"

namespace eng {

class RenderContext;

// Nine-slice borders, in texels or local units.
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool operator==(const SliceBorder&) const = default;
};

// How the middle patches of a nine-slice are drawn: stretched, tiled at one texel a pixel (for
// textures whose middle is the same all along, made at the scale shown), filled with the tint
// (for an opaque white middle), or left out.
enum class PatchFill { Stretch, Tile, Solid, None };
struct SliceFill {
  PatchFill edges = PatchFill::Stretch;
  PatchFill center = PatchFill::Stretch;
};

// The tint over `local`.
void FillRect(RenderContext& context, const Rect& local, const Color& tint);

// `texels` of `texture` cut at `texelBorder` onto `local` cut at `localBorder`; borders shrink in
// proportion where the rectangle is smaller than they are. Parts inside `covered` (local
// rectangles something opaque is drawn over next) are left out.
void DrawSliced(RenderContext& context, const Texture2D& texture, const Rect& texels, const SliceBorder& texelBorder,
                const Rect& local, const SliceBorder& localBorder, const Color& tint, SliceFill fill = {},
                std::span<const Rect> covered = {});

// Slice edges along one axis: start, start + lo, end - hi, end, with lo and hi shrunk to fit.
void SliceEdges(float start, float size, float lo, float hi, float out[4]);

}  // namespace eng
