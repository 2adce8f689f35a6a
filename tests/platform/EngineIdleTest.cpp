// When the engine says the next frame is due: now while anything moves or waits for a frame, else at
// the first timed routine, else never (the backend's limit).
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/ChangeClock.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/tween/TweenShortcuts.h"

namespace {

constexpr double kFrame = 1.0 / 60;
// Longest rest the tests allow. A result equal to it means that nothing asked for an earlier
// frame.
constexpr double kLimit = 1.0;

struct Owner : eng::Component {};

class EngineIdleTest : public ::testing::Test {
 protected:
  EngineIdleTest() {
    // A component not yet started makes a frame due at once, so the fixture settles before a test
    // body asks anything.
    owner = eng::GameObject::CreateIn(scene, "Owner")->AddComponent<Owner>();
    Settle();
  }
  void Settle() {
    for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  }
  double Due() const { return engine.SecondsUntilNextFrame(kLimit); }

  eng::Engine engine;
  // The initialiser calls the engine, so this member must stay declared after it.
  eng::Scene& scene = engine.CreateScene("Idle");
  Owner* owner = nullptr;
};

TEST_F(EngineIdleTest, NothingWaitingRestsUpToTheLimit) { EXPECT_EQ(Due(), kLimit); }

TEST_F(EngineIdleTest, TimedRoutinesSetTheNextFrame) {
  struct Case {
    const char* what;
    // Builds a new coroutine for each call. The seconds go in as a parameter, which the coroutine
    // frame copies; a capture would live in the inner lambda, a temporary that is gone before the
    // wait ends.
    std::function<eng::Routine()> routine;
    float timeScale;
    // Real seconds from now. Game time is divided by the scale, so 0.4 at half speed is due in
    // 0.8, while a real wait of 0.3 stays 0.3. At scale 0 the wait never comes nearer, which
    // leaves the limit.
    double due;
  } cases[] = {
      {"game time", [] { return [](float s) -> eng::Routine { co_await eng::WaitSeconds{s}; }(0.4f); }, 1, 0.4},
      {"slowed game time", [] { return [](float s) -> eng::Routine { co_await eng::WaitSeconds{s}; }(0.4f); }, 0.5f,
       0.8},
      {"real time", [] { return [](float s) -> eng::Routine { co_await eng::WaitRealSeconds{s}; }(0.3f); }, 0.5f, 0.3},
      {"beyond the limit", [] { return [](float s) -> eng::Routine { co_await eng::WaitSeconds{s}; }(30); }, 1, kLimit},
      {"stopped time", [] { return [](float s) -> eng::Routine { co_await eng::WaitSeconds{s}; }(0.1f); }, 0, kLimit},
  };
  for (const Case& c : cases) {
    engine.timeScale = c.timeScale;
    eng::RoutineHandle handle = owner->StartRoutine(c.routine());
    // No frame runs between the start and this question, so the whole wait is still ahead.
    EXPECT_NEAR(Due(), c.due, 1e-6) << c.what;
    // A routine left over would set the next case's answer: the real wait of 0.3 less three
    // settling frames is 0.25, sooner than the limit expected after it.
    owner->StopRoutine(handle);
    Settle();
  }
}

TEST_F(EngineIdleTest, ANestedWaitCountsByItsInnermostRoutine) {
  auto inner = []() -> eng::Routine { co_await eng::WaitSeconds{0.25f}; };
  // The outer routine has no time of its own, so the 0.25 can only come from the one it awaits.
  // The factory is passed by value to keep it in the outer coroutine's frame.
  owner->StartRoutine([](auto make) -> eng::Routine { co_await make(); }(inner));
  EXPECT_NEAR(Due(), 0.25, 1e-6);
}

TEST(EngineIdle, WorkForTheNextFrameIsDueNow) {
  struct Case {
    const char* what;
    std::function<void(eng::Engine&, eng::Scene&, Owner&)> arrange;
  } cases[] = {
      {"a routine waiting a frame",
       [](eng::Engine&, eng::Scene&, Owner& o) {
         o.StartRoutine([]() -> eng::Routine { co_await eng::NextFrame{}; }());
       }},
      {"a routine waiting a condition",
       [](eng::Engine&, eng::Scene&, Owner& o) {
         o.StartRoutine([]() -> eng::Routine { co_await eng::WaitUntil{[] { return false; }}; }());
       }},
      {"a finger down",
       [](eng::Engine& e, eng::Scene&, Owner&) {
         e.input().FingerDown(0, {5, 5});
         e.Frame(kFrame);
       }},
      {"a finger's last frame",
       [](eng::Engine& e, eng::Scene&, Owner&) {
         e.input().FingerDown(0, {5, 5});
         e.Frame(kFrame);
         e.input().FingerUp(0);
         e.Frame(kFrame);
       }},
      {"text entry", [](eng::Engine& e, eng::Scene&, Owner&) { e.input().SetTextInputActive(true); }},
      {"a tween playing",
       [](eng::Engine& e, eng::Scene&, Owner& o) {
         eng::tweens::Scale(*o.transform(), 2.0f, 1.0f);
         e.Frame(kFrame);
       }},
      {"a change since the last frame", [](eng::Engine&, eng::Scene&, Owner&) { eng::ChangeClock::Tick(); }},
      {"a scene to load",
       [](eng::Engine& e, eng::Scene&, Owner&) { e.QueueSceneLoad("Next", [](eng::Scene&) {}); }},
      {"a component to start",
       [](eng::Engine&, eng::Scene& s, Owner&) { eng::GameObject::CreateIn(s, "New")->AddComponent<Owner>(); }},
  };
  for (const Case& c : cases) {
    // Each case gets its own engine, because work such as a finger down or text entry would stay
    // due into the next case.
    eng::Engine engine;
    eng::Scene& scene = engine.CreateScene("Idle");
    Owner* owner = eng::GameObject::CreateIn(scene, "Owner")->AddComponent<Owner>();
    for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
    // Proves the engine was at rest, so that the 0 below is caused by the arranged work alone.
    ASSERT_EQ(engine.SecondsUntilNextFrame(kLimit), kLimit) << c.what;
    c.arrange(engine, scene, *owner);
    EXPECT_EQ(engine.SecondsUntilNextFrame(kLimit), 0) << c.what;
  }
}

TEST_F(EngineIdleTest, APausedTweenDoesNotKeepFramesComing) {
  auto tween = eng::tweens::Scale(*owner->transform(), 2.0f, 1.0f);
  engine.Frame(kFrame);
  tween->Pause();
  Settle();
  EXPECT_EQ(Due(), kLimit);
}

TEST_F(EngineIdleTest, AnotherThreadCanAskForAFrameAndWakeTheBackend) {
  std::atomic<int> woken{0};
  // The counter is atomic because the waker may run on the thread that asks for the frame.
  engine.SetWaker([&woken] { ++woken; });
  std::thread worker([this] { engine.RequestFrame(); });
  worker.join();
  EXPECT_EQ(woken, 1);
  EXPECT_EQ(Due(), 0);
  engine.Frame(kFrame);
  EXPECT_EQ(Due(), kLimit);
  // The waker refers to a local of this test, and the fixture's engine outlives the test body.
  engine.SetWaker({});
}

TEST_F(EngineIdleTest, TheRestIsLeftOutOfTheFramesWorkingTime) {
  // The second argument is the part of the step spent resting: 1.0167 less 1.0 leaves one frame of
  // 0.0167 as work. Game time still advances by the whole step.
  engine.Frame(1.0 + kFrame, 1.0);
  EXPECT_FLOAT_EQ(engine.idleTime(), 1.0f);
  EXPECT_NEAR(engine.unscaledDeltaTime() - engine.idleTime(), kFrame, 1e-6);
  EXPECT_NEAR(engine.deltaTime(), 1.0 + kFrame, 1e-6);
}

}  // namespace
