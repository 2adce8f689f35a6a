// The capture camera used for saving sees exactly the drawing: whenever it is switched on, its
// orthographic half-height becomes half the drawing's height.
#pragma once

#include "platform/Component.h"

class SavingCameraControl : public eng::Component {
 public:
  void OnEnable() override;
  bool WantsUpdate() const override { return false; }
};
