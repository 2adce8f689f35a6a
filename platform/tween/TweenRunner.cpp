/*
 * Keeps one runner per engine and moves its tweens once a frame. Current() finds the runner in a
 * process-wide table of weak references, while the engine's lateFrame handler holds the strong one
 * and calls Advance(). Advance() works in three steps: move the tweens, sweep out the ended and
 * nested ones, then release the ended ones. Callbacks may add or kill tweens during the first
 * step, so nothing leaves the list until the second.
 */
#include "platform/tween/TweenRunner.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/tween/Tween.h"

namespace eng {

namespace {

struct RunnerOfEngine {
  const Engine* engine;
  std::weak_ptr<TweenRunner> runner;
};

std::vector<RunnerOfEngine>& Runners() {
  static std::vector<RunnerOfEngine> runners;
  return runners;
}

}  // namespace

TweenRunner::TweenRunner(Engine& engine) : engine_(engine) {}

TweenRunner::~TweenRunner() {
  for (auto& tween : tweens_) {
    tween->Abandon();
    tween->Release();
  }
}

TweenRunner* TweenRunner::Current() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  auto& runners = Runners();
  // Pruned before the search, because a new engine may get the address of a destroyed one and
  // would match its stale entry.
  std::erase_if(runners, [](const RunnerOfEngine& r) { return r.runner.expired(); });
  for (auto& r : runners)
    if (r.engine == engine) return r.runner.lock().get();
  auto runner = std::make_shared<TweenRunner>(*engine);
  // The handler holds the runner, so the runner lives exactly as long as the engine's event.
  engine->lateFrame.Add([runner] { runner->Advance(); });
  runners.push_back({engine, runner});
  return runner.get();
}

void TweenRunner::Add(std::shared_ptr<Tween> tween) {
  // Advance() skips a tween stamped with the current frame, so one added in frame 10 first moves
  // in frame 11.
  tween->registeredFrame_ = engine_.frameCount();
  tweens_.push_back(std::move(tween));
}

void TweenRunner::Advance() {
  uint64_t frame = engine_.frameCount();
  float scaled = engine_.deltaTime();
  float unscaled = engine_.unscaledDeltaTime();
  // Tweens added by callbacks land at the end and wait for the next frame.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // A copy of the pointer, since a callback may add tweens and reallocate the vector while this
    // one runs.
    std::shared_ptr<Tween> tween = tweens_[i];
    if (tween->nested_ || tween->registeredFrame_ == frame) continue;
    tween->Advance(tween->unscaled_ ? unscaled : scaled);
  }
  auto ended = [](const std::shared_ptr<Tween>& t) { return t->nested_ || !t->IsActive(); };
  for (auto& tween : tweens_)
    if (ended(tween)) ended_.push_back(tween);
  if (ended_.empty()) return;
  // Removed before any Release(), so a destructor that calls back into the runner finds a list
  // already without them.
  std::erase_if(tweens_, ended);
  // Released only now, outside every callback, since releasing runs the captures' destructors.
  for (auto& tween : ended_)
    if (!tween->nested_) tween->Release();
  ended_.clear();
}

int TweenRunner::KillTweensOf(const Object* target, bool complete) {
  if (!target) return 0;
  int killed = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // Killed tweens stay listed until Advance() sweeps them, so the index stays right even when
    // OnKill adds tweens.
    std::shared_ptr<Tween> tween = tweens_[i];
    if (tween->nested_ || !tween->IsActive() || tween->target() != target) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenRunner::activeCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->nested_ && t->IsActive(); }));
}

int TweenRunner::playingCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->nested_ && t->IsPlaying(); }));
}

namespace tweens {
int KillTweensOf(const Object* target, bool complete) {
  TweenRunner* runner = TweenRunner::Current();
  return runner ? runner->KillTweensOf(target, complete) : 0;
}
}  // namespace tweens

}  // namespace eng
