// Textures prepared for lines: premultiplied float texels, rows from the bottom, with box-filtered
// halvings, so a line a few pixels wide samples a picture near its own size instead of skipping
// most of a large one. A white picture (as brushes are: the tint gives the colour) keeps its alpha
// only. Prepared once per texture version on the main thread and shared.
#pragma once

#include <memory>
#include <vector>

namespace eng {
class Texture2D;
}

namespace eng::lines {

struct TexelLevel {
  int width = 0;
  int height = 0;
  int channels = 4;           // 4: r, g, b, a premultiplied; 1: alpha of a white picture
  std::vector<float> texels;  // 0..1
  float inverseWidth = 1;

  const float* At(int x, int y) const { return &texels[(static_cast<size_t>(y) * width + x) * channels]; }
};

struct TexelPyramid {
  std::vector<TexelLevel> levels;  // the texture itself first, then halvings down to one row

  // The smallest level at least `rows` texels tall (the texture itself when it is not taller).
  const TexelLevel& ForRows(float rows) const;
};

// The prepared texels of `texture` as it is now; null for a null texture.
std::shared_ptr<const TexelPyramid> PrepareTexels(const std::shared_ptr<Texture2D>& texture);

}  // namespace eng::lines
