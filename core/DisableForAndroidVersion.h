// Hides its scene object on devices whose Android API level is below `minAndroidAPILevel`.
#pragma once

#include "platform/Component.h"

class DisableForAndroidVersion : public eng::Component {
 public:
  int minAndroidAPILevel = 0;

  void OnEnable() override;
  bool WantsUpdate() const override { return false; }
};
