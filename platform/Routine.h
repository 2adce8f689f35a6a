// Routines: C++20 coroutines run by the frame loop, like the cooperative routines of a game engine.
//   Routine Blink() { co_await NextFrame{}; co_await WaitSeconds{0.5f}; co_await WaitUntil{[&]{ return ready; }}; }
// A routine runs at once until its first wait; awaiting another Routine runs it to its end first.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

class Routine {
 public:
  enum class WaitKind { None, NextFrame, ScaledTime, RealTime, Predicate, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;           // time to reach for ScaledTime and RealTime
    uint64_t afterFrame = 0;    // frame count to pass for NextFrame
    std::function<bool()> predicate;
    std::coroutine_handle<promise_type> child;
    std::coroutine_handle<promise_type> continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        if (next) {
          next.promise().child = {};
          next.promise().wait = WaitKind::None;
          return next;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool Done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return Done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    handle_.promise().continuation = parent;
    parent.promise().child = handle_;
    parent.promise().wait = WaitKind::Child;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The clock the awaitables read; the engine provides it.
struct RoutineClock {
  double scaledTime = 0;
  double realTime = 0;
  uint64_t frameCount = 0;
};
const RoutineClock& CurrentRoutineClock();

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::WaitKind::NextFrame;
    h.promise().afterFrame = CurrentRoutineClock().frameCount;
  }
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::WaitKind::ScaledTime;
    h.promise().until = CurrentRoutineClock().scaledTime + seconds;
    h.promise().afterFrame = CurrentRoutineClock().frameCount;
  }
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::WaitKind::RealTime;
    h.promise().until = CurrentRoutineClock().realTime + seconds;
    h.promise().afterFrame = CurrentRoutineClock().frameCount;
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::WaitKind::Predicate;
    h.promise().predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate(); }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::WaitKind::Predicate;
    h.promise().predicate = [p = std::move(predicate)] { return !p(); };
  }
  void await_resume() const noexcept {}
};

// Identifies a started routine so that it can be stopped; empty once the routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<int> token) : token_(std::move(token)) {}
  bool Running() const { return !token_.expired(); }
  std::weak_ptr<int> token() const { return token_; }

 private:
  std::weak_ptr<int> token_;
};

}  // namespace eng
