// The index screen's background picture: the app's warm light background in a soft vertical
// gradient, lighter at the top, with two large faint rosettes running off the top-right and
// bottom-left edges, so that the white tiles drawn over it stay what the eye reads.
#pragma once

#include <cstdint>
#include <vector>

namespace pagegen {

// Portrait 9:16; the app draws it filling the whole screen, cropping what does not fit.
constexpr int kBackgroundWidth = 1440;
constexpr int kBackgroundHeight = 2560;

// 0xRRGGBB, the same values as the app's style: its background colour (the bottom of the
// gradient) and its accent (the rosettes' lines).
constexpr uint32_t kBackgroundColour = 0xFFF8F0;
constexpr uint32_t kAccentColour = 0x21786F;

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // three bytes a pixel, top row first
};

RgbImage PaintIndexBackground();

}  // namespace pagegen
