// The platform interface: a backend owns the window (or none), the clock and the source of raw
// finger and key events, runs the frame loop and shows the screen picture. SdlBackend drives a
// window on the real clock; HeadlessBackend drives a virtual clock from a script. Built on Engine.h.
#pragma once

#include <string>

#include "platform/Engine.h"

namespace eng {

// The process's exit codes.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadInput = 2;  // bad options or a bad script
inline constexpr int kExitExpectationFailed = 3;

class Backend {
 public:
  virtual ~Backend() = default;

  // Prepares what the run needs before the engine exists (a window, a parsed script). Anything but
  // kExitSuccess ends the program, with `error` as its one-line reason.
  virtual int Open(std::string& error) = 0;
  // The screen the engine starts with (valid after Open).
  virtual ScreenFacts screen() const = 0;
  // Runs frames until the engine quits or the input ends; the exit code, with `error` set when it
  // is not kExitSuccess.
  virtual int Run(Engine& engine, std::string& error) = 0;
};

}  // namespace eng
