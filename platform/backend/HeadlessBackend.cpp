#include "platform/backend/HeadlessBackend.h"

#include "platform/backend/FrameLoop.h"

namespace eng {

HeadlessBackend::HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {}

int HeadlessBackend::Open(std::string& error) {
  if (options_.scriptPath.empty()) return kExitSuccess;
  return ScriptRunner::Load(options_.scriptPath, script_, error) ? kExitSuccess : kExitBadInput;
}

int HeadlessBackend::Run(Engine& engine, std::string& error) {
  FrameLoop loop(engine);
  ScriptRunResult result;
  if (options_.scriptPath.empty()) {
    for (int i = 0; i < kFramesWithoutScript && !engine.quitRequested(); ++i) loop.RunFrame(kVirtualFrameSeconds);
  } else {
    ScriptRunner runner(loop, options_.outFolder, log_);
    result = runner.Run(script_);
  }
  // The app hears of the end as it would when its window closes, and may save.
  engine.Quit();
  FrameLoop::SaveSettings();
  error = result.message;
  return result.exitCode;
}

}  // namespace eng
