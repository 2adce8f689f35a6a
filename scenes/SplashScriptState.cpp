#include "scenes/SplashScriptState.h"

#include <chrono>
#include <optional>
#include <string>

#include "platform/backend/StateReport.h"
#include "session/SplashLoader.h"

namespace {

// Taken while statics are set up, before main() runs: as near the process start as the app sees.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

std::string UsableAfterMs() {
  SplashLoader* splash = SplashLoader::Current();
  std::optional<std::chrono::steady_clock::time_point> hiddenAt = splash ? splash->hiddenAt() : std::nullopt;
  if (!hiddenAt) return "null";
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(*hiddenAt - kProcessStart).count());
}

}  // namespace

void SplashScriptState::Register() {
  eng::StateReport::Register(
      "splash", [] { return eng::StateReport::JsonString(SplashLoader::Name(SplashLoader::CurrentState())); });
  eng::StateReport::Register("usableAfterMs", UsableAfterMs);
}
