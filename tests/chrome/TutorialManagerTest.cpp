// First-use hints on a small colouring screen: which hint shows when, what ends it, how popups,
// screen changes and the time limit stop it, and what counts as finished.
#include "chrome/TutorialManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "canvas/DrawerMain.h"
#include "canvas/InputKeyManager.h"
#include "catalogue/RemoteSettings.h"
#include "chrome/HandManager.h"
#include "chrome/PopupManager.h"
#include "persistence/AppSettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/Transform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "session/WindowManager.h"

namespace {

using Tutorial = TutorialManager::Tutorial;
using Buttons = InputKeyManager::Buttons;
constexpr double kFrame = 1.0 / 60;

// A test calls Build to make the screen, OpenCanvas to announce that drawing is possible, and then
// steps the engine by hand, so delays are counted in frames and not in real time. Engine and scene
// are new for each test, but the finished list, remote settings and several managers are static
// and have to be reset around it.
class TutorialManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Resources::SetRoot(MANDALA_RESOURCES);
    eng::Settings::Open("");
    eng::Settings::DeleteAll();
    // Makes the app look freshly installed with the current build. An installation that began with
    // an old build gets no hints, as the cases with builds 12 and 13 show.
    eng::Settings::SetInt(AppSettings::BUILD_VERSION_FIRST_INSTALL_KEY, AppSettings::CURRENT_BUILD_VERSION);
    RemoteSettings::Settings() = {};
    TutorialManager::ResetForTests();
    PopupManager::ResetForTests();
    InputKeyManager::ResetForTests();
  }
  void TearDown() override {
    // The button is set on the class and not on an object, so it is cleared here before the scene
    // that owns the controls goes away.
    TutorialManager::SetGradientButton(nullptr);
    TutorialManager::ResetForTests();
    PopupManager::ResetForTests();
    InputKeyManager::ResetForTests();
    RemoteSettings::Settings() = {};
    eng::Resources::SetRoot("");
  }

  // Needs the canvas that Build makes first. Both anchors sit in the same corner, so position and
  // size do not depend on how large the canvas is.
  eng::GameObject* Control(const std::string& name, eng::Vec2 position, eng::Vec2 size) {
    eng::GameObject* object = eng::GameObject::Create(name, canvas->transform());
    object->transform()->MakeRect();
    object->transform()->SetAnchors({0, 0}, {0, 0});
    object->transform()->SetAnchoredPosition(position);
    object->transform()->SetSizeDelta(size);
    return object;
  }

  // The colouring screen's controls, the managers the hints listen to, and the tutorial manager.
  void Build() {
    eng::GameObject* root = eng::GameObject::CreateIn(scene, "CanvasUI");
    canvas = root->AddComponent<eng::Canvas>();
    palette = Control("ColorPalette", {1000, 300}, {100, 100});
    bar = Control("PencilScrollView", {450, 300}, {900, 120});
    Control("ColorTintSelector", {540, 450}, {1080, 100});
    gradient = Control("GradientSettings", {900, 120}, {100, 100});
    keys = eng::GameObject::CreateIn(scene, "InputKeyManager")->AddComponent<InputKeyManager>();
    popups = eng::GameObject::CreateIn(scene, "PopupManager")->AddComponent<PopupManager>();
    popups->RegisterPopupScreen(PopupType::ClearDrawing, Control("ClearDrawingPopup", {540, 960}, {600, 400}));
    manager = eng::GameObject::CreateIn(scene, "TutorialManager")->AddComponent<TutorialManager>();
    // Read anew at each call, so a test moves on or off the canvas just by changing onCanvas.
    manager->isCanvasShown = [this] { return onCanvas; };
    // Lets the new components run their first frames before a test raises events at them.
    Run(2);
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  // Rounds to the nearest frame, since the division may land just below a whole number and a plain
  // cast would lose a frame. 1.1 seconds become 66 frames, 0.9 become 54.
  void RunSeconds(double seconds) { Run(static_cast<int>(std::lround(seconds / kFrame))); }

  // The flag is set before the event, so a listener that asks isCanvasShown while the event is
  // being raised already gets true.
  void OpenCanvas() {
    onCanvas = true;
    DrawerMain::OnDrawInputEnabled.Raise();
  }

  HandManager* Hand() const { return manager->handManager.get(); }
  // Also false when there is no hand at all; tests that go on to use the hand therefore check the
  // pointer or assert that it is shown.
  bool HandShown() const {
    HandManager* hand = Hand();
    return hand && hand->IsShown();
  }
  eng::Transform* HandRect() const {
    HandManager* hand = Hand();
    eng::GameObject* object = hand ? hand->_hand.get() : nullptr;
    return object ? object->transform() : nullptr;
  }
  // Where the hand's fingertip is.
  eng::Vec3 HandAt() const {
    // Without a hand this gives a made-up point, so a position check compares plain numbers
    // instead of dereferencing null.
    eng::Transform* rect = HandRect();
    return rect ? rect->position() : eng::Vec3{-1, -1, -1};
  }
  std::string HandState() const {
    HandManager* hand = Hand();
    eng::Animator* animator = hand ? hand->_animatorController.get() : nullptr;
    return animator ? animator->currentState() : "";
  }
  // Corners 0 and 2 lie diagonally opposite, so their average is the centre wherever the pivot
  // sits.
  static eng::Vec3 CentreOf(eng::GameObject* object) {
    auto corners = object->transform()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, 0};
  }

  // Must stay declared before scene, whose initializer calls it; members are initialized in the
  // order of declaration.
  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Main");
  eng::Canvas* canvas = nullptr;
  eng::GameObject* palette = nullptr;
  eng::GameObject* bar = nullptr;
  eng::GameObject* gradient = nullptr;
  InputKeyManager* keys = nullptr;
  PopupManager* popups = nullptr;
  TutorialManager* manager = nullptr;
  bool onCanvas = false;
};

