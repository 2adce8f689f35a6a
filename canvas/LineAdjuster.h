// A post-processing step for a camera that renders into a texture: its picture passes through a
// Gaussian blur and then a sharpen, which evens out the stair-steps of lines drawn without
// antialiasing while keeping their edges firm. The adjusted picture is what a sprite shows.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/filters/ImageFilters.h"

namespace eng {
class Texture2D;
}

class LineAdjuster : public eng::Component {
 public:
  // Scene values.
  eng::GaussianBlur blur{0.6f};
  eng::Sharpen sharpen{0.5f, 1.0f};

  bool WantsUpdate() const override { return false; }

  // Renders the camera on this object now and adjusts its picture into adjusted(); false, with a
  // log line, without a camera rendering into a texture.
  bool Render();
  const std::shared_ptr<eng::Texture2D>& adjusted() const { return adjustedImage; }

 private:
  std::shared_ptr<eng::Texture2D> capturedImage;
  std::shared_ptr<eng::Texture2D> adjustedImage;
};
