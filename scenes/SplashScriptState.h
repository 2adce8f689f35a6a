// The splash's keys of the state report: `splash` (shown, hiding, hidden) and `usableAfterMs`,
// the real milliseconds from process start to the first frame with the splash gone.
#pragma once

namespace SplashScriptState {

void Register();

}  // namespace SplashScriptState
