// Sequences: tweens, intervals and callbacks laid out on one timeline and played as one tween.
// Nested tweens are taken off the runner and driven by the sequence; sequences nest. Each pass
// (loop) fires the inserted callbacks once and in timeline order, in reverse on a yoyo's way back.
// Incremental loops play a sequence like Restart (increments belong to single tweens).
#pragma once

#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace eng {

class Sequence : public Tween {
 public:
  // An empty, playing sequence on the current engine's runner; build it before the next frame.
  static std::shared_ptr<Sequence> Create();

  // Each takes a tween that has not played yet and does not loop forever.
  Sequence& Append(std::shared_ptr<Tween> tween);           // after everything so far
  Sequence& Join(std::shared_ptr<Tween> tween);             // with the tween added last
  Sequence& Insert(float time, std::shared_ptr<Tween> tween);
  Sequence& Prepend(std::shared_ptr<Tween> tween);          // before everything, which moves later
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(Callback callback);
  Sequence& InsertCallback(float time, Callback callback);

 protected:
  void Render(double time, int loop, bool fireCallbacks) override;
  void Release() override;

 private:
  struct Item {
    double start = 0;
    std::shared_ptr<Tween> tween;  // or else a callback
    Callback callback;
    bool fired = false;
  };

  Sequence();
  bool Accepts(const std::shared_ptr<Tween>& tween);
  void Place(double start, std::shared_ptr<Tween> tween);
  void Shift(double seconds);
  bool Backward(int loop) const { return loopType_ == LoopType::Yoyo && loop % 2 == 1; }
  void EnterLoop(int loop);
  // Plays the timeline from where it is to `to`, stopping at each item's start and end on the way.
  void StepTo(double to, bool fire);
  void ApplyAt(double time, bool ascending, bool fire);

  std::vector<Item> items_;  // by start time, then in the order added
  double lastStart_ = 0;     // where Join places a tween
  int renderedLoop_ = -1;
  double timeline_ = 0;
};

}  // namespace eng
