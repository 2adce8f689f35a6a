// Easing curves: map a tween's linear progress (0 to 1) to the eased progress. Back and Elastic
// overshoot beyond 0 and 1; Flash blinks between 0 and 1. Built on <cmath> only.
#pragma once

namespace eng {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
  InElastic,
  OutElastic,
  Flash,
};

// The overshoot of the Back curves by default (about 10 % past the end).
inline constexpr float kBackOvershoot = 1.70158f;

// `parameter` is Back's overshoot, or Flash's number of flashes (rounded, at least 1: an odd count
// ends on 1, an even count back on 0); the other curves ignore it.
float Evaluate(Ease ease, float t, float parameter = kBackOvershoot);

}  // namespace eng
