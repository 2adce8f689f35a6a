/*
 * Carries a tween through its delay and loops and runs its callbacks. Advance adds a frame's time
 * and calls Seek, which runs Startup and OnStart once and then has MoveTo render through the loops
 * between the old position and the new one. The timing setters work only before the first Seek. A
 * tween inside a sequence takes its state from its parent and refuses Kill and Complete.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/Log.h"
#include "platform/tween/TweenRunner.h"

namespace eng {

namespace {
// Frame deltas are floats; a sum that misses the end by less than this has reached it.
constexpr double kEndTolerance = 1e-6;
}  // namespace

bool Tween::Editable(std::string_view what) const {
  if (!nested_ && elapsed_ < 0 && !killed_) return true;
  Log::Warning("Tween: " + std::string(what) + " ignored, the tween has started or is in a sequence");
  return false;
}

Tween& Tween::SetDelay(float seconds) {
  if (Editable("SetDelay")) delay_ = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (Editable("SetLoops")) {
    // Any negative count means endless and is stored as -1; 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
  }
  return *this;
}

Tween& Tween::SetEase(Ease ease, float parameter) {
  if (Editable("SetEase")) {
    ease_ = ease;
    easeParameter_ = parameter;
  }
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (Editable("SetUnscaledTime")) unscaled_ = unscaled;
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  if (Editable("SetTarget")) {
    target_ = target;
    hasTarget_ = target != nullptr;
  }
  return *this;
}

// The callback setters skip Editable, so they also work on a tween that is already playing.
Tween& Tween::OnStart(Callback callback) {
  onStart_ = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(Callback callback) {
  onUpdate_ = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(Callback callback) {
  onKill_ = std::move(callback);
  return *this;
}

bool Tween::IsActive() const {
  if (nested_) {
    auto parent = parent_.lock();
    return parent && parent->IsActive();
  }
  return !completed_ && !killed_ && TargetAlive();
}

bool Tween::IsComplete() const {
  if (nested_) {
    auto parent = parent_.lock();
    return parent && parent->IsComplete();
  }
  return completed_;
}

bool Tween::Alive() const {
  if (nested_) {
    auto parent = parent_.lock();
    return parent && parent->Alive();
  }
  return !completed_ && !killed_;
}

void Tween::Kill(bool complete) {
  if (nested_) {
    Log::Warning("Tween: Kill ignored on a tween inside a sequence");
    return;
  }
  if (!IsActive()) return;
  if (complete) Complete();
  if (killed_) return;  // OnComplete may already have killed it
  killed_ = true;
  if (onKill_) onKill_();
}

void Tween::Complete() {
  if (nested_) {
    Log::Warning("Tween: Complete ignored on a tween inside a sequence");
    return;
  }
  if (!IsActive()) {
    if (!TargetAlive()) Abandon();
    return;
  }
  // An endless tween with a duration has an infinite Span(), so it is cut off after the current
  // loop: loop_ 2 makes loops_ 3.
  if (loops_ < 0) loops_ = loop_ + 1;
  Seek(Span(), true);
}

// Seek does not look at paused_, so Complete still finishes a paused tween.
void Tween::Pause() { paused_ = true; }
void Tween::Play() { paused_ = false; }

double Tween::Span() const {
  if (loops_ < 0 && duration_ > 0) return std::numeric_limits<double>::infinity();
  // Delay 1, duration 2 and 3 loops span 7: the delay counts once, not per loop.
  return delay_ + duration_ * std::max(loops_, 1);
}

void Tween::Split(double position, int& loop, double& local) const {
  int lastLoop = std::max(loops_, 1) - 1;
  if (duration_ <= 0) {
    loop = loops_ < 0 ? 0 : lastLoop;
    local = 0;
    return;
  }
  // The exact end belongs to the last loop: with duration 2 and 3 loops, position 5 is loop 2 at
  // 1, and position 6 is loop 2 at 2, not loop 3 at 0.
  if (loops_ >= 0 && position >= duration_ * loops_) {
    loop = lastLoop;
    local = duration_;
    return;
  }
  loop = static_cast<int>(std::floor(position / duration_));
  local = position - loop * duration_;
}

void Tween::Seek(double elapsed, bool allowCallbacks) {
  if (!TargetAlive()) return;
  double end = Span();
  if (elapsed >= end - kEndTolerance) elapsed = end;
  elapsed = std::max(elapsed, 0.0);
  double before = elapsed_;
  bool fire = allowCallbacks && elapsed > before;
  // Stored before any callback runs: if a callback seeks this tween elsewhere, elapsed_ != elapsed
  // tells the outer call to stop.
  elapsed_ = elapsed;
  if (!started_) {
    // Seeks within the delay, and silent ones, do not start the tween.
    if (elapsed < delay_ || !fire) return;
    started_ = true;
    Startup();
    if (onStart_) onStart_();
    if (!Alive() || elapsed_ != elapsed) return;
  }
  MoveTo(std::max(0.0, elapsed - delay_), fire);
  if (!Alive() || elapsed_ != elapsed) return;
  if (fire && onUpdate_) onUpdate_();
  if (!Alive() || elapsed_ != elapsed) return;
  if (elapsed >= end && before < end) {
    // A nested tween is not marked complete, because its sequence may play it again in a later
    // loop.
    if (!nested_) completed_ = true;
    if (fire && onComplete_) onComplete_();
  }
}

void Tween::MoveTo(double position, bool fire) {
  int loop;
  double local;
  Split(position, loop, local);
  while (loop_ < loop) {
    // Each loop left behind is rendered at its end, so a jump from loop 0 to loop 2 still shows
    // the ends of 0 and 1.
    Render(duration_, loop_, fire);
    if (!Alive()) return;
    ++loop_;
  }
  while (loop_ > loop) {
    Render(0, loop_, false);
    --loop_;
  }
  Render(local, loop_, fire);
}

void Tween::Advance(float deltaTime) {
  if (!IsActive() || paused_ || deltaTime <= 0) {
    if (!TargetAlive()) Abandon();
    return;
  }
  // A negative elapsed_ means not played yet and counts as 0.
  Seek(std::max(elapsed_, 0.0) + deltaTime, true);
}

void Tween::Abandon() {
  // Ends the tween without calling OnKill, unlike Kill.
  if (!completed_) killed_ = true;
}

void Tween::Release() {
  onStart_ = nullptr;
  onUpdate_ = nullptr;
  onComplete_ = nullptr;
  onKill_ = nullptr;
}

void Tween::Register(const std::shared_ptr<Tween>& tween) {
  if (TweenRunner* runner = TweenRunner::Current()) runner->Add(tween);
  else Log::Warning("Tween: created without an engine, it will not play");
}

}  // namespace eng
