/*
 * Advances looping clips by scaled frame time and switches their speeds between normal and fast.
 */
#include "chrome/Sun.h"

#include <cmath>

#include "chrome/SettingsTheme.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

void LoopingMotion::Update() {
  if (period <= 0) return;
  // At speed 15 a 30-second period takes 2 seconds; fmod wraps the phase back below 1.
  phase_ = std::fmod(phase_ + eng::Time::deltaTime() * speed / period, 1.0);
  if (clip) clip(*transform(), phase_);
}

void sun::Start() {
  if (!SettingsTheme::useSun) gameObject()->SetActive(false);
}

void sun::ToggleFastMotion() {
  fast = !fast;
  if (Clouds) Clouds->speed = fast ? CLOUD_FAST_SPEED : 1;
  if (motion) motion->speed = fast ? SUN_FAST_SPEED : 1;
}
