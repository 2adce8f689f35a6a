// The brushes' pictures: for each brush a line texture and an end cap, white with alpha only, so
// that the line's tint colours them.
//
// A line texture's x axis runs along the line and repeats every kLineLength columns; its y axis runs
// across the line, the picture's full height being the line's width. At texture scale 1 the picture
// keeps its aspect, so a kLineLength x kLineWidth texture repeats every 4 widths of length.
// A cap's x axis continues the line beyond its last point (x = 0 touches the line's end), its
// height is the line's width and its aspect gives the cap's length: kCapLength x kLineWidth is half
// a width long. The renderer mirrors the cap at the line's start, so a tap, two caps back to back,
// shows one round dot or one motif. A cap's column 0 is its line texture's column 0, so the two
// meet without a seam.
#pragma once

#include <string_view>
#include <vector>

#include "catalogue/mandalagen/AlphaImage.h"

namespace brushgen {

using pagegen::AlphaImage;

constexpr int kLineLength = 256;
constexpr int kLineWidth = 64;
constexpr int kCapLength = 32;

// The brushes' file names under LineTextures/ and LinecapTextures/, without ".png".
const std::vector<std::string_view>& BrushNames();
bool IsBrush(std::string_view name);

// Columns [startX, startX + columns) of the brush's endless line, top row first; the texture is the
// window at 0 of width kLineLength and every other window continues it periodically.
// Empty for a name that is no brush.
AlphaImage PaintLine(std::string_view brush, int startX = 0, int columns = kLineLength);
// The brush's end cap, kCapLength x kLineWidth, top row first; empty for a name that is no brush.
AlphaImage PaintCap(std::string_view brush);

}  // namespace brushgen
