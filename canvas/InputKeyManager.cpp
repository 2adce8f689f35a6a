/*
 * Polls the touches on each update and compares them with the state kept from the last one,
 * raising down, hold and up events in that order.
 */
#include "canvas/InputKeyManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

void InputKeyManager::Update() {
  const eng::Input& input = eng::Engine::Current()->input();
  bool singleTouch = input.touchCount() == 1 && input.GetTouch(0).phase != eng::TouchPhase::Ended &&
                     input.GetTouch(0).phase != eng::TouchPhase::Canceled;
  double now = eng::Time::time();
  if (!singleTouch) {
    // A second finger ends the touch too, just like lifting or cancelling.
    if (touching) {
      OnTouchUp.Raise();
      ResetTouchTimeSingleTouch();
    }
    return;
  }
  if (!touching) {
    touching = true;
    touchStart = now;
    OnTouchDown.Raise();
  }
  // The flag limits this to one event per touch.
  if (!holdRaised && now - touchStart > TOUCH_WAIT_BEFORE_SELECT_TIME) {
    holdRaised = true;
    eng::Log::Info("Object selected; Holding touch for more than: 0.4");
    OnTouchHoldToSelect.Raise();
  }
}

void InputKeyManager::ResetTouchTimeSingleTouch() {
  touching = false;
  holdRaised = false;
  touchStart = eng::Time::time();
}
