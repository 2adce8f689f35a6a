/*
 * Keeps a group's toggles exclusive by calling Set on the others, which in turn asks the group
 * whether going off may stand.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace eng {

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : toggles_)
    if (t->isOn()) on.push_back(t);
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool allowed = allowSwitchOff_;
  // Otherwise Set would turn the last toggle back on.
  allowSwitchOff_ = true;
  // Walks a copy, as listeners run by Set may register or unregister toggles.
  for (Toggle* t : std::vector<Toggle*>(toggles_)) t->Set(false, notify);
  allowSwitchOff_ = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  // `toggle` must already be on, or, with switching off disallowed, the last of the others would
  // turn itself back on.
  for (Toggle* t : std::vector<Toggle*>(toggles_))
    if (t != toggle && t->isOn()) t->Set(false, notify);
}

void ToggleGroup::EnsureValidState() {
  if (allowSwitchOff_ || toggles_.empty()) return;
  std::vector<Toggle*> on = ActiveToggles();
  // Registration order decides: with A off and B and C on, B stays.
  if (on.empty()) toggles_.front()->SetIsOn(true);
  else if (on.size() > 1) NotifyToggleOn(on.front());
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) { std::erase(toggles_, toggle); }

}  // namespace eng
