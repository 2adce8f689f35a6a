// The frame-rate and screen-sleep policy on a bare engine: rates by screen, the measured rate, and
// the screen's sleep after a quiet stretch, before and after the app was paused.
#include "session/SetPerformance.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "session/WindowManager.h"

namespace {

constexpr double kFrame = 1.0 / 60;
// Coarse frames for the long stretches: the policy reads times, not frame counts.
constexpr double kStep = 0.5;

class SetPerformanceTest : public ::testing::Test {
 protected:
  SetPerformanceTest() {
    performance = eng::GameObject::CreateIn(scene, "Performance")->AddComponent<SetPerformance>();
    engine.Frame(kFrame);
  }

  void RunSeconds(double seconds, double step = kStep) {
    for (double t = 0; t < seconds - 1e-9; t += step) engine.Frame(step);
  }
  void Tap() {
    engine.input().FingerDown(0, {10, 10});
    engine.Frame(kFrame);
    engine.input().FingerUp(0);
    engine.Frame(kFrame);
  }
  // Seconds until the screen is kept awake again, at most `limit`.
  double SecondsUntilAwake(double limit) {
    double t = 0;
    for (; t < limit && engine.sleepTimeout != eng::Engine::kNeverSleep; t += kStep) engine.Frame(kStep);
    return t;
  }

  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Main");
  SetPerformance* performance = nullptr;
};

TEST_F(SetPerformanceTest, BrowsingScreensRunAtSixtyAndDrawingScreensAtThirtyFive) {
  struct Case {
    ScreenName screen;
    int rate;
  } cases[] = {
      {ScreenName::Index, 60},          {ScreenName::Gallery, 60},           {ScreenName::ColoringSelector, 60},
      {ScreenName::Mystery, 35},        {ScreenName::MandalaCreator, 35},    {ScreenName::EmptyColoringPage, 35},
      {ScreenName::NormalColoring, 35},
  };
  EXPECT_EQ(engine.targetFrameRate, 60);
  for (const Case& c : cases) {
    WindowManager::OnScreenNameChange.Raise(c.screen);
    EXPECT_EQ(engine.targetFrameRate, c.rate) << static_cast<int>(c.screen);
  }
}

TEST_F(SetPerformanceTest, TheScreenSleepsAfterNinetyQuietSecondsAndWakesWithinTenOfATap) {
  EXPECT_EQ(engine.sleepTimeout, eng::Engine::kNeverSleep);
  RunSeconds(85);
  EXPECT_EQ(engine.sleepTimeout, eng::Engine::kNeverSleep);
  RunSeconds(15);
  EXPECT_EQ(engine.sleepTimeout, eng::Engine::kSystemSleepSetting);
  Tap();
  EXPECT_LE(SecondsUntilAwake(20), 10);
}

TEST_F(SetPerformanceTest, AfterAPauseTheScreenStillSleepsAndWakes) {
  engine.SetPaused(true);
  EXPECT_EQ(engine.sleepTimeout, eng::Engine::kSystemSleepSetting);
  RunSeconds(30);
  engine.SetPaused(false);
  Tap();
  EXPECT_LE(SecondsUntilAwake(20), 10);
  RunSeconds(100);
  EXPECT_EQ(engine.sleepTimeout, eng::Engine::kSystemSleepSetting);
  Tap();
  EXPECT_LE(SecondsUntilAwake(20), 10);
}

TEST_F(SetPerformanceTest, TheRateIsMeasuredOverWorkingTime) {
  RunSeconds(1, kFrame);
  EXPECT_NEAR(SetPerformance::CurrentFPS(), 60, 1);
  // An idle window rests a second between frames: the rests are not the frames' time.
  for (int i = 0; i < 30; ++i) engine.Frame(1 + kFrame, 1);
  EXPECT_NEAR(SetPerformance::CurrentFPS(), 60, 1);
  EXPECT_NEAR(performance->MaxFPS(), 60, 1);
}

// A long frame gives one low reading; the next one is true again.
TEST_F(SetPerformanceTest, AfterALongFrameTheReadingsRecover) {
  RunSeconds(1, kFrame);
  engine.Frame(1.5);
  EXPECT_LT(SetPerformance::CurrentFPS(), 5);
  RunSeconds(0.25, kFrame);
  EXPECT_NEAR(SetPerformance::CurrentFPS(), 60, 1);
}

TEST_F(SetPerformanceTest, ResettingStartsTheCountAfresh) {
  RunSeconds(1, kFrame);
  performance->SetFPSmeasuringEnabled(true);
  EXPECT_EQ(SetPerformance::CurrentFPS(), SetPerformance::RESET_FPS);
  EXPECT_EQ(performance->MaxFPS(), 0);
  EXPECT_EQ(performance->AvgFPS(), 0);
}

}  // namespace