TEST_F(TutorialManagerTest, OnlyWholeExactNamesInTheStoredListCountAsFinished) {
  struct Case {
    const char* stored;
    bool paletteButtonFinished;
  };
  // The list is split at semicolons and whole names are compared. A plain substring search would
  // wrongly accept XColorPaletteButton and ColorPaletteButtonX. The last name counts with or
  // without a closing semicolon.
  for (Case c : {Case{"", false}, Case{"XColorPaletteButton;", false}, Case{"ColorPaletteButtonX;", false},
                 Case{"ColorPaletteButton", true}, Case{"GradientButton;ColorPaletteButton;", true},
                 Case{"ColorPaletteSwipe;", false}}) {
    eng::Settings::SetString("TutorialsFinished", c.stored);
    EXPECT_EQ(TutorialManager::IsTutorialFinished(Tutorial::ColorPaletteButton), c.paletteButtonFinished) << c.stored;
  }
  eng::Settings::SetString("TutorialsFinished", "XColorPaletteButton;");
  // Stored twice on purpose: the name is appended once, behind the similar entry that does not
  // count as the same name.
  TutorialManager::StoreTutorialAsFinished(Tutorial::ColorPaletteButton);
  TutorialManager::StoreTutorialAsFinished(Tutorial::ColorPaletteButton);
  EXPECT_EQ(eng::Settings::GetString("TutorialsFinished"), "XColorPaletteButton;ColorPaletteButton;");
}

TEST_F(TutorialManagerTest, HintsStayOffForOldInstallationsWhenSwitchedOffRemotelyOrAllFinished) {
  struct Case {
    int firstBuild;
    bool showTutorial;
    const char* finished;
    bool listens;
  };
  // The first two rows mark the limit: a first build of 12 gets no hints, 13 does. The other two
  // use build 20, so that only the remote switch or the full list can be what keeps the manager
  // from listening.
  for (Case c : {Case{12, true, "", false}, Case{13, true, "", true}, Case{20, false, "", false},
                 Case{20, true, "ColorPaletteButton;ColorPaletteSwipe;ColorPaletteExtended;GradientButton;", false}}) {
    eng::Settings::SetInt(AppSettings::BUILD_VERSION_FIRST_INSTALL_KEY, c.firstBuild);
    eng::Settings::SetString("TutorialsFinished", c.finished);
    RemoteSettings::Settings().show_tutorial = c.showTutorial;
    TutorialManager::ResetForTests();
    eng::GameObject* object = eng::GameObject::CreateIn(scene, "Manager");
    auto* tutorials = object->AddComponent<TutorialManager>();
    Run(1);
    EXPECT_EQ(tutorials->listening(), c.listens) << c.firstBuild << " " << c.showTutorial << " " << c.finished;
    // Each case gets a manager of its own; the old one is destroyed and a frame run before the
    // next is made, so that two do not listen side by side.
    eng::GameObject::Destroy(object);
    Run(1);
  }
}

