// The sizes stamps and texts take: a new one's size at the current zoom, the limits as fractions
// of the canvas width, and the handle sizes that keep the tool frame usable on any screen.
#pragma once

#include "platform/Math.h"

namespace decorations {

constexpr float MIN_SIZE_SCREENWIDTH_PERCENTAGE = 0.2f;
constexpr float MAX_SIZE_SCREENWIDTH_PERCENTAGE = 0.8f;

// A new stamp stands 20 % of the screen height tall on screen whatever the zoom.
eng::Vec2 NewStampSize(int screenHeight, float zoomScale);
// (0.6, 0.35) of the screen width on screen, each side at least `minSize` and at most 10000.
eng::Vec2 NewTextSize(int screenWidth, float zoomScale, eng::Vec2 minSize);

// Keeps the width within 20 % to 80 % of `canvasWidth` (world units) divided by the object's own
// x scale, the aspect ratio unchanged. A size that is not finite or not positive comes back as the
// smallest square allowed.
eng::Vec2 CheckSizeBoundaries(eng::Vec2 size, float canvasWidth, float objectScale);

// The handles' side as a fraction of the screen height: 0.08 up to a 3.6-inch diagonal, falling
// linearly to 0.05 at 10 inches.
float HandleFraction(float diagonalInches);
// 1, or clamp(screen height / 900, 0.5, 1) on screens at most 900 pixels high.
float ToolsetScaleDownValue(int screenHeight);

// Where a new text appears when it was not dragged out: the middle, two thirds up.
eng::Vec3 DefaultTextPosition(int screenWidth, int screenHeight);

}  // namespace decorations
