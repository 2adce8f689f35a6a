// A page picture as one alpha value per pixel (the line art is black), top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pagegen {

constexpr int kPageSize = 1024;
// The app reads alpha above this as line art and the rest as fillable.
constexpr uint8_t kFillableAlpha = 150;

struct AlphaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;

  bool Fillable(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x] <= kFillableAlpha; }
};

}  // namespace pagegen
