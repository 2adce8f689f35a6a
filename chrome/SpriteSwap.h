// Two looks for an image, active and inactive (sprite and colour): inactive when enabled, disabled
// or, if asked, when the app's focus changes; SetActive shows the active look.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace eng {
class Sprite;
}

class SpriteSwap : public eng::Component {
 public:
  // The object whose image changes; its own object when empty.
  eng::Ref<eng::GameObject> imageSceneObject;
  std::shared_ptr<eng::Sprite> inActiveSprite;
  std::shared_ptr<eng::Sprite> activeSprite;
  eng::Color inactiveColor = eng::Color::White();
  eng::Color activeColor = eng::Color::White();
  bool setInactiveOnLoseFocus = false;

  void OnEnable() override { SetInActive(); }
  void OnDisable() override { SetInActive(); }
  void OnApplicationFocus(bool) override {
    if (setInactiveOnLoseFocus) SetInActive();
  }
  bool WantsUpdate() const override { return false; }

  // The active look; `flag` also says whether a change of focus turns it back.
  void SetActive(bool flag);
  void Swap() { SetActive(true); }
  void SetInActive();

 private:
  void Show(const std::shared_ptr<eng::Sprite>& sprite, const eng::Color& color);
};
