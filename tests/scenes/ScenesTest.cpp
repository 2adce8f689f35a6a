/*
 * Runs the registered loading and main scenes together, from the start of loading to drawing on an
 * open page. Each test starts by requesting the loading scene, then advances frames until the
 * objects it needs exist and reaches them through their singletons. The tests follow the scene
 * change, the camera, the switch between index and canvas, restored custom colours and the colour
 * bar's answers to the drawer. Singletons, scenes and the data path are shared by the whole
 * process, so the fixture sets them up in a fixed order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "canvas/CanvasBackground.h"
#include "canvas/DrawerMain.h"
#include "canvas/FillDrawer.h"
#include "canvas/InputKeyManager.h"
#include "canvas/ZoomContainer.h"
#include "catalogue/ColoringPageModel.h"
#include "chrome/PopupManager.h"
#include "colour/ComplexColorbar.h"
#include "colour/MainColorBarController.h"
#include "colour/ShowExtendBar.h"
#include "platform/Camera.h"
#include "platform/Application.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/SceneValues.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"
#include "tests/support/Gestures.h"
#include "tests/support/Near.h"
#include "tests/support/SceneSingletons.h"

namespace scenes_test {
namespace {

// Starts the app's scenes on a small screen with a temporary data folder. No frame has run when a
// test body begins, so tests call Frames first.
class ScenesTest : public ::testing::Test {
 protected:
  // The main scene creates the saving folders and sweeps stale temporaries: never in the real data folder.
  ScenesTest() {
    // Tests in one process share this path, and a process id can come round again, so files left
    // by an earlier run are removed first.
    std::filesystem::remove_all(dataFolder);
    eng::Application::SetDataPath(dataFolder.string());
    // Must come before the load, so that the new scenes do not meet singletons left by the
    // previous test.
    ResetSceneSingletonsForTests();
    // Both scenes are registered before the load, because the loading scene goes on to load the
    // main one by itself.
    LoadingScene::Register();
    MainScene::Register();
    eng::SceneManager::LoadSceneAsync(SceneValues::LOADING_SCENE_NAME);
  }
  ~ScenesTest() override {
    // The path is given back before the folder is deleted, so it no longer points there for
    // whatever follows.
    eng::Application::SetDataPath("");
    std::filesystem::remove_all(dataFolder);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  // Compares in 8-bit channels with a tolerance of 2, so rounding in colour conversion or drawing
  // does not fail a test. Alpha is not compared.
  static ::testing::AssertionResult Near(eng::Color32 c, eng::Color expected) {
    return test_support::Near(c, eng::Color32::From(expected), 2, test_support::Alpha::Ignored);
  }

  // The process id keeps test processes that run at the same time out of each other's folders.
  const std::filesystem::path dataFolder =
      std::filesystem::temp_directory_path() / ("mandala-scenes-" + std::to_string(getpid()));
  eng::Engine engine{eng::ScreenFacts{360, 640, 160, {0, 0, 360, 640}}};
};

TEST_F(ScenesTest, TheLoadingSceneLoadsTheMainSceneAndRemovesItself) {
  // The loading scene stays for at least MIN_FRAMES; the two frames on top leave room for the
  // switch and the removal.
  Frames(LoadingApp::MIN_FRAMES + 2);
  EXPECT_FALSE(eng::SceneManager::GetSceneByName(SceneValues::LOADING_SCENE_NAME));
  ASSERT_TRUE(eng::SceneManager::GetSceneByName(SceneValues::MAIN_SCENE_NAME));
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), SceneValues::MAIN_SCENE_NAME);
}

TEST_F(ScenesTest, TheMainCameraSeesTheScreenOnePixelAUnitAndFollowsResizes) {
  Frames(3);
  eng::Camera* camera = eng::Camera::main();
  ASSERT_TRUE(camera);
  // Half the screen height in units: 640 / 2 = 320. At one unit a pixel the camera then stands at
  // the middle, (180, 320).
  EXPECT_EQ(camera->orthographicSize(), 320);
  EXPECT_EQ(camera->transform()->position().xy(), eng::Vec2(180, 320));
  // After the resize the same rule gives 960 / 2 = 480 and a centre of (270, 480), and one frame
  // must be enough to apply it.
  engine.SetScreen({540, 960, 160, {0, 0, 540, 960}});
  Frames(1);
  EXPECT_EQ(camera->orthographicSize(), 480);
  EXPECT_EQ(camera->transform()->position().xy(), eng::Vec2(270, 480));
}

TEST_F(ScenesTest, StartsOnTheIndexAndABlankPageOpensFromIt) {
  Frames(60);
  WindowManager* windows = WindowManager::Instance();
  EXPECT_EQ(windows->ActiveScreen(), WindowManager::ScreenType::index);
  ASSERT_TRUE(windows->canvasScreenRoot && windows->indexScreenRoot);
  EXPECT_FALSE(windows->canvasScreenRoot->activeSelf());
  EXPECT_TRUE(windows->indexScreenRoot->activeSelf());
  Coloring::Instance()->ShowClearCanvas();
  Frames(30);
  EXPECT_EQ(windows->ActiveScreen(), WindowManager::ScreenType::canvas);
  EXPECT_FALSE(windows->indexScreenRoot->activeSelf());
  // The middle of the 360 x 640 screen, where the blank page has to be visible as white.
  eng::Color32 centre = engine.compositor().ScreenPixel(180, 320);
  EXPECT_TRUE(Near(centre, eng::Color::White()));
}

TEST_F(ScenesTest, OpeningASavedDrawingBringsBackItsCustomColours) {
  Frames(60);
  // The key is the page name followed by a fixed suffix, and must be written before the page
  // opens. The value lists colours in hex, split by a comma: FF0000FF comes back as red (1, 0, 0)
  // and 00FF00FF as green (0, 1, 0), in that order.
  eng::Settings::SetString("Flower_01-colorhystory", "FF0000FF,00FF00FF");
  // Any screen but the canvas accepts an opening.
  WindowManager::Instance()->SwitchToPage(WindowManager::ScreenType::index);
  Coloring::Instance()->StartNormalColoring(
      std::make_shared<ColoringPageModel>("Flower_01", ColoringPageTypes::LoadedColoringPage), false, true);
  Frames(40);
  std::vector<eng::Color> colours = ComplexColorbar::Instance()->CustomColors();
  // Stops here on a wrong count, since both elements are read next.
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_TRUE(Near(eng::Color32::From(colours[0]), eng::Color(1, 0, 0, 1)));
  EXPECT_TRUE(Near(eng::Color32::From(colours[1]), eng::Color(0, 1, 0, 1)));
}

// The dispatcher only raises its events; the colour bar and its tint row act on them.
TEST_F(ScenesTest, TheColourBarFollowsTheDispatchersEvents) {
  Frames(60);
  Coloring::Instance()->ShowClearCanvas();
  Frames(30);
  ComplexColorbar* bar = ComplexColorbar::Instance();
  ShowExtendBar* tints = ShowExtendBar::Instance();
  DrawerMain* drawer = DrawerMain::Instance();
  // Kept to compare at the end: clearing the canvas must bring the drawing colour back to this
  // one.
  eng::Color start = drawer->CurColor();
  std::vector<eng::GameObject*> pencils = bar->ActivePencils();
  // Index 3 is used below, so at least four pencils must be active.
  ASSERT_GT(pencils.size(), 3u);

  bar->SelectPrimaryColor(pencils[3]);
  ASSERT_TRUE(tints->IsShown());
  test_support::Gestures::Tap({180, 320});
  EXPECT_FALSE(tints->IsShown()) << "a touch on the drawing closes the tint row";

  // Selecting the pencil again reopens the tint row that the tap closed; without it the next check
  // would pass with nothing to close.
  bar->SelectPrimaryColor(pencils[3]);
  drawer->ChangeDrawingModeToFill(true);
  EXPECT_FALSE(tints->IsShown()) << "so does another tool than the line";
  // Returns to the line tool first, so that the eraser is tested from an open tint row and not
  // from fill mode.
  drawer->ChangeDrawingModeToLine(true);
  bar->SelectPrimaryColor(pencils[3]);
  ASSERT_TRUE(tints->IsShown());
  drawer->ChangeDrawingModeToEraser(true);
  EXPECT_FALSE(tints->IsShown()) << "and the eraser";

  // Gives the clearing below a custom colour to remove; an already empty list would prove nothing.
  bar->AddColorToHystory({1, 0, 0, 1}, true, false);
  ASSERT_EQ(bar->CustomColors().size(), 1u);
  drawer->ClearCanvas();
  EXPECT_TRUE(bar->CustomColors().empty()) << "clearing the canvas resets the bar";
  EXPECT_EQ(drawer->CurColor(), start);
}

}  // namespace
}  // namespace scenes_test
