/*
 * Tests when the splash goes away: on remote settings or a time-out, then only once the frame rate
 * is smooth, a covering scene has gone and a weak device has had its extra time. Time is
 * simulated, since each test passes frame lengths to an engine and reads the splash's state
 * between them. The device facts, the first-start setting and the hide event are shared by the
 * whole process, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include "chrome/DeviceInfo.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "session/SplashLoader.h"

namespace {

using State = SplashLoader::State;

// A splash on a wide screen (not a weak device), counting the raises of its event.
class SplashLoaderTest : public ::testing::Test {
 protected:
  // The stored key would make a later test look like a second start, and the device facts may come
  // from another test's screen, so both are cleared before any splash exists.
  SplashLoaderTest() {
    DeviceInfo::ResetForTests();
    eng::Settings::DeleteKey(SplashLoader::FIRST_APPS_START_KEY);
    panel = eng::GameObject::CreateIn(scene, "Splash");
    picture = eng::GameObject::Create("Picture", panel->transform());
    SplashLoader::OnSplashLoaderHide.Add([this] { ++raises; }, this);
  }
  ~SplashLoaderTest() override {
    // The event is static and its listener points to this fixture, so leaving it registered would
    // let a later raise write into a destroyed object.
    SplashLoader::OnSplashLoaderHide.Remove(this);
    DeviceInfo::ResetForTests();
    eng::Settings::DeleteKey(SplashLoader::FIRST_APPS_START_KEY);
  }

  // The fields are set after the component is added but before a frame runs, so call this first
  // and Frames afterwards.
  SplashLoader* AddSplash(float waitSeconds) {
    auto* splash = panel->AddComponent<SplashLoader>();
    splash->SecondsWaitForSettingsOnFirstSession = waitSeconds;
    splash->splashPanel = panel;
    splash->splashPicture = picture;
    return splash;
  }
  void Frames(int n, double frameTime = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Frame(frameTime);
  }

  // Declared before the scene, whose initialiser already uses the engine. Members are built in the
  // order of their declaration.
  eng::Engine engine{eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}}};
  eng::Scene& scene = engine.CreateScene("Test");
  eng::GameObject* panel = nullptr;
  // A Ref turns false once its object is destroyed, which is how a test can see that the picture
  // was released. A raw pointer would just dangle.
  eng::Ref<eng::GameObject> picture;
  int raises = 0;
};

TEST_F(SplashLoaderTest, SettingsAfterTheTimeOutOnlyMarkTheFirstStart) {
  SplashLoader* splash = AddSplash(3);
  // Four simulated seconds, past the time-out of three, with no settings received.
  Frames(4 * 60);
  ASSERT_EQ(splash->state(), State::hidden);
  EXPECT_FALSE(eng::Settings::HasKey(SplashLoader::FIRST_APPS_START_KEY));

  SplashLoader::RemoteSettingsRetrieved();
  Frames(30);
  EXPECT_EQ(eng::Settings::GetInt(SplashLoader::FIRST_APPS_START_KEY), 1);
  // Still one raise, the one from the time-out: late settings write the key but do not hide the
  // splash again.
  EXPECT_EQ(raises, 1);
  EXPECT_EQ(splash->state(), State::hidden);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SplashLoaderTest, SettingsBeforeTheTimeOutHideTheSplashOnceAndReleaseItsPicture) {
  SplashLoader* splash = AddSplash(3);
  Frames(30);
  EXPECT_EQ(splash->state(), State::shown);
  EXPECT_TRUE(panel->activeSelf());

  SplashLoader::RemoteSettingsRetrieved();
  Frames(10);
  EXPECT_EQ(splash->state(), State::hidden);
  EXPECT_EQ(eng::Settings::GetInt(SplashLoader::FIRST_APPS_START_KEY), 1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(picture);
  EXPECT_TRUE(splash->hiddenAt());

  // The time-out that follows has no effect.
  Frames(4 * 60);
  EXPECT_EQ(raises, 1);
}

// The hiding waits for a smooth frame rate, but never past the 200th frame of the run.
TEST_F(SplashLoaderTest, HidesOnceTheFrameRateIsSmoothOrAfter200Frames) {
  struct Case {
    double frameTime;
    int shownUntilFrame;  // still waiting after this many frames
    int hiddenByFrame;
  };
  // 21 frames a second count as smooth and 19 do not, so the limit lies between them. The slow
  // cases still wait after 195 frames and are hidden by frame 201.
  const Case cases[] = {
      {1.0 / 60, 3, 10},
      {1.0 / 21, 3, 10},
      {1.0 / 19, 195, 201},
      {1.0 / 5, 195, 201},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameTime);
    // A new engine for each case, because the cap counts the frames of the run and must start from
    // zero.
    eng::Engine local{eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}}};
    eng::Scene& localScene = local.CreateScene("Test");
    eng::GameObject* object = eng::GameObject::CreateIn(localScene, "Splash");
    auto* splash = object->AddComponent<SplashLoader>();
    splash->splashPanel = object;
    auto run = [&](int frames) {
      for (int i = 0; i < frames; ++i) local.Frame(c.frameTime);
    };
    run(c.shownUntilFrame);
    EXPECT_NE(splash->state(), State::hidden);
    // Only the remaining frames are run, since the first call already counted: 3 + 7 = 10, or 195
    // + 6 = 201.
    run(c.hiddenByFrame - c.shownUntilFrame);
    EXPECT_EQ(splash->state(), State::hidden);
  }
}

TEST_F(SplashLoaderTest, AWeakDeviceKeepsTheSplashHalfASecondLonger) {
  eng::Engine narrow{eng::ScreenFacts{360, 640, 160, {0, 0, 360, 640}}};
  // Reset again now that the narrow screen exists, so that the device is judged by it and not by
  // the fixture's wide one.
  DeviceInfo::ResetForTests();
  ASSERT_TRUE(DeviceInfo::IsBadDevice());
  eng::GameObject* object = eng::GameObject::CreateIn(narrow.CreateScene("Test"), "Splash");
  auto* splash = object->AddComponent<SplashLoader>();
  splash->splashPanel = object;
  // 20 frames are a third of a second, by which time a wide screen has long hidden its splash. The
  // 30 that follow add the half second.
  for (int i = 0; i < 20; ++i) narrow.Frame(1.0 / 60);
  EXPECT_EQ(splash->state(), State::hiding);
  for (int i = 0; i < 30; ++i) narrow.Frame(1.0 / 60);
  EXPECT_EQ(splash->state(), State::hidden);
}

TEST_F(SplashLoaderTest, ACoveringSceneKeepsTheSplashUntilItHasGone) {
  eng::Scene& cover = engine.CreateScene("Cover");
  SplashLoader* splash = AddSplash(0);
  splash->coveringScene = "Cover";
  // A full second with no wait for settings and a smooth rate, so the covering scene is all that
  // holds the splash.
  Frames(60);
  EXPECT_EQ(splash->state(), State::hiding);
  eng::SceneManager::UnloadSceneAsync(cover.name());
  Frames(2);
  EXPECT_EQ(splash->state(), State::hiding);
  Frames(10);
  EXPECT_EQ(splash->state(), State::hidden);
}

TEST_F(SplashLoaderTest, WithoutASplashTheStateIsHidden) {
  EXPECT_EQ(SplashLoader::CurrentState(), State::hidden);
  AddSplash(0);
  // The state counts as shown as soon as the component is added, before any frame has run.
  EXPECT_EQ(SplashLoader::CurrentState(), State::shown);
}

}  // namespace
