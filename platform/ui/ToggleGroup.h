// Toggle groups: at most one of their toggles is on, and, unless switching off is allowed, exactly
// one once the group has started. Built on Toggle.
#pragma once

#include <vector>

#include "platform/ui/UIBehaviour.h"

namespace eng {

class Toggle;

class ToggleGroup : public UIBehaviour {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;  // the ones that are on
  void SetAllTogglesOff(bool notify = true);
  // Turns the others off once `toggle` is on.
  void NotifyToggleOn(Toggle* toggle, bool notify = true);
  // With switching off disallowed: the first toggle on when none is, only the first when several are.
  void EnsureValidState();

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  const std::vector<Toggle*>& toggles() const { return toggles_; }

  void Start() override { EnsureValidState(); }

 private:
  bool allowSwitchOff_ = false;
  std::vector<Toggle*> toggles_;
};

}  // namespace eng
