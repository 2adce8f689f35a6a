// Scales the UI drag threshold with the screen density: 10 pixels at 160 dpi.
#pragma once

#include "platform/Component.h"

class SetDragTreshold : public eng::Component {
 public:
  void Awake() override;
  bool WantsUpdate() const override { return false; }
};
