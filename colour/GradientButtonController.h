// One gradient preset of the extend bar: its picture is a copy of the button's pattern that the
// preset's painter shades in the current colour, and choosing it hands the preset to the fill tool.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Object.h"

namespace eng {
class Image;
class Texture2D;
}  // namespace eng

class GradientPainter;

class gradientButtonController : public eng::Component {
 public:
  // Seconds of game time the bar stays up after a choice, so the user sees what was chosen.
  static constexpr float CLOSE_DELAY = 0.3f;

  // Scene data: the pattern, the image that shows it and the painter holding the preset (on the
  // image's object).
  std::shared_ptr<eng::Texture2D> baseTexture;
  eng::Ref<eng::Image> gradientImage;
  eng::Ref<GradientPainter> gradientCreator;

  bool WantsUpdate() const override { return false; }

  // Paints the picture in the current colour; the first time it makes the button's own copy.
  void ChangeColor();
  // The preset toggle's change: on, the preset becomes the fill tool's and the bar closes shortly.
  void applyValues(bool thisButtonActive);

  const std::shared_ptr<eng::Texture2D>& ButtonTexture() const { return buttonTexture; }
  bool IsBaseTextureCreated() const { return isBaseTextureCreated; }

 private:
  bool CreateButtonTexture();

  std::shared_ptr<eng::Texture2D> buttonTexture;
  bool isBaseTextureCreated = false;
};
