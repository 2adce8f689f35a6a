// The headless backend: the same frame loop on a virtual clock of kVirtualFrameRate frames a
// second, no window, input from a script (or, without one, kFramesWithoutScript frames). The
// script is read and parsed in Open, before the app starts, so the app registers its script
// commands before calling Open. The end of the input is a close request, like the window's close
// button. Built on ScriptRunner.h.
#pragma once

#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/Script.h"
#include "platform/backend/ScriptRunner.h"

namespace eng {

struct HeadlessOptions {
  ScreenFacts screen;
  std::string scriptPath;  // empty: run kFramesWithoutScript frames
  std::string outFolder = ".";
};

class HeadlessBackend : public Backend {
 public:
  static constexpr int kFramesWithoutScript = 60;

  // Starts recording log lines at once, so `expect-log` sees the start-up too.
  explicit HeadlessBackend(HeadlessOptions options);

  int Open(std::string& error) override;
  ScreenFacts screen() const override { return options_.screen; }
  int Run(Engine& engine, std::string& error) override;

 private:
  HeadlessOptions options_;
  LogRecorder log_;
  Script script_;
};

}  // namespace eng
