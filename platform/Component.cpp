/*
 * Pairs OnEnable with OnDisable through enabledCalled_ when a component is switched. While the
 * object is inactive or destruction is requested, SetEnabled stores the flag and ticks the clock
 * but calls nothing.
 */
#include "platform/Component.h"

#include "platform/ChangeClock.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace eng {

Transform* Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !IsDestroyRequested();
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  ChangeClock::Tick();
  if (!gameObject_ || !gameObject_->activeInHierarchy() || IsDestroyRequested()) return;
  if (value && !enabledCalled_) {
    // A component that was disabled until now may not have had its Awake, which must come once and
    // before OnEnable.
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    enabledCalled_ = true;
    OnEnable();
  } else if (!value && enabledCalled_) {
    // Cleared before the callback, so a nested SetEnabled(false) cannot deliver OnDisable twice.
    enabledCalled_ = false;
    Engine::Current()->StopRoutinesOf(this);
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!isActiveAndEnabled()) return {};
  return RoutineHandle(Engine::Current()->StartRoutine(this, std::move(routine)));
}

void Component::StopRoutine(RoutineHandle& handle) {
  Engine::Current()->StopRoutine(handle.token());
  handle = {};
}

void Component::StopAllRoutines() { Engine::Current()->StopRoutinesOf(this); }

}  // namespace eng
