// The per-frame steps both backends share: the engine's frame, then writing the settings that
// changed. Built on Engine.h and Settings.h.
#pragma once

#include "platform/Engine.h"

namespace eng {

// The headless backend's virtual clock runs this many frames a second.
inline constexpr int kVirtualFrameRate = 60;
inline constexpr double kVirtualFrameSeconds = 1.0 / kVirtualFrameRate;

class FrameLoop {
 public:
  explicit FrameLoop(Engine& engine) : engine_(engine) {}

  Engine& engine() { return engine_; }

  // One frame of `realDelta` seconds (`idleSeconds` of them spent resting), then the changed
  // settings are written.
  void RunFrame(double realDelta, double idleSeconds = 0);
  // Writes pending settings now (after a pause notification or at the end of a run).
  static void SaveSettings();

 private:
  Engine& engine_;
};

}  // namespace eng
