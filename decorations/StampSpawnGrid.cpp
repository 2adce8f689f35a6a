/*
 * Hands out screen positions cell by cell, working out the column count once and stepping a stored
 * index with each call.
 */
#include "decorations/StampSpawnGrid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLeftEdge = 0.2f;
constexpr float kRightEdge = 0.8f;
constexpr float kCellOfScreenHeight = 0.1f;
constexpr int kLastRow = 2;

}  // namespace

StampSpawnGrid::StampSpawnGrid(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight), cell_(kCellOfScreenHeight * screenHeight) {
  float span = (kRightEdge - kLeftEdge) * screenWidth;
  // A window too narrow for one cell still needs a column, or the row would never wrap.
  columns_ = cell_ > 0 ? std::max(1, static_cast<int>(std::floor(span / cell_))) : 1;
}

eng::Vec3 StampSpawnGrid::GetNextPositionOnSpawnGrid() {
  // The row is centred on the screen: at 1920 x 1080 cells are 108 wide, ten columns fit, and x
  // runs from 474 to 1446, y from 828 down to 612.
  float x = cell_ / 2 + cell_ * index_.column + (screenWidth_ / 2.0f - columns_ * cell_ / 2);
  float y = cell_ - cell_ * index_.row + 2.0f * static_cast<float>(screenHeight_ / 3);
  if (++index_.column >= columns_) {
    index_.column = 0;
    if (++index_.row > kLastRow) index_.row = 0;
  }
  return {x, y, -2};
}
