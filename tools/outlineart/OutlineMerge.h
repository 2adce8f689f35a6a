// Where a filled shape's edge runs beside a line the artist drew, its outline would double that
// line, with a sliver between the two; such outlines are left out, and kept only where the art has
// no line, reaching along the shape's edge until they meet the line they end at. A line that stops
// short beside a kept outline is joined to it.
#pragma once

#include <cstdint>
#include <vector>

#include "catalogue/mandalagen/AlphaImage.h"

namespace outlineart {

// An outline is left out where its edge lies within this many pixels of a line.
constexpr int kOutlineClearance = 16;
// How far a kept outline reaches back along its edge towards the line it ends at.
constexpr int kOutlineReach = 24;

// Clears the pixels of `outlines` whose shape edge (a change of id in `shapeIds`, one per pixel,
// 0 for none) lies beside a line of `lines`, and draws the joins. Beyond a line's end (`lineEnds`:
// a dot of the line's width on each) the edge is not beside it but carries it on. The shapes that
// `keptShapes` marks (by index) keep all their outline. Returns the outline pixels cleared.
int DropOutlinesBesideLines(const pagegen::AlphaImage& lines, const pagegen::AlphaImage& lineEnds,
                            const std::vector<uint32_t>& shapeIds, const std::vector<char>& keptShapes,
                            pagegen::AlphaImage& outlines);

}  // namespace outlineart
