// Hides its scene object below an Android API level and, if asked, in beta builds.
#pragma once

#include "platform/Component.h"

class DisableSceneObjectWhen : public eng::Component {
 public:
  int Disable_Below_SDK_Version = 0;  // 0: no API level rule
  bool Disable_When_Running_As_Beta = false;

  void OnEnable() override;
  bool WantsUpdate() const override { return false; }

  void DisableBelowSDKVersion(int sdkVersion);
};
