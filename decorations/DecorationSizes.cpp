/*
 * Sizes and positions for new or resized decorations are computed here from screen measures alone,
 * without any state. An unusable zoom or scale counts as 1, so no division by zero can occur.
 */
#include "decorations/DecorationSizes.h"

#include <algorithm>
#include <cmath>

namespace decorations {

namespace {

constexpr float kStampOfScreenHeight = 0.2f;
constexpr eng::Vec2 kTextOfScreenWidth{0.6f, 0.35f};
constexpr float kLargestTextSide = 10000;

bool Usable(float v) { return std::isfinite(v) && v > 0; }

}  // namespace

// Dividing by the zoom cancels the magnification: height 1000 at zoom 2 gives 100.
eng::Vec2 NewStampSize(int screenHeight, float zoomScale) {
  float zoom = Usable(zoomScale) ? zoomScale : 1;
  float side = kStampOfScreenHeight * screenHeight / zoom;
  return {side, side};
}

// Neither side of minSize may exceed kLargestTextSide, or std::clamp is undefined.
eng::Vec2 NewTextSize(int screenWidth, float zoomScale, eng::Vec2 minSize) {
  float zoom = Usable(zoomScale) ? zoomScale : 1;
  return {std::clamp(kTextOfScreenWidth.x * screenWidth / zoom, minSize.x, kLargestTextSide),
          std::clamp(kTextOfScreenWidth.y * screenWidth / zoom, minSize.y, kLargestTextSide)};
}

// Only the width is held to the limits; the height follows by the ratio.
eng::Vec2 CheckSizeBoundaries(eng::Vec2 size, float canvasWidth, float objectScale) {
  float scale = Usable(objectScale) ? objectScale : 1;
  float max = canvasWidth * MAX_SIZE_SCREENWIDTH_PERCENTAGE / scale;
  float min = canvasWidth * MIN_SIZE_SCREENWIDTH_PERCENTAGE / scale;
  if (!Usable(size.x) || !Usable(size.y)) return {min, min};
  float ratio = size.x / size.y;
  if (size.x > max) size = {max, max / ratio};
  if (size.x < min) size = {min, min / ratio};
  return size;
}

// Falls as the screen grows: 0.08 up to 3.6 inches, 0.065 at 6.8, 0.05 from 10.
float HandleFraction(float diagonalInches) {
  constexpr float kSmall = 0.05f, kLarge = 0.08f;
  return std::clamp(kSmall + (kLarge - kSmall) * (10 - diagonalInches) / 6.4f, kSmall, kLarge);
}

// A height of 720 gives 0.8; below 450 it stays 0.5.
float ToolsetScaleDownValue(int screenHeight) {
  return screenHeight <= 900 ? std::clamp(screenHeight / 900.0f, 0.5f, 1.0f) : 1.0f;
}

eng::Vec3 DefaultTextPosition(int screenWidth, int screenHeight) {
  return {static_cast<float>(screenWidth / 2), static_cast<float>(2 * (screenHeight / 3)), 0};
}

}  // namespace decorations
