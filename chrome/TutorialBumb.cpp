/*
 * Runs a repeating scale punch on a control until a stored key marks it as used; instances share
 * highestPriorityRunning to decide which of them may pulse.
 */
#include "chrome/TutorialBumb.h"

#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/Transform.h"
#include "platform/tween/TweenShortcuts.h"

bool tutorialBumb::TutorialEnded() const { return eng::Settings::HasKey(name() + ENDED_KEY_SUFFIX); }

void tutorialBumb::endTutorial() {
  eng::Settings::SetInt(name() + ENDED_KEY_SUFFIX, 1);
  // Back to 0 so that lower priorities can pulse again: once a control of priority 2 is used, one
  // of priority 1 is no longer below the mark.
  highestPriorityRunning = 0;
}

void tutorialBumb::Start() {
  if (!TutorialEnded()) StartRoutine(Pulse());
}

eng::Routine tutorialBumb::Pulse() {
  while (true) {
    co_await eng::WaitSeconds{PULSE_INTERVAL_SECONDS};
    if (TutorialEnded()) co_return;
    if (priority < highestPriorityRunning) continue;
    eng::tweens::PunchScale(*transform(), {PULSE_SCALE, PULSE_SCALE, 0}, PULSE_SECONDS, PULSE_VIBRATO, PULSE_ELASTICITY)
        ->SetTarget(gameObject());
    highestPriorityRunning = priority;
  }
}
