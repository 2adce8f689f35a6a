#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/canvas/CanvasSceneFixture.h"

namespace {

using Screen = WindowManager::ScreenType;
using Name = WindowManager::ScreenName;

class WindowManagerTest : public ::testing::Test {
 protected:
  WindowManagerTest() {
    canvas_test::ResetSingletons();
    windows = eng::GameObject::CreateIn(scene, "WindowManager")->AddComponent<WindowManager>();
    windows->canvasScreenRoot = eng::GameObject::CreateIn(scene, "CanvasScreen");
    WindowManager::OnBeforeScreenChange.Add([this](Screen from, Screen to) { Record("before", from, to); }, this);
    WindowManager::OnAfterScreenChange.Add([this](Screen from, Screen to) { Record("after", from, to); }, this);
    WindowManager::OnAfterScreenChangeAnimation.Add(
        [this](Name from, Name to) {
          events.push_back(std::string("animation ") + WindowManager::Name(from) + " " + WindowManager::Name(to));
        },
        this);
  }
  ~WindowManagerTest() override {
    WindowManager::OnBeforeScreenChange.Remove(this);
    WindowManager::OnAfterScreenChange.Remove(this);
    WindowManager::OnAfterScreenChangeAnimation.Remove(this);
    canvas_test::ResetSingletons();
  }
  void Record(const char* what, Screen from, Screen to) {
    events.push_back(std::string(what) + " " + WindowManager::Name(from) + " " + WindowManager::Name(to));
  }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.Frame(1.0 / 60);
  }

  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
  WindowManager* windows = nullptr;
  std::vector<std::string> events;
};

TEST_F(WindowManagerTest, ASwitchAnnouncesItselfAndShowsOrHidesTheCanvas) {
  windows->SwitchToPage(Screen::canvas);
  EXPECT_TRUE(windows->canvasScreenRoot->activeSelf());
  windows->SetCurrentScreenName(Name::NormalColoring);
  windows->SwitchToPage(Screen::index);
  EXPECT_FALSE(windows->canvasScreenRoot->activeSelf());
  EXPECT_EQ(windows->CurrentScreenName(), Name::Index);
  EXPECT_EQ(windows->LastScreenName(), Name::NormalColoring);
  Seconds(1.9);
  EXPECT_EQ(events, (std::vector<std::string>{"before index canvas", "after index canvas", "before canvas index",
                                              "after canvas index"}));
  Seconds(0.2);
  EXPECT_EQ(events.back(), "animation NormalColoring Index");
}

TEST_F(WindowManagerTest, TheBlockingPanelComesAndGoes) {
  windows->BlockAllUserInputPanel = eng::GameObject::CreateIn(scene, "Blocker");
  windows->BlockAllUserInput(true);
  EXPECT_TRUE(windows->InputBlocked());
  windows->BlockAllUserInput(false);
  EXPECT_FALSE(windows->InputBlocked());
}

}  // namespace

TEST_F(WindowManagerTest, BackOnTheIndexClosesTheAppButNotRightAfterLeavingTheCanvas) {
  windows->SwitchToPage(Screen::canvas);
  Seconds(0.1);
  auto back = [&] {
    engine.input().KeyPress(eng::Key::Back);
    engine.Frame(1.0 / 60);
  };
  back();
  EXPECT_EQ(windows->ActiveScreen(), Screen::index);
  back();
  EXPECT_FALSE(engine.quitRequested()) << "a double press only leaves the canvas";
  Seconds(0.5);
  back();
  EXPECT_TRUE(engine.quitRequested());
}