TEST_F(TutorialManagerTest, TheHandTapsThePaletteButtonOneSecondAfterTheCanvasBecomesDrawable) {
  Build();
  OpenCanvas();
  // The checks close in on the one-second delay from both sides: 54 frames are too early, and 12
  // more make 66, just past the 60 of a full second.
  RunSeconds(0.9);
  EXPECT_FALSE(HandShown());
  RunSeconds(0.2);

  ASSERT_TRUE(HandShown());
  EXPECT_EQ(manager->currentActiveTutorial, Tutorial::ColorPaletteButton);
  EXPECT_NEAR(HandAt().x, CentreOf(palette).x, 0.5f);
  EXPECT_NEAR(HandAt().y, CentreOf(palette).y, 0.5f);
  EXPECT_EQ(HandState(), "Tap");
}

TEST_F(TutorialManagerTest, OpeningThePaletteLeadsToTheSwipeAlongTheBar) {
  Build();
  OpenCanvas();
  RunSeconds(1.1);
  // The press reports what the hint asked for, so the hint is stored as finished at once, before
  // another frame runs; the next one needs a moment to appear.
  keys->UserPressedButton(Buttons::ComplexColorPaletteSetVisible);
  EXPECT_TRUE(TutorialManager::IsTutorialFinished(Tutorial::ColorPaletteButton));
  RunSeconds(0.8);

  EXPECT_EQ(manager->currentActiveTutorial, Tutorial::ColorPaletteSwipe);
  ASSERT_TRUE(HandShown());
  auto corners = bar->transform()->GetWorldCorners();
  // Corners 0 and 3 share the lower edge. Measured in the bar's designed width of 900, the hand
  // starts 90 from the left end and must have passed 360 once the drag is under way.
  float width = corners[3].x - corners[0].x;
  EXPECT_NEAR(HandAt().x, corners[0].x + 0.1f * width, 1);
  RunSeconds(1.5);  // a second's pause, then the drag towards the far end
  EXPECT_GT(HandAt().x, corners[0].x + 0.4f * width);
}

TEST_F(TutorialManagerTest, ChoosingATintDuringThePaletteHintFinishesTheFirstThreeAtOnce) {
  Build();
  OpenCanvas();
  RunSeconds(1.1);
  // Choosing a tint is the last of the three palette steps, so a user who does it needs none of
  // them explained. The gradient hint is a separate matter and stays open.
  keys->UserPressedButton(Buttons::ColorPaletteExtendedHitColor);

  for (Tutorial t : {Tutorial::ColorPaletteButton, Tutorial::ColorPaletteSwipe, Tutorial::ColorPaletteExtended})
    EXPECT_TRUE(TutorialManager::IsTutorialFinished(t)) << TutorialManager::NameOf(t);
  EXPECT_FALSE(TutorialManager::IsTutorialFinished(Tutorial::GradientButton));

  // The next time the canvas opens, only the gradient hint is left.
  WindowManager::OnBeforeScreenChange.Raise(ScreenType::canvas, ScreenType::index);
  OpenCanvas();
  RunSeconds(1.1);
  EXPECT_EQ(manager->currentActiveTutorial, Tutorial::GradientButton);
  EXPECT_NEAR(HandAt().x, CentreOf(gradient).x, 0.5f);
  eng::Transform* rect = HandRect();
  ASSERT_NE(rect, nullptr);
  EXPECT_LT(rect->localScale().x, 0);  // mirrored
}

