/*
 * Turns linear progress into eased progress with a closed formula per curve, picked by Evaluate's
 * switch. Bounce, elastic and flash have helpers, and InElastic is OutElastic mirrored in both
 * time and value. Flash clamps t itself, while the polynomial curves use it as given.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kElasticPeriod = 0.3f;

// Four parabolas that meet at 1: the second has its low point of 0.75 at t = 1.5 / d and is back
// at 1 at 2 / d, where the third starts.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float OutElastic(float t) {
  // The formula gives about 1.0005 at t = 1, so the ends are pinned.
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  return std::pow(2.0f, -10 * t) * std::sin((t - kElasticPeriod / 4) * (2 * kPi) / kElasticPeriod) + 1;
}

// A triangle wave over `flashes` half-waves: up to 1 on the first, down to 0 on the next, ...
float Flash(float t, float parameter) {
  int flashes = std::max(1, static_cast<int>(std::lround(parameter)));
  float phase = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(flashes);
  // Keeps t = 1 in the last half-wave: 3 flashes give index 2 and result 1, 2 flashes give index 1
  // and result 0.
  int index = std::min(static_cast<int>(phase), flashes - 1);
  float within = phase - static_cast<float>(index);
  return index % 2 == 0 ? within : 1 - within;
}

}  // namespace

float Evaluate(Ease ease, float t, float parameter) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      float u = 1 - t;
      return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    }
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(t * kPi)) / 2;
    case Ease::InBack: return t * t * ((parameter + 1) * t - parameter);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((parameter + 1) * u + parameter) + 1;
    }
    case Ease::InOutBack: {
      // Both halves give 0.5 at t = 0.5, where u is 1 in the first and -1 in the second, whatever
      // s is.
      float s = parameter * 1.525f;
      if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((s + 1) * u - s) / 2;
      }
      float u = 2 * t - 2;
      return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InElastic: return 1 - OutElastic(1 - t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::Flash: return Flash(t, parameter);
  }
  return t;
}

}  // namespace eng
