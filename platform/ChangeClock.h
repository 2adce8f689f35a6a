// One process-wide counter that stamps every change the compositor cares about (transforms,
// renderers, textures, cameras, activity), so "nothing changed since the last frame" is one compare.
#pragma once

#include <cstdint>

namespace eng {

class ChangeClock {
 public:
  static uint64_t Now() { return counter_; }
  static uint64_t Tick() { return ++counter_; }

 private:
  static inline uint64_t counter_ = 1;
};

}  // namespace eng
