// Small textures images draw their shapes and gradients from. Rounded-rectangle masks and soft
// shadows are Alpha8 pictures made for nine-slicing: corner patches around a middle band of
// kShapeMiddle texels that is the same all along, so edges tile without scaling. They are shared
// and cached by size while in use; gradients are baked per image. Main thread only.
// Built on Cairo and Texture2D.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Texture.h"

namespace eng {

// A cache of textures by key that keeps nothing alive: an entry lasts while someone holds its texture.
template <class Key, class Make>
std::shared_ptr<Texture2D> CachedTexture(std::map<Key, std::weak_ptr<Texture2D>>& cache, const Key& key, Make make) {
  constexpr size_t kPruneAbove = 64;  // sizes that come and go (zooms) would otherwise pile up
  if (auto texture = cache[key].lock()) return texture;
  if (cache.size() > kPruneAbove) std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
  std::shared_ptr<Texture2D> texture = make();
  cache[key] = texture;
  return texture;
}

struct GradientStop {
  float position = 0;  // 0 to 1 along the bar
  Color color;
};

// Opaque white, 256 texels square, drawn tinted for plain colour rectangles.
std::shared_ptr<Texture2D> WhiteTexture();

inline constexpr int kShapeMiddle = 64;

// A mask whose corners are quarter circles of `radius` texels: (2 radius + kShapeMiddle) texels
// square, sliced at `radius` from each edge.
std::shared_ptr<Texture2D> RoundedRectMask(int radius);

// The same shape, blurred `blur` texels to each side and framed by `blur` clear texels: sliced at
// ShadowSlice(radius, blur) from each edge, (2 slice + kShapeMiddle) texels square.
std::shared_ptr<Texture2D> ShadowMask(int radius, int blur);
inline int ShadowSlice(int radius, int blur) { return radius + 2 * blur; }

// 2 x 2 texels: bottom-left, top-left, top-right, bottom-right. Drawn from texel centre to texel
// centre (texels 0.5 to 1.5) it is the bilinear four-corner gradient.
std::shared_ptr<Texture2D> CornerGradientTexture(const Color& bottomLeft, const Color& topLeft, const Color& topRight,
                                                 const Color& bottomRight);

// kGradientTexels texels along the bar (left to right, or bottom to top when vertical), two across.
inline constexpr int kGradientTexels = 256;
std::shared_ptr<Texture2D> BarGradientTexture(const std::vector<GradientStop>& stops, bool vertical);
// The colour of sorted stops at `t` (0 to 1); clear when there are none.
Color GradientColorAt(const std::vector<GradientStop>& stops, float t);

}  // namespace eng
