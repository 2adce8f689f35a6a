// The grey-level masks of the gradient fill: radial (white centre to black edge), diagonal (a ramp
// from black at the bottom-left to white at the top-right) and ripple (rings fading outwards).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pagegen {

constexpr int kMaskSize = 512;

struct GradientMask {
  std::string name;             // file name without extension
  std::vector<uint8_t> grey;    // kMaskSize x kMaskSize, top row first
};

std::vector<GradientMask> GradientMasks();

}  // namespace pagegen
