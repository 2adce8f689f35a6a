// The line settings: the button of the tool bar, whose example shows the brush in the current colour
// (the rainbow brush in its own colours), and the example line of the line styles, which shows the
// chosen brush at the chosen width.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace eng {
class GameObject;
class Image;
class Sprite;
}  // namespace eng

class LineDrawer;

class lineSettingsButton : public eng::Component {
 public:
  // Scene data: the example image; the line tool and the brush pictures by brush name, from which
  // the example follows the brush (absent ones leave the picture as it is).
  eng::Ref<eng::Image> exampleImage;
  eng::Ref<LineDrawer> lineTool;
  std::map<std::string, std::shared_ptr<eng::Sprite>> brushPictures;
  std::shared_ptr<eng::Sprite> rainbowPicture;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  // The example takes the current colour, or shows the rainbow untinted.
  void ChangeColor();
  void setImage(std::shared_ptr<eng::Sprite> exampleSprite);
};

class SetExampleLineTexture : public eng::Component {
 public:
  // The line choice whose example carries its own colours.
  static constexpr const char* RAINBOW_CHOICE = "rainbow";

  bool WantsUpdate() const override { return false; }

  // The example's height becomes `width`; its width stays.
  void setLineWidth(float width);
  // The example shows the picture of the source's image; the rainbow choice shows it untinted and
  // remembers the tint, which any other choice gets back.
  void setTexture(const eng::GameObject* srcObject);
  eng::Color PrevColor() const { return prevColor; }

 private:
  eng::Color prevColor = eng::Color::White();
};
