/*
 * Registers two splash entries with the state report as callbacks, so values are read when a
 * callback runs; the time reads "null" while there is no current splash or it has none yet.
 */
#include "scenes/SplashScriptState.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/backend/StateReport.h"
#include "session/SplashLoader.h"

namespace {

std::string UsableAfterMs() {
  SplashLoader* splash = SplashLoader::Current();
  std::optional<int64_t> ms = splash ? splash->UsableAfterMs() : std::nullopt;
  return ms ? std::to_string(*ms) : "null";
}

}  // namespace

void SplashScriptState::Register() {
  eng::StateReport::Register(
      "splash", [] { return eng::StateReport::JsonString(SplashLoader::Name(SplashLoader::CurrentState())); });
  eng::StateReport::Register("usableAfterMs", UsableAfterMs);
}