TEST_F(TutorialManagerTest, APopupHidesTheHandAndClosingItBringsTheHintBackAfterASecond) {
  Build();
  OpenCanvas();
  RunSeconds(1.1);
  ASSERT_TRUE(HandShown());

  // No frame runs between opening the popup and the checks, so the hand has to go within this
  // call.
  popups->OpenPopup(PopupType::ClearDrawing);
  EXPECT_FALSE(HandShown());
  EXPECT_EQ(manager->currentActiveTutorial, Tutorial::None);
  // Three seconds are well past the one-second delay, so a hand still hidden shows that the popup
  // holds the hint back and not that it is merely due.
  RunSeconds(3);
  EXPECT_FALSE(HandShown());

  popups->ClosePopup(PopupType::ClearDrawing);
  // The delay starts over when the popup closes: nothing after 0.9 seconds, the same hint again
  // after 1.1.
  RunSeconds(0.9);
  EXPECT_FALSE(HandShown());
  RunSeconds(0.2);
  EXPECT_TRUE(HandShown());
  EXPECT_EQ(manager->currentActiveTutorial, Tutorial::ColorPaletteButton);
}

TEST_F(TutorialManagerTest, NoGradientHintWhileTheGradientButtonIsHidden) {
  // With the three palette hints stored as finished, the gradient hint is the only one that could
  // show.
  eng::Settings::SetString("TutorialsFinished", "ColorPaletteButton;ColorPaletteSwipe;ColorPaletteExtended;");
  Build();
  gradient->SetActive(false);
  OpenCanvas();
  RunSeconds(2);
  EXPECT_FALSE(HandShown());
  EXPECT_EQ(manager->currentActiveTutorial, Tutorial::None);

  gradient->SetActive(true);
  // Opening the fill settings gives the manager a reason to look again; the hint then comes after
  // the usual second.
  keys->UserPressedButton(Buttons::FillSettingsSetVisible);
  RunSeconds(1.1);
  EXPECT_EQ(manager->currentActiveTutorial, Tutorial::GradientButton);
  EXPECT_TRUE(HandShown());
}

TEST_F(TutorialManagerTest, AHintNobodyReactsToGoesAfterFifteenSecondsAndReturnsWithTheCanvas) {
  Build();
  OpenCanvas();
  RunSeconds(1.1);
  // The limit counts from when the hand appears, about one second after opening, and not from the
  // opening itself. At 1.1 + 14.8 = 15.9 seconds it is still there; at 16.2 it is gone.
  RunSeconds(14.8);
  EXPECT_TRUE(HandShown());
  RunSeconds(0.3);
  EXPECT_FALSE(HandShown());
  // Running out of time does not count as finishing, which is why the same hint comes back below.
  EXPECT_FALSE(TutorialManager::IsTutorialFinished(Tutorial::ColorPaletteButton));

  WindowManager::OnBeforeScreenChange.Raise(ScreenType::canvas, ScreenType::index);
  onCanvas = false;
  RunSeconds(1);
  OpenCanvas();
  RunSeconds(1.1);
  EXPECT_TRUE(HandShown());
  EXPECT_EQ(manager->currentActiveTutorial, Tutorial::ColorPaletteButton);
}

TEST_F(TutorialManagerTest, AScreenChangeStopsTheHint) {
  Build();
  OpenCanvas();
  RunSeconds(1.1);
  // As with a popup, the hint has to stop while the event is raised: the checks follow without a
  // frame in between.
  WindowManager::OnBeforeScreenChange.Raise(ScreenType::canvas, ScreenType::index);
  EXPECT_FALSE(HandShown());
  EXPECT_EQ(manager->currentActiveTutorial, Tutorial::None);
}

