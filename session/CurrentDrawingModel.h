// The drawing that is open on the canvas: its page, canvas size and zoomed-out corners.
#pragma once

#include <array>
#include <memory>

#include "platform/Math.h"

class ColoringPageModel;

class CurrentDrawingModel {
 public:
  std::shared_ptr<ColoringPageModel> ColoringPage;
  eng::Vec2 DrawingSize;
  eng::Vec2Int DrawingSizeInt;
  std::array<eng::Vec3, 4> DrawingWorldSpaceCornersZoomedOut{};
  std::array<eng::Vec3, 4> DrawingScreenSpaceCornersZoomedOut{};
  eng::Vec2Int ColoringPageSizeInt;

  // Stores the size (truncated for the integer form) and logs it.
  void SetCurrentDrawingSize(eng::Vec2 size);
};
