// The runner that plays every top-level tween of one engine: each frame, after LateUpdate and before
// rendering (Engine::lateFrame), it advances them by the frame's scaled or unscaled delta time.
// The engine owns it through that event, so its tweens stop, without callbacks, when the engine goes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Engine;
class Object;
class Tween;

class TweenRunner {
 public:
  explicit TweenRunner(Engine& engine);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // The current engine's runner, made on first use; null without an engine.
  static TweenRunner* Current();

  // Plays `tween` from the next frame on.
  void Add(std::shared_ptr<Tween> tween);
  // Kills the top-level tweens bound to `target` (see Tween::Kill); returns how many.
  int KillTweensOf(const Object* target, bool complete = false);
  // Top-level tweens still playing or paused.
  int activeCount() const;
  // Top-level tweens playing now (not paused): while any plays, every frame moves something.
  int playingCount() const;

 private:
  void Advance();

  Engine& engine_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<std::shared_ptr<Tween>> ended_;  // kept between frames so an idle frame allocates nothing
};

namespace tweens {
// Kills the tweens bound to `target` on the current engine; returns how many.
int KillTweensOf(const Object* target, bool complete = false);
}  // namespace tweens

}  // namespace eng