TEST_F(TutorialManagerTest, AHintFollowingOneEndedEarlyKeepsItsOwnFifteenSeconds) {
  Build();
  OpenCanvas();
  RunSeconds(1.1);  // the palette hint's time runs from here
  RunSeconds(10);
  keys->UserPressedButton(Buttons::ComplexColorPaletteSetVisible);
  RunSeconds(0.8);  // the swipe shows
  ASSERT_EQ(manager->currentActiveTutorial, Tutorial::ColorPaletteSwipe);

  // The palette hint appeared at about 1 second and would have run out at 16. This brings the
  // clock to 1.1 + 10 + 0.8 + 6 = 17.9, so a limit left over from it would have ended the swipe by
  // now.
  RunSeconds(6);  // past the palette hint's fifteen seconds
  EXPECT_EQ(manager->currentActiveTutorial, Tutorial::ColorPaletteSwipe);
  EXPECT_TRUE(HandShown());
  // Now at 26.9 seconds. The swipe began after the press at 11.1 and was showing by 11.9, so its
  // own fifteen seconds are over.
  RunSeconds(9);
  EXPECT_EQ(manager->currentActiveTutorial, Tutorial::None);
  EXPECT_FALSE(HandShown());
}

TEST_F(TutorialManagerTest, FinishingTheLastHintEndsTheManagersListening) {
  eng::Settings::SetString("TutorialsFinished", "ColorPaletteButton;ColorPaletteSwipe;ColorPaletteExtended;");
  Build();
  OpenCanvas();
  RunSeconds(1.1);
  ASSERT_EQ(manager->currentActiveTutorial, Tutorial::GradientButton);
  keys->UserPressedButton(Buttons::Gradient);

  EXPECT_TRUE(TutorialManager::AllTutorialsAreFinished());
  EXPECT_FALSE(manager->listening());
  EXPECT_FALSE(HandShown());
  // Opening the canvas again would start a hint if the manager still listened.
  OpenCanvas();
  RunSeconds(2);
  EXPECT_FALSE(HandShown());
}

TEST_F(TutorialManagerTest, TheHandNeverCatchesATouch) {
  Build();
  OpenCanvas();
  RunSeconds(1.1);
  ASSERT_TRUE(HandShown());
  std::vector<eng::Graphic*> graphics;
  ASSERT_NE(Hand(), nullptr);
  std::vector<eng::Transform*> open = {Hand()->transform()};
  // Walks the whole tree below the hand with a stack of its own, since a single graphic that takes
  // raycasts would swallow the tap meant for the control underneath.
  while (!open.empty()) {
    eng::Transform* t = open.back();
    open.pop_back();
    if (auto* graphic = t->gameObject()->GetComponent<eng::Graphic>()) graphics.push_back(graphic);
    for (eng::Transform* child : t->children()) open.push_back(child);
  }
  // Without a graphic found, the loop below would pass without checking anything.
  ASSERT_FALSE(graphics.empty());
  for (eng::Graphic* graphic : graphics) EXPECT_FALSE(graphic->raycastTarget()) << graphic->name();
}

TEST_F(TutorialManagerTest, TheHandsStatesFollowItsParameters) {
  Build();
  HandManager* hand = Hand();
  ASSERT_NE(hand, nullptr);
  EXPECT_FALSE(hand->IsShown());  // the hand starts disabled
  // Pairs a setter with the animator state it must lead to. FingerDown and Idle come up twice,
  // reached from different states, so a parameter left set by an earlier step would show.
  struct Step {
    void (HandManager::*set)();
    const char* state;
  };
  for (Step step : {Step{&HandManager::SetTapState, "Tap"}, Step{&HandManager::SetPinchState, "Pinch"},
                    Step{&HandManager::SetIdleState, "Idle"}, Step{&HandManager::SetFingerDownState, "FingerDown"},
                    Step{&HandManager::SetFingerUpState, "FingerUp"}, Step{&HandManager::SetFingerDownState, "FingerDown"},
                    Step{&HandManager::SetIdleState, "Idle"}}) {
    (hand->*step.set)();
    // The setters only change parameters; the animator moves to the new state when a frame runs.
    Run(1);
    EXPECT_EQ(HandState(), step.state);
  }
  hand->Hide();
  EXPECT_FALSE(hand->IsShown());
  EXPECT_FALSE(hand->_animationRunning);
}

}  // namespace
