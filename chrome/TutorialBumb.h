// A pulse hint on a control: every 2 seconds the control punches its scale until the user has
// used it once (stored as the object's name + "BumpTutorialEnded"). Only the highest priority
// that pulsed lately pulses, so controls of lower priority stay still while a higher one is
// waiting to be used.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"

class tutorialBumb : public eng::Component {
 public:
  static constexpr float PULSE_INTERVAL_SECONDS = 2;
  static constexpr float PULSE_SECONDS = 0.5f;
  static constexpr float PULSE_SCALE = 0.06f;
  static constexpr int PULSE_VIBRATO = 10;
  static constexpr float PULSE_ELASTICITY = 1;
  static inline const std::string ENDED_KEY_SUFFIX = "BumpTutorialEnded";

  // Scene data.
  int priority = 0;
  static inline int highestPriorityRunning = 0;

  bool TutorialEnded() const;
  // Bound to the control's use.
  void endTutorial();

  void Start() override;
  bool WantsUpdate() const override { return false; }

 private:
  eng::Routine Pulse();
};
