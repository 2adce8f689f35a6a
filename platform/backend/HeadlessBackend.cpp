#include "platform/backend/HeadlessBackend.h"

#include <string>

#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/backend/FrameLoop.h"
#include "platform/backend/ScriptCommands.h"

namespace eng {
namespace {

constexpr int kFreshRenderTolerance = 2;

// The screen against the same state drawn afresh, so a kept picture that went stale or a seam
// between pictures shows as a failure.
ScriptOutcome CheckFullRender(ScriptHost& host, const std::vector<ScriptValue>& args) {
  int tolerance = args.empty() ? kFreshRenderTolerance : args[0].Int();
  Compositor::FreshDifference d = host.engine().compositor().CompareWithFreshRender();
  if (d.largest <= tolerance) return ScriptOutcome::Ok();
  return ScriptOutcome::Fail(kExitExpectationFailed, "expected the screen to match a fresh render +-" +
                                                         std::to_string(tolerance) + ", found a channel " +
                                                         std::to_string(d.largest) + " off at (" +
                                                         std::to_string(d.x) + ", " + std::to_string(d.y) + ")");
}

}  // namespace

HeadlessBackend::HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {}

int HeadlessBackend::Open(std::string& error) {
  if (options_.scriptPath.empty()) return kExitSuccess;
  ScriptCommands::Register("check-full-render", {{{ScriptArgKind::Count, "TOLERANCE"}}, 1}, CheckFullRender);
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
