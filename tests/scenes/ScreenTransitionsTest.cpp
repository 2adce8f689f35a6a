/*
 * Checks how a page switch changes the two screen roots and fades in the one that appears. Calls
 * go through WindowManager, which passes them to the navigation built by ScreenTransitions; the
 * tests then read its state, the active flags and the alpha of each root. Activation is expected
 * within the call, while the fade needs frames to run.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/ScreenTransitions.h"
#include "scenes/Style.h"
#include "session/WindowManager.h"
#include "tests/support/SceneSingletons.h"

namespace {

// Uses empty objects as screen roots, so only the transition itself is tested and no scene content
// is loaded.
class ScreenTransitionsTest : public ::testing::Test {
 protected:
  ScreenTransitionsTest() {
    ResetSceneSingletonsForTests();
    windows = eng::GameObject::CreateIn(scene, "WindowManager")->AddComponent<WindowManager>();
    indexRoot = eng::GameObject::CreateIn(scene, "IndexScreen");
    canvasRoot = eng::GameObject::CreateIn(scene, "CanvasScreen");
    // The window manager and the transitions must be given the same two roots, as the tests switch
    // through one and observe the work of the other.
    windows->indexScreenRoot = indexRoot;
    windows->canvasScreenRoot = canvasRoot;
    windows->windowNavigation =
        ScreenTransitions::Build(eng::GameObject::CreateIn(scene, "ScreenTransitions"), indexRoot, canvasRoot);
  }
  ~ScreenTransitionsTest() override { ResetSceneSingletonsForTests(); }
  // Adding 0.5 rounds to the nearest frame, so a product such as 5.999 still runs 6 frames.
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.Frame(1.0 / 60);
  }
  // Gives -1 for a root without a CanvasGroup, a value no real alpha has, so a missing group fails
  // the comparisons instead of passing as fully visible.
  static float Alpha(const eng::GameObject* root) {
    const auto* group = root->GetComponent<eng::CanvasGroup>();
    return group ? group->alpha() : -1.0f;
  }

  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
  WindowManager* windows = nullptr;
  eng::GameObject* indexRoot = nullptr;
  eng::GameObject* canvasRoot = nullptr;
};

TEST_F(ScreenTransitionsTest, TheIndexIsShownFromTheStart) {
  EXPECT_EQ(windows->windowNavigation->currentState(), ScreenTransitions::INDEX_STATE);
  EXPECT_TRUE(indexRoot->activeSelf());
  EXPECT_FALSE(canvasRoot->activeSelf());
}

// The roots switch in the call itself; the root that comes into view fades in, whole afterwards.
TEST_F(ScreenTransitionsTest, ASwitchShowsTheNewScreenAtOnceAndFadesItIn) {
  windows->SwitchToPage(ScreenType::canvas);
  EXPECT_EQ(windows->windowNavigation->currentState(), ScreenTransitions::CANVAS_STATE);
  EXPECT_TRUE(canvasRoot->activeSelf());
  EXPECT_FALSE(indexRoot->activeSelf());
  // Read before any frame has run, so the call itself must set the starting alpha; otherwise the
  // new screen could flash at full strength.
  EXPECT_FLOAT_EQ(Alpha(canvasRoot), ScreenTransitions::ENTRANCE_START_ALPHA);
  Seconds(style::FADE_SECONDS / 2);
  EXPECT_GT(Alpha(canvasRoot), ScreenTransitions::ENTRANCE_START_ALPHA);
  EXPECT_LT(Alpha(canvasRoot), 1.0f);
  // Together with the half above this makes one and a half fade times, well past the end.
  Seconds(style::FADE_SECONDS);
  EXPECT_FLOAT_EQ(Alpha(canvasRoot), 1.0f);

  // The saved drawings page belongs to the index root, so leaving the canvas for it brings that
  // root back.
  windows->SwitchToPage(ScreenType::selectsaveddrawingpage);
  EXPECT_TRUE(indexRoot->activeSelf());
  EXPECT_FALSE(canvasRoot->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(canvasRoot), 1.0f) << "the hidden root is left whole";
}

TEST_F(ScreenTransitionsTest, MovingBetweenScreensOfTheIndexRootDoesNotFadeItAgain) {
  Seconds(0.1);
  windows->SwitchToPage(ScreenType::selectcoloringpage);
  EXPECT_EQ(windows->windowNavigation->currentState(), ScreenTransitions::COLORINGPAGES_STATE);
  // No frame runs between the switch and this check, so a fade started again by mistake would
  // still show its low starting alpha.
  EXPECT_FLOAT_EQ(Alpha(indexRoot), 1.0f);
  windows->SwitchToPage(ScreenType::index);
  EXPECT_EQ(windows->windowNavigation->currentState(), ScreenTransitions::INDEX_STATE);
  EXPECT_FLOAT_EQ(Alpha(indexRoot), 1.0f);
}

}  // namespace
