// A control of beta builds that wipes every stored setting; in any other build it switches its
// scene object off at start.
#pragma once

#include "platform/Component.h"

class TestRemoveStoredSettings : public eng::Component {
 public:
  void Start() override;
  bool WantsUpdate() const override { return false; }

  void RemovePrefs();
};
