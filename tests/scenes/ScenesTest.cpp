#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/SceneValues.h"

namespace scenes_test {
namespace {

class ScenesTest : public ::testing::Test {
 protected:
  ScenesTest() {
    LoadingScene::Register();
    MainScene::Register();
    eng::SceneManager::LoadSceneAsync(SceneValues::LOADING_SCENE_NAME);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  static bool Near(eng::Color32 c, eng::Color expected) {
    eng::Color32 e = eng::Color32::From(expected);
    return std::abs(c.r - e.r) <= 2 && std::abs(c.g - e.g) <= 2 && std::abs(c.b - e.b) <= 2;
  }

  eng::Engine engine{eng::ScreenFacts{360, 640, 160, {0, 0, 360, 640}}};
};

TEST_F(ScenesTest, TheLoadingSceneLoadsTheMainSceneAndRemovesItself) {
  Frames(5);
  EXPECT_FALSE(eng::SceneManager::GetSceneByName(SceneValues::LOADING_SCENE_NAME));
  ASSERT_TRUE(eng::SceneManager::GetSceneByName(SceneValues::MAIN_SCENE_NAME));
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), SceneValues::MAIN_SCENE_NAME);
}

TEST_F(ScenesTest, TheMainCameraSeesTheScreenOnePixelAUnitAndFollowsResizes) {
  Frames(3);
  eng::Camera* camera = eng::Camera::main();
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->orthographicSize(), 320);
  EXPECT_EQ(camera->transform()->position().xy(), eng::Vec2(180, 320));
  engine.SetScreen({540, 960, 160, {0, 0, 540, 960}});
  Frames(1);
  EXPECT_EQ(camera->orthographicSize(), 480);
  EXPECT_EQ(camera->transform()->position().xy(), eng::Vec2(270, 480));
}

TEST_F(ScenesTest, ThePlaceholderShowsTheWarmBackgroundWithTheTitleAbove) {
  Frames(3);
  eng::Compositor& screen = engine.compositor();
  EXPECT_TRUE(Near(screen.ScreenPixel(2, 2), SceneValues::BACKGROUND_BOTTOM));
  EXPECT_TRUE(Near(screen.ScreenPixel(180, 637), SceneValues::BACKGROUND_TOP));
  int titleRow = static_cast<int>(640 * SceneValues::TITLE_CENTRE_Y);
  int titlePixels = 0;
  for (int x = 0; x < 360; ++x) titlePixels += Near(screen.ScreenPixel(x, titleRow), SceneValues::TITLE_COLOUR);
  EXPECT_GT(titlePixels, 20);
}

}  // namespace
}  // namespace scenes_test
