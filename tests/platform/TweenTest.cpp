/*
 * Covers the life of a single tween: when it starts, which curve it follows, how it loops, pauses,
 * completes or is killed, and which callbacks fire. Most tests animate the fixture's float with a
 * linear tween and step the engine by sixtieths of a second, so expected values follow from the
 * frame count. The later tests tie tweens to game objects and to the engine, and check that a
 * tween stops when either is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/Tweener.h"
#include "platform/tween/TweenShortcuts.h"

namespace {

using eng::Ease;
using eng::GameObject;
using eng::LoopType;
namespace tweens = eng::tweens;

constexpr double kFrame = 1.0 / 60.0;

class TweenTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // A linear tween of `value` to `end` over `seconds`.
  std::shared_ptr<eng::Tweener<float>> TweenValue(float end, float seconds) {
    // The lambdas reach `value` through the fixture, so a test may change it between frames, and
    // the tween reads its start from it when it begins.
    auto t = tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end, seconds);
    t->SetEase(Ease::Linear);
    return t;
  }

  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
  float value = 0;
};

struct EaseCase {
  Ease ease;
  int frames;
  float expected;
};

class TweenEaseTest : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEaseTest, ValueAtAFrameFollowsTheCurve) {
  auto tween = TweenValue(100, 1);
  // This replaces the linear ease set by the helper; no frame has run yet, so the whole tween
  // follows the new curve.
  tween->SetEase(GetParam().ease);
  Frames(GetParam().frames);
  EXPECT_NEAR(value, GetParam().expected, 1e-2);
}

// Expected values are the curve at frames / 60, times 100. InQuad at 15 frames is 0.25 squared, or
// 6.25; OutQuad is 1 - 0.75 squared, or 43.75; InOutCubic is 4 * 0.25 cubed, or 6.25. OutBack
// passes its target on the way, hence 108.77 at half time.
INSTANTIATE_TEST_SUITE_P(Curves, TweenEaseTest,
                         ::testing::Values(EaseCase{Ease::Linear, 15, 25}, EaseCase{Ease::Linear, 30, 50},
                                           EaseCase{Ease::Linear, 60, 100}, EaseCase{Ease::InQuad, 15, 6.25f},
                                           EaseCase{Ease::InQuad, 30, 25}, EaseCase{Ease::OutQuad, 15, 43.75f},
                                           EaseCase{Ease::OutQuad, 30, 75}, EaseCase{Ease::InOutCubic, 15, 6.25f},
                                           EaseCase{Ease::InOutCubic, 30, 50}, EaseCase{Ease::InSine, 30, 29.289f},
                                           EaseCase{Ease::OutBack, 30, 108.770f},
                                           EaseCase{Ease::OutBounce, 60, 100}));

TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
  // The loop casts integers back to Ease, so it relies on the enumerators from Linear to
  // OutElastic being consecutive. A curve added outside this range is not tested here.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutElastic); ++e) {
    auto ease = static_cast<Ease>(e);
    EXPECT_NEAR(eng::Evaluate(ease, 0), 0, 1e-5) << "ease " << e;
    EXPECT_NEAR(eng::Evaluate(ease, 1), 1, 1e-5) << "ease " << e;
  }
}

TEST(EaseTest, FlashBlinksTheGivenNumberOfTimes) {
  // A count of 3 cuts the time into thirds that rise, fall and rise again: 0.5 in the middle of
  // the first, 1 at its end, 0 after the second. An odd count therefore ends at 1 and an even one
  // at 0.
  EXPECT_NEAR(eng::Evaluate(Ease::Flash, 1 / 6.0f, 3), 0.5f, 1e-5);
  EXPECT_NEAR(eng::Evaluate(Ease::Flash, 1 / 3.0f, 3), 1, 1e-5);
  EXPECT_NEAR(eng::Evaluate(Ease::Flash, 2 / 3.0f, 3), 0, 1e-5);
  EXPECT_NEAR(eng::Evaluate(Ease::Flash, 1, 3), 1, 1e-5);
  EXPECT_NEAR(eng::Evaluate(Ease::Flash, 1, 2), 0, 1e-5);
}

TEST_F(TweenTest, NothingMovesBeforeTheFirstFrame) {
  value = 7;
  auto tween = TweenValue(100, 1);
  EXPECT_EQ(value, 7);
  Frames(1);
  // The range runs from the value found at the start: 93 units in 60 frames, so one frame adds
  // 1.55.
  EXPECT_NEAR(value, 7 + 93 / 60.0f, 1e-3);
}

TEST_F(TweenTest, ATweenStartedDuringAFrameCountsFromTheNextFrame) {
  struct Starter : eng::Component {
    std::function<void()> start;
    void Update() override {
      if (start) start();
      // Update runs again in the next frame; clearing the function keeps it from starting a second
      // tween.
      start = nullptr;
    }
  };
  auto* starter = GameObject::CreateIn(scene, "starter")->AddComponent<Starter>();
  std::shared_ptr<eng::Tween> tween;
  starter->start = [&] { tween = TweenValue(60, 1); };
  // The tween is created inside this frame and must not be advanced by it. The next frame then
  // adds 60 / 60 = 1.
  Frames(1);
  EXPECT_EQ(value, 0);
  Frames(1);
  EXPECT_NEAR(value, 1, 1e-4);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  auto tween = TweenValue(100, 1);
  uint64_t startedAt = 0;
  tween->SetDelay(0.5f).OnStart([&] { startedAt = engine.frameCount(); });
  Frames(15);
  EXPECT_EQ(value, 0);
  // The delay is 30 frames, so the tween begins from this 20 and not from 0. Half of the way from
  // 20 to 100 is 60.
  value = 20;  // changed by something else during the delay
  Frames(15);
  EXPECT_EQ(startedAt, 30u);
  Frames(30);
  EXPECT_NEAR(value, 60, 1e-3);
}

struct LoopCase {
  LoopType type;
  float atOneAndAQuarter;
  float atEnd;
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, SecondLoopPlaysByItsType) {
  auto tween = TweenValue(100, 1);
  tween->SetLoops(2, GetParam().type);
  // 75 frames are 1.25 s, a quarter into the second loop. Restart plays 0 to 100 again and reads
  // 25, Yoyo comes back from 100 and reads 75, and Incremental goes on from 100 and reads 125.
  Frames(75);
  EXPECT_NEAR(value, GetParam().atOneAndAQuarter, 1e-3);
  EXPECT_TRUE(tween->IsActive());
  Frames(45);
  EXPECT_NEAR(value, GetParam().atEnd, 1e-3);
  EXPECT_TRUE(tween->IsComplete());
}

INSTANTIATE_TEST_SUITE_P(Types, TweenLoopTest,
                         ::testing::Values(LoopCase{LoopType::Restart, 25, 100}, LoopCase{LoopType::Yoyo, 75, 0},
                                           LoopCase{LoopType::Incremental, 125, 200}));

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
  auto tween = TweenValue(100, 1);
  int completed = 0;
  tween->SetLoops(-1).OnComplete([&] { ++completed; });
  // Two full loops and a half have passed without OnComplete firing: it belongs to the whole
  // tween, not to a loop.
  Frames(150);
  EXPECT_NEAR(value, 50, 1e-3);
  EXPECT_TRUE(tween->IsPlaying());
  tween->Complete();
  EXPECT_EQ(value, 100);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, KillingMidwayLeavesTheValueWhereItWas) {
  auto tween = TweenValue(100, 1);
  int killed = 0, completed = 0;
  tween->OnKill([&] { ++killed; }).OnComplete([&] { ++completed; });
  Frames(30);
  tween->Kill();
  Frames(60);
  EXPECT_NEAR(value, 50, 1e-3);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_FALSE(tween->IsComplete());
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, CompleteNowJumpsToTheEndAndCompletesOnce) {
  auto tween = TweenValue(100, 1);
  int completed = 0;
  tween->SetDelay(1).OnComplete([&] { ++completed; });
  Frames(10);
  // The delay of one second is not over, so Complete must skip the rest of it as well as the
  // tween.
  tween->Complete();
  EXPECT_EQ(value, 100);
  // Any late write by the finished tween would overwrite this 5, in the frames below or in the
  // second Complete.
  value = 5;
  Frames(120);
  tween->Complete();
  EXPECT_EQ(value, 5);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenTest, KillWithCompleteFiresCompleteThenKill) {
  auto tween = TweenValue(100, 1);
  std::vector<std::string> calls;
  tween->OnComplete([&] { calls.push_back("complete"); }).OnKill([&] { calls.push_back("kill"); });
  Frames(6);
  tween->Kill(true);
  // The second call finds a dead tween and must not fire either callback again.
  tween->Kill(true);
  EXPECT_EQ(value, 100);
  EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, PausedTweensHoldTheirPlace) {
  auto tween = TweenValue(100, 1);
  Frames(15);
  tween->Pause();
  Frames(30);
  EXPECT_NEAR(value, 25, 1e-3);
  EXPECT_TRUE(tween->IsActive());
  EXPECT_FALSE(tween->IsPlaying());
  tween->Play();
  Frames(15);
  EXPECT_NEAR(value, 50, 1e-3);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  float unscaled = 0;
  auto scaledTween = TweenValue(100, 1);
  auto unscaledTween = tweens::To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 100, 1);
  unscaledTween->SetEase(Ease::Linear).SetUnscaledTime();
  // With a scale of 0 the ordinary tween gets no time at all, while the other still takes the full
  // frame time.
  engine.timeScale = 0;
  Frames(30);
  EXPECT_EQ(value, 0);
  EXPECT_NEAR(unscaled, 50, 1e-3);
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAndPlaysBack) {
  value = 10;
  auto tween = TweenValue(90, 1);
  // From swaps the ends: the value jumps to 90 at once, before any frame, and then plays back to
  // the 10 it had.
  tween->From();
  EXPECT_EQ(value, 90);
  Frames(30);
  EXPECT_NEAR(value, 50, 1e-3);
  Frames(30);
  EXPECT_NEAR(value, 10, 1e-3);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsWithoutCallbacks) {
  GameObject* box = GameObject::CreateIn(scene, "box");
  int updates = 0, ends = 0;
  auto tween = tweens::MoveX(*box->transform(), 100, 1);
  tween->OnUpdate([&] { ++updates; }).OnComplete([&] { ++ends; }).OnKill([&] { ++ends; });
  Frames(10);
  GameObject::Destroy(box);
  Frames(1);  // the object is only gone at the end of this frame
  // Read only after the frame that removes the object, because the tween may still update during
  // it.
  int updatesBefore = updates;
  Frames(60);
  // Finishing the tween by hand must not touch the destroyed transform or fire the callbacks
  // either.
  tween->Complete();
  tween->Kill(true);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(tween->target(), nullptr);
}

TEST_F(TweenTest, KillTweensOfStopsOnlyThatTargetsTweens) {
  GameObject* a = GameObject::CreateIn(scene, "a");
  GameObject* b = GameObject::CreateIn(scene, "b");
  auto ax = tweens::MoveX(*a->transform(), 100, 1);
  auto ay = tweens::MoveY(*a->transform(), 100, 1);
  auto bx = tweens::MoveX(*b->transform(), 100, 1);
  Frames(1);
  // The object is passed although the tweens were started on its transform; the result is the
  // number of tweens stopped.
  EXPECT_EQ(tweens::KillTweensOf(a), 2);
  EXPECT_FALSE(ax->IsActive());
  EXPECT_FALSE(ay->IsActive());
  EXPECT_TRUE(bx->IsActive());
  EXPECT_EQ(eng::TweenRunner::Current()->activeCount(), 1);
}

TEST(TweenEngineTest, DestroyingTheEngineStopsItsTweens) {
  // These are declared outside the engine's scope because the callbacks refer to them and they are
  // read after the engine is gone.
  float value = 0;
  int calls = 0;
  std::shared_ptr<eng::Tween> tween;
  {
    eng::Engine engine;
    tween = tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 100, 1);
    tween->OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    engine.Frame(kFrame);
  }
  float left = value;
  eng::Engine next;
  // Running a second engine shows that the old tween is not carried over into it; neither its
  // value nor its callbacks may move.
  for (int i = 0; i < 60; ++i) next.Frame(kFrame);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(value, left);
  EXPECT_EQ(calls, 0);
}

}  // namespace
