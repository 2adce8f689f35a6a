// Runs a parsed headless script against an engine on the virtual clock: input commands queue raw
// events and run frames (`tap-button` taps the centre of a control the user sees), assertions
// compare the screen, the log and the state report, screenshots and dumps are written atomically
// into the output folder. Built on Script.h, FrameLoop.h, FileSystem.h, ui/VisibleControls.h, the
// compositor and the codecs.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/FrameLoop.h"
#include "platform/backend/Script.h"
#include "platform/backend/ScriptCommands.h"

namespace eng {

// Keeps every log line from its creation on, for `expect-log`.
class LogRecorder {
 public:
  LogRecorder();
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  bool Contains(std::string_view text) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  int listener_;
};

struct ScriptRunResult {
  int exitCode = 0;
  std::string message;  // "<script>:<line>: <reason>" when exitCode is not 0
};

class ScriptRunner : public ScriptHost {
 public:
  // Screenshots and dumps are written below `outFolder`; `log` answers `expect-log`.
  ScriptRunner(FrameLoop& loop, std::string outFolder, const LogRecorder& log);

  ScriptRunResult Run(const Script& script);

  // One close request, as the window's close button makes it: frames run while a listener holds
  // it, at most kMaxCloseFrames. True when the engine quit or the close was cancelled; false when
  // it was still held at the bound.
  static bool CloseEngine(FrameLoop& loop);
  static constexpr int kMaxCloseFrames = 600;
  static constexpr const char* kDidNotClose = "the app did not close";

  // Reads and parses a script file; false with a message naming the file (and the line).
  static bool Load(const std::string& path, Script& script, std::string& message);

  Engine& engine() override { return loop_.engine(); }
  void RunFrames(int count) override;

 private:
  ScriptOutcome Execute(const ScriptCommand& command);
  ScriptOutcome RunRegistered(const ScriptCommand& command);
  ScriptOutcome Close();
  void Tap(Vec2 at);
  // The `nth` (from 1) visible control of that name, for controls that share one (the pencils).
  ScriptOutcome TapButton(const std::string& name, int nth);
  void Drag(Vec2 from, Vec2 to, double seconds);
  void Pinch(Vec2 centre, float fromDistance, float toDistance, double seconds);
  void EnsureFrame();
  ScriptOutcome WriteFile(const std::string& relativePath, std::string_view bytes, const char* what);
  ScriptOutcome ExpectPixel(const std::vector<ScriptValue>& args);
  ScriptOutcome Expect(const std::string& key, const std::string& expected);

  FrameLoop& loop_;
  std::string outFolder_;
  const LogRecorder& log_;
};

}  // namespace eng
