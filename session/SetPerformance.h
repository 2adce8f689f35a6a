// The frame-rate and screen-sleep policy: the browsing screens run at 60 frames a second and the
// drawing screens at 35; the frame rate is measured over the frames' working time (the rests of an
// idle window left out); the screen is kept awake while a key or touch came within the last 90 s,
// checked every 10 s of game time, and left to the system's setting otherwise and while paused.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Routine.h"

enum class ScreenName : int32_t;

class SetPerformance : public eng::Component {
 public:
  static constexpr double KEEP_SCREEN_AWAKE_SECONDS = 90.0;
  static constexpr int NORMAL_FRAMERATE = 35;
  static constexpr int EXTREME_FRAMERATE = 60;
  static constexpr float SLEEP_CHECK_SECONDS = 10;
  static constexpr float RESET_FPS = 30;

  // Measurements per second.
  float updateFPSRateSeconds = 5;
  // Scene value: a beta build keeps whatever rate it runs at.
  bool useUnlimitedFpsWhenBeta = false;

  static float CurrentFPS() { return currentFPS_; }
  float MaxFPS() const { return maxFPS_; }
  float AvgFPS() const { return fpsSampleCount_ > 0 ? fpsSum_ / static_cast<float>(fpsSampleCount_) : 0; }
  bool FPSmeasuringEnabled() const { return fpsMeasuringEnabled_; }
  void SetFPSmeasuringEnabled(bool enabled);
  void ResetFPSCounter();

  // The rate for a screen.
  static int FrameRateFor(ScreenName screen);
  // Real time of the last key or touch that began.
  double lastInputDetectedAt() const { return lastInputDetectedAt_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  eng::Routine KeepScreenAwake();
  void StartKeepAwake();
  void MeasureFrame(float workSeconds);
  bool InputBegan() const;

  static inline float currentFPS_ = RESET_FPS;
  bool fpsMeasuringEnabled_ = true;
  double dt_ = 0;
  int frameCount_ = 0;
  float fpsSum_ = 0;
  int fpsSampleCount_ = 0;
  float maxFPS_ = 0;
  double lastInputDetectedAt_ = 0;
  eng::RoutineHandle keepAwake_;
};
