// The sun of the index background and its clouds: a tap on the sun toggles fast motion, the clouds
// at CLOUD_FAST_SPEED and the sun at SUN_FAST_SPEED, and a second tap brings both back to 1. The
// engine's animators have no speed, so each moving part is a LoopingMotion: a clip of one period,
// played on by its own time, which advances by the frame time times its speed. The theme leaves
// the sun out (SettingsTheme::useSun), and then it hides itself at start.
#pragma once

#include <functional>

#include "platform/Component.h"

// A looping clip of `period` seconds, applied to the object at each frame's phase (0 to 1).
class LoopingMotion : public eng::Component {
 public:
  using Clip = std::function<void(eng::Transform& transform, double phase)>;

  Clip clip;
  double period = 1;
  float speed = 1;

  void Update() override;
  double phase() const { return phase_; }

 private:
  double phase_ = 0;
};

class sun : public eng::Component {
 public:
  static constexpr float CLOUD_FAST_SPEED = 15;
  static constexpr float SUN_FAST_SPEED = 10;

  LoopingMotion* Clouds = nullptr;
  LoopingMotion* motion = nullptr;  // the sun's own turning

  void Start() override;
  bool WantsUpdate() const override { return false; }

  // Fast motion on, or back to normal.
  void ToggleFastMotion();
  bool FastMotion() const { return fast; }

 private:
  bool fast = false;
};
