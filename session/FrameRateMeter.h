// The frame rate over the last few frames, from the engine's unscaled frame times; it knows no
// rate until its window is full, so a start of slow frames is never mistaken for a smooth one.
#pragma once

#include <array>
#include <cstddef>

class FrameRateMeter {
 public:
  static constexpr size_t WINDOW_FRAMES = 5;

  void AddFrame(float unscaledDeltaTime) {
    deltas_[next_] = unscaledDeltaTime;
    next_ = (next_ + 1) % WINDOW_FRAMES;
    if (count_ < WINDOW_FRAMES) ++count_;
  }

  // Frames per second over the window; 0 while it is not yet full.
  float FramesPerSecond() const {
    if (count_ < WINDOW_FRAMES) return 0;
    float sum = 0;
    for (float delta : deltas_) sum += delta;
    return sum > 0 ? static_cast<float>(WINDOW_FRAMES) / sum : 0;
  }

 private:
  std::array<float, WINDOW_FRAMES> deltas_{};
  size_t next_ = 0;
  size_t count_ = 0;
};
