// The frame-rate and remote-settings keys of the state report: "frameRate" (the target frames a
// second), "screenSleep" ("never" while kept awake, "system" when left to the system's setting) and
// "remoteRetrieved" (whether a fetch of the remote settings succeeded and was applied).
#pragma once

namespace PerformanceScriptState {

void Register();

}  // namespace PerformanceScriptState
