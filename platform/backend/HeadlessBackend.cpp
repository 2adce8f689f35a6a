#include "platform/backend/HeadlessBackend.h"

#include "platform/Log.h"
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
  // The end of the input is a close, as the window's would be: after a close the app cancelled
  // (a failed save) it quits at once, as a second click on the close button does.
  if (!engine.quitRequested() && !ScriptRunner::CloseEngine(loop) && result.exitCode == kExitSuccess)
    result = {kExitFailure, (options_.scriptPath.empty() ? "" : options_.scriptPath + ": ") +
                                ScriptRunner::kDidNotClose + " at the end of the input"};
  if (!engine.quitRequested()) {
    Log::Warning("HeadlessBackend: the app stayed open at the end of the input; quitting.");
    engine.Quit();
  }
  FrameLoop::SaveSettings();
  error = result.message;
  return result.exitCode;
}

}  // namespace eng
