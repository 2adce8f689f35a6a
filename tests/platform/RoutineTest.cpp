/*
 * Steps an Engine by hand, one sixtieth of a second at a time, and checks in which frame routines
 * start, resume and stop. Each test starts a coroutine on the fixture's host component, and the
 * coroutine reports through references to the test's own variables. Nothing depends on real time:
 * the number of Frame calls is the clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"

namespace {

using eng::Engine;
using eng::Routine;

constexpr double kFrame = 1.0 / 60.0;

// Adds nothing to Component; it is there to own the routines.
struct Host : eng::Component {};

class RoutineTest : public ::testing::Test {
 protected:
  // The scene and the host are initialised from the engine, so it must stay declared before them.
  Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
  Host* host = eng::GameObject::CreateIn(scene, "host")->AddComponent<Host>();

  // Runs frames until `done` or `limit` frames; returns the frame count at which it became true.
  uint64_t RunUntil(const bool& done, int limit = 1000) {
    // `done` is a reference, so the loop sees what a coroutine writes during Frame. The limit
    // makes a routine that never ends fail the test instead of hanging it.
    for (int i = 0; i < limit && !done; ++i) engine.Frame(kFrame);
    return engine.frameCount();
  }
};

Routine SetAfterNextFrame(std::vector<uint64_t>& log) {
  log.push_back(eng::Time::frameCount());
  co_await eng::NextFrame{};
  log.push_back(eng::Time::frameCount());
  co_await eng::NextFrame{};
  log.push_back(eng::Time::frameCount());
}

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWaitThenOnceAFrame) {
  engine.Frame(kFrame);
  std::vector<uint64_t> frames;
  host->StartRoutine(SetAfterNextFrame(frames));
  // The first entry is made inside StartRoutine, before the next frame.
  ASSERT_EQ(frames, (std::vector<uint64_t>{1}));
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3}));
  EXPECT_EQ(engine.runningRoutineCount(), 0);
}

Routine WaitThenMark(float seconds, bool real, bool& done) {
  if (real) co_await eng::WaitRealSeconds{seconds};
  else co_await eng::WaitSeconds{seconds};
  done = true;
}

TEST_F(RoutineTest, ScaledSecondsFollowTheVirtualClockAndTimeScale) {
  bool done = false;
  host->StartRoutine(WaitThenMark(1.0f, false, done));
  EXPECT_EQ(RunUntil(done), 60u);

  // Each frame now adds 1/120 of a scaled second, so one second takes 120 frames instead of 60.
  engine.timeScale = 0.5f;
  bool slow = false;
  uint64_t start = engine.frameCount();
  host->StartRoutine(WaitThenMark(1.0f, false, slow));
  EXPECT_EQ(RunUntil(slow) - start, 120u);
}

TEST_F(RoutineTest, RealSecondsIgnoreTimeScale) {
  // Scaled time stands still here, while 0.5 real seconds are still 30 frames.
  engine.timeScale = 0.0f;
  bool done = false;
  host->StartRoutine(WaitThenMark(0.5f, true, done));
  EXPECT_EQ(RunUntil(done), 30u);
}

Routine WaitForFlag(const bool& flag, bool& done) {
  // The predicate reads the caller's variable afresh each time it is called, so that variable must
  // outlive the wait.
  co_await eng::WaitUntil{[&] { return flag; }};
  done = true;
}

TEST_F(RoutineTest, UntilResumesInTheFrameThePredicateHolds) {
  bool flag = false, done = false;
  host->StartRoutine(WaitForFlag(flag, done));
  for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
  EXPECT_FALSE(done);
  flag = true;
  engine.Frame(kFrame);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, AnAlreadyTruePredicateDoesNotWait) {
  bool flag = true, done = false;
  host->StartRoutine(WaitForFlag(flag, done));
  EXPECT_TRUE(done);
}

Routine Child(std::vector<int>& order) {
  order.push_back(2);
  co_await eng::WaitSeconds{0.1f};
  order.push_back(3);
}

Routine Parent(std::vector<int>& order) {
  order.push_back(1);
  co_await Child(order);
  order.push_back(4);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndFirst) {
  std::vector<int> order;
  host->StartRoutine(Parent(order));
  // The child runs up to its own first wait within the same StartRoutine call.
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // 0.1 seconds are 6 frames, and the parent goes on in the very frame in which the child ends.
  for (int i = 0; i < 6; ++i) engine.Frame(kFrame);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await eng::NextFrame{};
  }
}

TEST_F(RoutineTest, StopsWhenItsComponentIsDisabledOrDestroyed) {
  int ticks = 0;
  host->StartRoutine(Forever(ticks));
  engine.Frame(kFrame);
  host->SetEnabled(false);
  engine.Frame(kFrame);
  EXPECT_EQ(ticks, 2);

  host->SetEnabled(true);
  // Enabling the component did not revive the first routine, so the third tick is this new one's
  // immediate start.
  host->StartRoutine(Forever(ticks));
  eng::GameObject::Destroy(host->gameObject());
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(engine.runningRoutineCount(), 0);
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatRoutine) {
  int a = 0, b = 0;
  eng::RoutineHandle first = host->StartRoutine(Forever(a));
  host->StartRoutine(Forever(b));
  host->StopRoutine(first);
  engine.Frame(kFrame);
  // `a` keeps the tick from its start, while `b` gets one more from the frame.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_FALSE(first.Running());
}

TEST_F(RoutineTest, AnInactiveComponentCannotStartARoutine) {
  int ticks = 0;
  host->gameObject()->SetActive(false);
  eng::RoutineHandle h = host->StartRoutine(Forever(ticks));
  EXPECT_FALSE(h.Running());
  // The body does not run even as far as its first wait.
  EXPECT_EQ(ticks, 0);
}

}  // namespace
