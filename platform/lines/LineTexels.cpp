/*
 * Turns a texture into a stack of float pictures, each half the size of the one before, and caches
 * the stack per texture. PrepareTexels() returns the cached stack while the texture's version is
 * unchanged; otherwise it converts the pixels, shrinking large pictures first, and halves them
 * down to one row. The cache has no lock, so calls have to stay on one thread, while finished
 * stacks are const and can be shared.
 */
#include "platform/lines/LineTexels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/Texture.h"

namespace eng::lines {
namespace {

// A line is a few dozen pixels wide: a larger picture is first made this small, so its floats stay
// a few megabytes.
constexpr int64_t kMostTexels = 1 << 18;

// The cache is keyed by address, which a new texture may inherit from a destroyed one. The weak
// pointer tells the two apart without keeping the texture alive.
struct Prepared {
  std::weak_ptr<Texture2D> texture;
  uint64_t version = 0;
  std::shared_ptr<const TexelPyramid> texels;
};

TexelLevel LevelOf(const Texture2D& texture) {
  std::vector<Color32> pixels = texture.GetPixels32();
  // Clear pixels pass whatever their colour, as premultiplying turns it to zero anyway.
  bool white = std::all_of(pixels.begin(), pixels.end(),
                           [](Color32 c) { return c.a == 0 || (c.r == 255 && c.g == 255 && c.b == 255); });
  TexelLevel level{texture.width(), texture.height(), white ? 1 : 4, {}, 1.0f / static_cast<float>(texture.width())};
  level.texels.resize(pixels.size() * static_cast<size_t>(level.channels));
  for (size_t i = 0; i < pixels.size(); ++i) {
    float a = pixels[i].a / 255.0f;
    float* t = &level.texels[i * static_cast<size_t>(level.channels)];
    if (white) {
      t[0] = a;
      continue;
    }
    // Red 200 at alpha 128 is stored as 0.784 * 0.502 = 0.394.
    t[0] = pixels[i].r / 255.0f * a;
    t[1] = pixels[i].g / 255.0f * a;
    t[2] = pixels[i].b / 255.0f * a;
    t[3] = a;
  }
  return level;
}

// Averages 2 x 2 texels; along x the picture repeats, so the last column pairs with the first.
TexelLevel Halve(const TexelLevel& from) {
  TexelLevel to{std::max(from.width / 2, 1), std::max(from.height / 2, 1), from.channels, {}, 0};
  to.inverseWidth = 1.0f / static_cast<float>(to.width);
  to.texels.resize(static_cast<size_t>(to.width) * to.height * static_cast<size_t>(to.channels));
  for (int y = 0; y < to.height; ++y)
    for (int x = 0; x < to.width; ++x) {
      // In a picture one column wide the modulo makes x0 and x1 both 0, so that column is averaged
      // with itself.
      int x0 = (2 * x) % from.width, x1 = (2 * x + 1) % from.width;
      int y0 = std::min(2 * y, from.height - 1), y1 = std::min(2 * y + 1, from.height - 1);
      float* out = &to.texels[(static_cast<size_t>(y) * to.width + x) * static_cast<size_t>(to.channels)];
      for (int c = 0; c < to.channels; ++c)
        out[c] = (from.At(x0, y0)[c] + from.At(x1, y0)[c] + from.At(x0, y1)[c] + from.At(x1, y1)[c]) * 0.25f;
    }
  return to;
}

}  // namespace

const TexelLevel& TexelPyramid::ForRows(float rows) const {
  // With heights 64, 32 and 16 and 20 rows wanted, the walk steps to 32 and stops there, as 16 is
  // too short.
  size_t k = 0;
  while (k + 1 < levels.size() && static_cast<float>(levels[k + 1].height) >= rows) ++k;
  return levels[k];
}

std::shared_ptr<const TexelPyramid> PrepareTexels(const std::shared_ptr<Texture2D>& texture) {
  if (!texture) return nullptr;
  static std::map<const Texture2D*, Prepared> prepared;
  Prepared& entry = prepared[texture.get()];
  if (entry.texels && entry.version == texture->version() && entry.texture.lock() == texture) return entry.texels;
  // The current key is spared because `entry` refers to it; erasing other keys leaves a map
  // reference valid.
  std::erase_if(prepared, [&](const auto& e) { return e.first != texture.get() && e.second.texture.expired(); });
  auto pyramid = std::make_shared<TexelPyramid>();
  int64_t texels = static_cast<int64_t>(texture->width()) * texture->height();
  if (texels > kMostTexels) {
    // A 1024 x 1024 picture gives k = 0.5 and so 512 x 512, exactly the limit. Resizing a clone
    // leaves the caller's texture as it was.
    double k = std::sqrt(static_cast<double>(kMostTexels) / static_cast<double>(texels));
    std::shared_ptr<Texture2D> smaller = texture->Clone();
    smaller->Resize(std::max(static_cast<int>(texture->width() * k), 1),
                    std::max(static_cast<int>(texture->height() * k), 1));
    pyramid->levels.push_back(LevelOf(*smaller));
  } else {
    pyramid->levels.push_back(LevelOf(*texture));
  }
  while (pyramid->levels.back().height > 1) pyramid->levels.push_back(Halve(pyramid->levels.back()));
  entry = {texture, texture->version(), pyramid};
  return pyramid;
}

}  // namespace eng::lines
