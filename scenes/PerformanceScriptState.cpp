/*
 * Registers callbacks, not values, so each key's value is worked out when its callback runs rather
 * than when Register does.
 */
#include "scenes/PerformanceScriptState.h"

#include <string>

#include "catalogue/RemoteSettings.h"
#include "platform/Engine.h"
#include "platform/backend/StateReport.h"

void PerformanceScriptState::Register() {
  using eng::StateReport;
  StateReport::Register("frameRate", [] { return std::to_string(eng::Engine::Current()->targetFrameRate); });
  StateReport::Register("screenSleep", [] {
    bool never = eng::Engine::Current()->sleepTimeout == eng::Engine::kNeverSleep;
    // Text needs JsonString; the number and the boolean of the other keys are handed over bare.
    return StateReport::JsonString(never ? "never" : "system");
  });
  StateReport::Register("remoteRetrieved", [] { return RemoteSettings::IsDataRetrieved() ? "true" : "false"; });
}
