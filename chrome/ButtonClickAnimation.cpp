/*
 * Awake hooks one control, Animate restarts the punch and OnDestroy unhooks and kills it; running_
 * holds the latest punch for all of them.
 */
#include "chrome/ButtonClickAnimation.h"

#include "platform/GameObject.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

void ButtonClickAnimation::Awake() {
  // The button wins when both are present. The toggle's new value is ignored, so switching it off
  // plays the punch too.
  if (auto* button = GetComponent<eng::Button>()) button->onClick.Add([this] { Animate(); }, this);
  else if (auto* toggle = GetComponent<eng::Toggle>())
    toggle->onValueChanged.Add([this](bool) { Animate(); }, this);
}

void ButtonClickAnimation::OnDestroy() {
  if (auto* button = GetComponent<eng::Button>()) button->onClick.Remove(this);
  if (auto* toggle = GetComponent<eng::Toggle>()) toggle->onValueChanged.Remove(this);
  if (running_) running_->Kill();
  running_ = nullptr;
}

bool ButtonClickAnimation::Playing() const { return running_ && running_->IsActive(); }

void ButtonClickAnimation::KillAnimation() {
  if (running_) running_->Kill();
  running_ = nullptr;
  transform()->SetLocalScale(DEFAULT_SIZE);
}

void ButtonClickAnimation::Animate() {
  KillAnimation();
  if (selectedAnimation != AnimationType::PUNCH) return;
  eng::Transform* control = transform();
  auto punch = eng::tweens::PunchScale(*control, punchStrength, PUNCH_SECONDS, PUNCH_VIBRATO, PUNCH_ELASTICITY);
  punch->OnComplete([control] { control->SetLocalScale(DEFAULT_SIZE); });
  // A kill can come in the middle of a punch, and OnDestroy relies on this callback to put the
  // size back.
  punch->OnKill([control] { control->SetLocalScale(DEFAULT_SIZE); });
  running_ = punch;
}
