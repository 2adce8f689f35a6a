// The colour bar's façade for the rest of the app: each operation goes to the colour bar, and the
// scroll hint (the strip shown scrolled to the right, gliding back) runs here once per app run.
#pragma once

#include <string>

#include "core/Singleton.h"
#include "platform/Routine.h"

class MainColorBarController : public Singleton<MainColorBarController> {
 public:
  static constexpr float SCROLL_HINT_DELAY = 0.9f;
  static constexpr float SCROLL_HINT_START_POSITION = 0.8f;
  static constexpr float SCROLL_HINT_DECELERATION = 0.3f;
  static constexpr float SCROLL_HINT_PUSH_DELAY = 0.1f;
  static constexpr float SCROLL_HINT_VELOCITY = 1400;
  static constexpr float SCROLL_HINT_GLIDE_SECONDS = 3;
  static constexpr float STRIP_DECELERATION = 0.08f;

  bool WantsUpdate() const override { return false; }
  void Awake() override;
  void OnDestroy() override;

  void InitColorBar();
  void ActivateRainbowTool(bool on);
  void ResetColorBar();
  void RebuildColorBar();
  void RegisterColorScrollPosition();
  void ShowColorScrollExample();
  void SaveColorHistory(const std::string& coloringPageName);
  void LoadColorHystory(const std::string& coloringPageName);

 private:
  eng::Routine ColorScrollExample();
};
