// The sun's fast motion: a tap makes the clouds and the sun run at their fast speeds, a second one
// brings them back, and a sped-up part covers that many times the way in the same frames.
#include <gtest/gtest.h>

#include "chrome/SettingsTheme.h"
#include "chrome/Sun.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class SunTest : public ::testing::Test {
 protected:
  LoopingMotion* Motion(const char* name) {
    auto* motion = eng::GameObject::CreateIn(scene, name)->AddComponent<LoopingMotion>();
    motion->period = 20;
    // A cloud drifts 1000 pixels a period.
    motion->clip = [](eng::Transform& t, double phase) { t.SetLocalPosition({static_cast<float>(phase * 1000), 0, 0}); };
    return motion;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }

  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Index");
};

TEST_F(SunTest, ATapTogglesTheFastMotionOfTheCloudsAndTheSun) {
  auto* theSun = eng::GameObject::CreateIn(scene, "Sun")->AddComponent<sun>();
  theSun->Clouds = Motion("Clouds");
  theSun->motion = Motion("SunTurning");
  struct Step {
    float clouds, sunSpeed;
  };
  for (Step expected : {Step{sun::CLOUD_FAST_SPEED, sun::SUN_FAST_SPEED}, Step{1, 1}, Step{15, 10}}) {
    theSun->ToggleFastMotion();
    EXPECT_EQ(theSun->Clouds->speed, expected.clouds);
    EXPECT_EQ(theSun->motion->speed, expected.sunSpeed);
  }
}

TEST_F(SunTest, ASpedUpPartCoversItsSpeedTimesTheWayInTheSameFrames) {
  LoopingMotion* slow = Motion("SlowCloud");
  LoopingMotion* fast = Motion("FastCloud");
  fast->speed = sun::CLOUD_FAST_SPEED;
  Frames(30);
  const float slowWay = slow->transform()->localPosition().x;
  EXPECT_GT(slowWay, 0);
  EXPECT_NEAR(fast->transform()->localPosition().x, slowWay * sun::CLOUD_FAST_SPEED, 1.0f);
}

TEST_F(SunTest, TheThemeWithoutASunHidesIt) {
  auto* theSun = eng::GameObject::CreateIn(scene, "Sun")->AddComponent<sun>();
  Frames(1);
  EXPECT_EQ(theSun->gameObject()->activeSelf(), SettingsTheme::useSun);
}

}  // namespace
