// Compact PNG files through libspng: line art as a 4-bit palette of black at 16 alpha levels,
// grey-level pictures as 8-bit grey and opaque colour pictures of few colours as an 8-bit palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AlphaImage.h"

namespace pagegen {

// Rounds every alpha to the nearest of the palette's levels on the same side of kFillableAlpha, so
// that no pixel changes between line art and fillable.
void QuantiseToLineArtLevels(AlphaImage& image);
std::vector<uint8_t> EncodeLineArtPng(const AlphaImage& image);
std::vector<uint8_t> EncodeGreyPng(const std::vector<uint8_t>& grey, int width, int height);
// `rgba` holds four bytes a pixel, straight alpha, top row first.
std::vector<uint8_t> EncodeRgbaPng(const std::vector<uint8_t>& rgba, int width, int height);
// `rgb` holds three bytes a pixel, top row first. The palette is the picture's 256 most common
// colours; any other colour is drawn as the nearest of them.
std::vector<uint8_t> EncodePalettePng(const std::vector<uint8_t>& rgb, int width, int height);
// False, with a line on stderr, when the file cannot be written.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace pagegen
