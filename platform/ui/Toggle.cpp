/*
 * Holds an on/off state that a click flips and that the toggle's group can overrule. Every change
 * of value runs through Set, which settles the state with the group before the mark and the
 * listeners hear of it. The group lists a toggle only while it is enabled.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace eng {

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group == group_.get()) return;
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = group;
  // An inactive toggle is left for OnEnable to register.
  if (group && isActiveAndEnabled()) group->RegisterToggle(this);
  if (group && isOn_ && isActiveAndEnabled()) group->NotifyToggleOn(this);
}

void Toggle::Set(bool value, bool notify) {
  bool before = isOn_;
  // Written before the group is asked: with switching off disallowed, turning the last one off
  // makes AnyTogglesOn false, so it goes back on, equals `before` and raises nothing.
  isOn_ = value;
  ToggleGroup* group = group_.get();
  if (group && group->isActiveAndEnabled() && isActiveAndEnabled()) {
    // The last one on stays on when the group may not be all off.
    if (isOn_ || (!group->AnyTogglesOn() && !group->allowSwitchOff())) {
      isOn_ = true;
      group->NotifyToggleOn(this, notify);
    }
  }
  ShowGraphic();
  if (isOn_ != before) {
    MarkChanged();
    if (notify) onValueChanged.Raise(isOn_);
  }
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.get()) g->SetAlphaMultiplier(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData& /*data*/) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* group = group_.get()) group->RegisterToggle(this);
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* group = group_.get()) group->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* group = group_.get()) group->UnregisterToggle(this);
}

}  // namespace eng
