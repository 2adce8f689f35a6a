// Tweens: a value (or, in a Sequence, a timeline) played over time by the frame clock, with a delay,
// loops, an easing curve and callbacks. Handles are shared pointers that stay valid to query after
// the tween ends. Top-level tweens are advanced by the current engine's TweenRunner; a tween bound
// to a target scene object stops, without callbacks, once that object is destroyed.
// Built on Object.h weak handles and Ease.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/Object.h"
#include "platform/tween/Ease.h"

namespace eng {

// How a tween repeats: from the start again, back and forth, or onwards by its own change each loop.
enum class LoopType { Restart, Yoyo, Incremental };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings apply only before the tween first advances, and not once it is inside a sequence.
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 loops forever
  Tween& SetEase(Ease ease, float parameter = kBackOvershoot);
  Tween& SetUnscaledTime(bool unscaled = true);  // advances by real time, ignoring the time scale
  Tween& SetTarget(const Object* target);

  // One callback of each kind; a later call replaces the earlier one.
  Tween& OnStart(Callback callback);     // once, when the delay has passed and start values are read
  Tween& OnUpdate(Callback callback);    // after each frame that moved it
  Tween& OnComplete(Callback callback);  // when the last loop ends (or Complete())
  Tween& OnKill(Callback callback);      // when Kill() stops it; not on completion nor a lost target

  // Stops here, leaving the value as it is; with `complete`, first jumps to the end (OnComplete).
  void Kill(bool complete = false);
  // Jumps to the end and fires OnComplete; a tween looping forever ends its current loop.
  void Complete();
  void Pause();
  void Play();

  // Not yet complete, killed or stopped by its target's destruction.
  bool IsActive() const;
  bool IsPlaying() const { return IsActive() && !paused_; }
  bool IsComplete() const;
  bool IsNested() const { return nested_; }

  float duration() const { return static_cast<float>(duration_); }  // one loop
  int loops() const { return loops_; }
  // The bound target while it lives; null when none was set or it was destroyed.
  const Object* target() const { return target_.get(); }

 protected:
  Tween() = default;

  // Reads the start values; called once, when the delay has passed.
  virtual void Startup() {}
  // Shows the state `time` seconds into loop number `loop` (from 0), in the loop's playing order.
  virtual void Render(double time, int loop, bool fireCallbacks) = 0;
  // Drops the callbacks and captured functions once the tween has ended, breaking capture cycles.
  virtual void Release();
  // False (with a warning naming `what`) once settings no longer apply.
  bool Editable(std::string_view what) const;
  // Whether the top-level tween this belongs to still plays.
  bool Alive() const;
  // Puts a newly created top-level tween on the current engine's runner.
  static void Register(const std::shared_ptr<Tween>& tween);

  double duration_ = 0;
  Ease ease_ = Ease::OutQuad;
  float easeParameter_ = kBackOvershoot;
  LoopType loopType_ = LoopType::Restart;

 private:
  friend class Sequence;
  friend class TweenRunner;

  // Moves to `elapsed` seconds since start (delay included); callbacks fire only when moving
  // forward and `allowCallbacks` is set.
  void Seek(double elapsed, bool allowCallbacks);
  void MoveTo(double position, bool fire);
  void Split(double position, int& loop, double& local) const;
  // Delay plus every loop; infinite when looping forever.
  double Span() const;
  bool TargetAlive() const { return !hasTarget_ || target_.get() != nullptr; }
  void Advance(float deltaTime);
  void Abandon();  // stopped silently: the target or the engine went away

  double delay_ = 0;
  int loops_ = 1;
  bool unscaled_ = false;
  Ref<const Object> target_;
  bool hasTarget_ = false;
  Callback onStart_, onUpdate_, onComplete_, onKill_;

  double elapsed_ = -1;  // below zero until first moved
  int loop_ = 0;
  bool started_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool paused_ = false;
  bool nested_ = false;
  std::weak_ptr<Tween> parent_;
  uint64_t registeredFrame_ = 0;
};

}  // namespace eng
