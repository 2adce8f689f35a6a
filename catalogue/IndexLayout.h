// The index screen's frame: keeps the content below the screen's top safe-area inset, puts the
// packed background picture in, and shows only the decorations the theme asks for (the boy bobbing
// up and down while the screen is shown).
#pragma once

#include <memory>

#include "platform/Component.h"

namespace eng {
class GameObject;
class Image;
class Sequence;
class Transform;
}  // namespace eng

class IndexLayout : public eng::Component {
 public:
  static constexpr const char* IMG_BACKGROUND_FILE_NAME = "Images/GUI/background-wide-clean-large";
  // The boy's bob: up to this local height, held there, and back, each leg in BOY_LEG_SECONDS.
  static constexpr float BOY_TOP_Y = 230;
  static constexpr float BOY_LEG_SECONDS = 2;

  // Scene values.
  eng::Transform* indexContainer = nullptr;
  eng::Transform* imgSafeArea = nullptr;
  eng::Image* imgBackground = nullptr;
  eng::Transform* holderSunCloudsFront = nullptr;
  eng::Transform* holderSunCloudsBack = nullptr;
  eng::GameObject* imgSky = nullptr;
  eng::GameObject* imgSun = nullptr;
  eng::GameObject* btnSun = nullptr;
  eng::GameObject* imgClouds = nullptr;
  eng::GameObject* imgVanes = nullptr;
  eng::GameObject* imgBoy = nullptr;
  std::shared_ptr<eng::Sequence> boySequence;

  bool WantsUpdate() const override { return false; }
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The screen's top safe-area inset, in the units of a parent `parentHeight` high.
  static float TopSafeAreaInset(float parentHeight);

 private:
  void SetSafeArea();
  void SetBackground();
  void SetDecorations();
  void StartBoySequence();
};
