// A page picture as one alpha value per pixel (the line art is black), top row first.
#pragma once

#include <cstdint>
#include <vector>

namespace pagegen {

constexpr int kPageSize = 1024;
// The app reads alpha above this as line art and the rest as fillable.
constexpr uint8_t kFillableAlpha = 150;

struct AlphaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
};

}  // namespace pagegen
