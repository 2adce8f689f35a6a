/*
 * Sets the target frame rate on screen changes and the sleep timeout by the age of the last input,
 * and samples the frame rate reached. Update stamps the time of new input, and the KeepScreenAwake
 * routine, started by Start and again after a pause, reads that stamp. Awake subscribes to screen
 * changes under this component's address, and OnDestroy must remove the same key.
 */
#include "session/SetPerformance.h"

#include <algorithm>

#include "persistence/AppSettings.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "session/WindowManager.h"


int SetPerformance::FrameRateFor(ScreenName screen) {
  switch (screen) {
    case ScreenName::Index:
    case ScreenName::Gallery:
    case ScreenName::ColoringSelector: return EXTREME_FRAMERATE;
    case ScreenName::Mystery:
    case ScreenName::MandalaCreator:
    case ScreenName::EmptyColoringPage:
    case ScreenName::NormalColoring: return NORMAL_FRAMERATE;
  }
  // Reached only by a value outside the listed names, such as one cast from an integer.
  return EXTREME_FRAMERATE;
}

void SetPerformance::Awake() {
  eng::Engine* engine = eng::Engine::Current();
  engine->targetFrameRate = EXTREME_FRAMERATE;
  engine->sleepTimeout = eng::Engine::kNeverSleep;
  WindowManager::OnScreenNameChange.Add(
      [this](ScreenName screen) {
        // Skips the screen's own rate, so a drawing screen does not lower the 60 set in Awake to
        // 35.
        if (AppSettings::IsRunningAsBeta() && useUnlimitedFpsWhenBeta) return;
        eng::Engine::Current()->targetFrameRate = FrameRateFor(screen);
      },
      this);
}

void SetPerformance::OnDestroy() { WindowManager::OnScreenNameChange.Remove(this); }

void SetPerformance::Start() {
  // Counts the start as input, so the 90 seconds run from here and not from zero.
  lastInputDetectedAt_ = eng::Time::realtimeSinceStartup();
  StartKeepAwake();
}

void SetPerformance::StartKeepAwake() {
  // The Running() test keeps it to one loop when a resume follows Start.
  if (AppSettings::IsRunningAsBeta() || keepAwake_.Running()) return;
  keepAwake_ = StartRoutine(KeepScreenAwake());
}

eng::Routine SetPerformance::KeepScreenAwake() {
  while (true) {
    co_await eng::WaitSeconds{SLEEP_CHECK_SECONDS};
    eng::Engine* engine = eng::Engine::Current();
    // With the last input at 100 s, the first check at or after 190 s lets the screen sleep, so
    // the change can come a whole check interval late. The other branch replaces only kNeverSleep
    // and leaves a different timeout as it is.
    if (eng::Time::realtimeSinceStartup() - lastInputDetectedAt_ < KEEP_SCREEN_AWAKE_SECONDS)
      engine->sleepTimeout = eng::Engine::kNeverSleep;
    else if (engine->sleepTimeout == eng::Engine::kNeverSleep)
      engine->sleepTimeout = eng::Engine::kSystemSleepSetting;
  }
}

void SetPerformance::OnApplicationPause(bool paused) {
  if (paused) {
    if (keepAwake_.Running()) StopRoutine(keepAwake_);
    keepAwake_ = {};
    eng::Engine::Current()->sleepTimeout = eng::Engine::kSystemSleepSetting;
    return;
  }
  StartKeepAwake();
}

bool SetPerformance::InputBegan() const {
  const eng::Input& input = eng::Engine::Current()->input();
  for (const eng::Touch& touch : input.touches())
    if (touch.phase == eng::TouchPhase::Began) return true;
  if (!input.inputString().empty()) return true;
  return !input.keysDown().empty();
}

void SetPerformance::Update() {
  if (InputBegan()) lastInputDetectedAt_ = eng::Time::realtimeSinceStartup();
  if (fpsMeasuringEnabled_) {
    eng::Engine* engine = eng::Engine::Current();
    MeasureFrame(engine->unscaledDeltaTime() - engine->idleTime());
  }
}

// A reading every 1 / updateFPSRateSeconds of working time; each reading starts afresh, since time
// carried over without its frames reads low (a frame short at a steady rate, and for several
// readings after a long frame).
void SetPerformance::MeasureFrame(float workSeconds) {
  ++frameCount_;
  dt_ += workSeconds;
  double period = 1.0 / updateFPSRateSeconds;
  // At 5 readings a second the period is 0.2 s: frames of 30 ms pass it at the seventh, 0.21 s,
  // and the reading is 7 / 0.21, about 33.
  if (dt_ <= period) return;
  currentFPS_ = static_cast<float>(frameCount_ / dt_);
  fpsSum_ += currentFPS_;
  ++fpsSampleCount_;
  maxFPS_ = std::max(maxFPS_, currentFPS_);
  frameCount_ = 0;
  dt_ = 0;
}

void SetPerformance::SetFPSmeasuringEnabled(bool enabled) {
  fpsMeasuringEnabled_ = enabled;
  ResetFPSCounter();
}

void SetPerformance::ResetFPSCounter() {
  dt_ = 0;
  frameCount_ = 0;
  fpsSum_ = 0;
  fpsSampleCount_ = 0;
  maxFPS_ = 0;
  // Static, so it is shared by all instances; readers of CurrentFPS() see 30 and not 0 until the
  // next reading.
  currentFPS_ = RESET_FPS;
}
