// What the generator writes below its output folder: each brush's line texture and cap as an RGBA
// PNG, white wherever there is alpha, with alpha not premultiplied.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/mandalagen/AlphaImage.h"

namespace brushgen {

std::string LinePath(const std::string& out, std::string_view brush);
std::string CapPath(const std::string& out, std::string_view brush);

// Empty, with a line on stderr, when encoding fails.
std::vector<uint8_t> EncodeWhitePng(const pagegen::AlphaImage& image);
// False, with a line on stderr, when the brush is unknown or a file cannot be written.
bool WriteBrush(const std::string& out, std::string_view brush);

}  // namespace brushgen
