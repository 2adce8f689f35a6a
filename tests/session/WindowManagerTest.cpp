/*
 * Drives a WindowManager inside a small engine scene and checks what a screen switch, a tool
 * choice, a change of focus, a resume or a press of the Back key leads to. The fixture turns
 * screen events and logged warnings into plain strings, so a test can compare their order as well
 * as their content. Time moves on by stepping frames of a sixtieth of a second, which lets tests
 * place a check just before or after a delay. Back presses in sequence have tests of their own,
 * while a table of arranged states covers which rule wins for a single press.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "colour/ShowExtendBar.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Toggle.h"
#include "tests/canvas/CanvasSceneFixture.h"

namespace {

using Screen = WindowManager::ScreenType;
using Name = WindowManager::ScreenName;

class WindowManagerTest : public ::testing::Test {
 protected:
  // The singletons are reset before the manager is added, so it starts without state from an
  // earlier test. The three screen events are static and outlive the fixture; the handlers are
  // therefore registered with `this` as key, by which the destructor takes them off again.
  WindowManagerTest() {
    canvas_test::ResetSingletons();
    windows = eng::GameObject::CreateIn(scene, "WindowManager")->AddComponent<WindowManager>();
    windows->indexScreenRoot = eng::GameObject::CreateIn(scene, "IndexScreen");
    windows->canvasScreenRoot = eng::GameObject::CreateIn(scene, "CanvasScreen");
    WindowManager::OnBeforeScreenChange.Add([this](Screen from, Screen to) { Record("before", from, to); }, this);
    WindowManager::OnAfterScreenChange.Add([this](Screen from, Screen to) { Record("after", from, to); }, this);
    // This event carries screen names instead of screen types, so it cannot go through Record. The
    // line it adds has the same form, for example "animation NormalColoring Index".
    WindowManager::OnAfterScreenChangeAnimation.Add(
        [this](Name from, Name to) {
          events.push_back(std::string("animation ") + WindowManager::Name(from) + " " + WindowManager::Name(to));
        },
        this);
    listener = eng::Log::AddListener([this](eng::LogLevel level, std::string_view line) {
      if (level == eng::LogLevel::Warning) warnings.emplace_back(line);
    });
  }
  // The handlers write into `events` and `warnings`, and these members are destroyed before
  // `engine`, which is declared ahead of them. Detaching here means that nothing announced or
  // logged while the engine goes down can reach a vector that no longer exists.
  ~WindowManagerTest() override {
    eng::Log::RemoveListener(listener);
    WindowManager::OnBeforeScreenChange.Remove(this);
    WindowManager::OnAfterScreenChange.Remove(this);
    WindowManager::OnAfterScreenChangeAnimation.Remove(this);
    canvas_test::ResetSingletons();
  }
  void Record(const char* what, Screen from, Screen to) {
    events.push_back(std::string(what) + " " + WindowManager::Name(from) + " " + WindowManager::Name(to));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  // Rounds to the nearest whole frame: 1.9 seconds are 114 frames, 0.1 seconds are 6.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // The frame gives the components a chance to handle the press, so each call also moves time on
  // by one sixtieth of a second. Tests that count frames between presses have to include it.
  void Back() {
    engine.input().KeyPress(eng::Key::Back);
    Frames(1);
  }
  // The index with its special categories and no saved drawings (nothing is read from disk).
  InitColoringpageIndex* AddIndex() {
    auto* index = eng::GameObject::CreateIn(scene, "InitColoringpageIndex")->AddComponent<InitColoringpageIndex>();
    // Both sources are replaced before the frame below runs, so the first frame of the index
    // already sees the empty ones.
    index->SetSavedDrawingSource({[] { return SavedDrawingSource::Listing{}; },
                                  [](std::string_view) { return ColoringPageTypes::LoadedColoringPage; }});
    index->SetDailyMandalaSource({[] { return std::vector<std::string>{}; }, nullptr});
    Frames(1);
    return index;
  }
  // A popup panel registered with the popup manager.
  void AddPopup(PopupType type) {
    eng::GameObject* panel = eng::GameObject::CreateIn(scene, PopupManager::Name(type));
    PopupManager::Instance()->RegisterPopupScreen(type, panel);
  }

  // The engine has to stay the first member: the scene reference is initialised from it, and being
  // first it is also destroyed last. `windows` is a plain pointer to a component in that scene and
  // is not deleted by the fixture.
  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
  WindowManager* windows = nullptr;
  std::vector<std::string> events;
  std::vector<std::string> warnings;
  int listener = 0;
};

TEST_F(WindowManagerTest, ASwitchAnnouncesItselfAndShowsOrHidesTheCanvas) {
  windows->SwitchToPage(Screen::canvas);
  EXPECT_TRUE(windows->canvasScreenRoot->activeSelf());
  EXPECT_FALSE(windows->indexScreenRoot->activeSelf());
  // The name is set by hand to tell apart what is remembered later: the switch to the index must
  // move NormalColoring into LastScreenName and put Index in its place.
  windows->SetCurrentScreenName(Name::NormalColoring);
  windows->SwitchToPage(Screen::index);
  EXPECT_FALSE(windows->canvasScreenRoot->activeSelf());
  EXPECT_TRUE(windows->indexScreenRoot->activeSelf());
  EXPECT_EQ(windows->CurrentScreenName(), Name::Index);
  EXPECT_EQ(windows->LastScreenName(), Name::NormalColoring);
  Seconds(1.9);
  // Comparing the whole list also shows that no animation event has come by 1.9 seconds, neither
  // for the first switch nor for the second. The 0.2 seconds after it carry the test past the two
  // second mark, where the event is expected.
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

// The animator's states as the scene names them, reached from any state by the three triggers.
TEST_F(WindowManagerTest, EachSwitchBringsTheTransitionAnimatorToItsScreensState) {
  auto* animator = eng::GameObject::CreateIn(scene, "ScreenTransitions")->AddComponent<eng::Animator>();
  for (const char* state : {"Index", "Canvas", "ColoringPages"}) animator->AddState(state);
  animator->AddTriggerTransition("*", "Index", "trgShowIndex");
  animator->AddTriggerTransition("*", "Canvas", "trgShowCanvas");
  animator->AddTriggerTransition("*", "ColoringPages", "trgShowColoringpages");
  windows->windowNavigation = animator;
  // Several screens share one animator state: both page lists lead to ColoringPages, and
  // MandalCreator leads to Canvas like the canvas itself.
  struct Step {
    Screen to;
    const char* state;
  };
  // The second switch to the index leaves its trigger unused; the switch after it must not take it.
  const Step steps[] = {{Screen::canvas, "Canvas"},        {Screen::selectsaveddrawingpage, "ColoringPages"},
                        {Screen::index, "Index"},          {Screen::index, "Index"},
                        {Screen::canvas, "Canvas"},        {Screen::selectcoloringpage, "ColoringPages"},
                        {Screen::MandalCreator, "Canvas"}, {Screen::index, "Index"}};
  for (const Step& step : steps) {
    // The state is read twice. The first check shows that the switch takes effect without waiting
    // for a frame; the second, a frame later, would catch a trigger left over from an earlier step
    // pulling the animator to another state.
    windows->SwitchToPage(step.to);
    EXPECT_EQ(animator->currentState(), step.state) << WindowManager::Name(step.to);
    Frames(1);
    EXPECT_EQ(animator->currentState(), step.state) << WindowManager::Name(step.to) << ", a frame later";
  }
}

TEST_F(WindowManagerTest, TheGalleryButtonOnTheGalleryDoesNothing) {
  InitColoringpageIndex* index = AddIndex();
  windows->BtnSavedColoringPages();
  EXPECT_EQ(windows->ActiveScreen(), Screen::selectsaveddrawingpage);
  EXPECT_EQ(windows->CurrentScreenName(), Name::Gallery);
  ASSERT_TRUE(index->CurrentCategory);
  EXPECT_EQ(index->CurrentCategory->IndexCatType, ColoringPageCategoryType::Saved);
  // Drops the events of the first press, so that the empty list below speaks for the second press
  // alone.
  events.clear();

  windows->BtnSavedColoringPages();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(windows->ActiveScreen(), Screen::selectsaveddrawingpage);
}

TEST_F(WindowManagerTest, OneToolToggleIsOnAndTheExtendBarFollows) {
  struct Tool {
    const char* name;
    // Points at the manager's own member, so the loop below can create each toggle and assign it
    // in one go.
    eng::Toggle** slot;
  };
  const Tool tools[] = {{"Line", &windows->LineButton},
                        {"Fill", &windows->FillButton},
                        {"Stamp", &windows->StampButton},
                        {"Eraser", &windows->EraserButton},
                        {"Text", &windows->TextButton}};
  for (const Tool& tool : tools) *tool.slot = eng::GameObject::CreateIn(scene, tool.name)->AddComponent<eng::Toggle>();
  windows->extendBar = eng::GameObject::CreateIn(scene, "ExtendBar")->AddComponent<ShowExtendBar>();
  // Joins the names of all toggles that are on. An expected "Stamp" thus also proves that the
  // other four are off, and two active tools would show up as a longer string.
  auto onNames = [&] {
    std::string on;
    for (const Tool& tool : tools)
      if ((*tool.slot)->isOn()) on += tool.name;
    return on;
  };

  windows->ActivateDrawingToolButton("Stamp", true);
  EXPECT_EQ(onNames(), "Stamp");
  EXPECT_TRUE(windows->extendBar->IsShown());
  windows->ActivateDrawingToolButton("Line", false);
  EXPECT_EQ(onNames(), "Line");
  EXPECT_FALSE(windows->extendBar->IsShown());
  // No toggle belongs to this name. The call still has to switch off the one that was on, which
  // leaves the joined names empty.
  windows->ActivateDrawingToolButton("Pencil", false);
  EXPECT_EQ(onNames(), "");
}

// The size changes while the app is paused, so the manager meets it only on resuming. The single
// warning has to quote both sizes: 1920x1080 is the new one set here, 1080x1920 the one the first
// frame ran with.
TEST_F(WindowManagerTest, AScreenOfAnotherSizeOnResumingIsReportedAndTheAppStays) {
  Frames(1);
  engine.SetPaused(true);
  engine.SetScreen({1920, 1080, 160, {0, 0, 1920, 1080}});
  engine.SetPaused(false);
  Frames(1);
  EXPECT_FALSE(engine.quitRequested());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("1920x1080"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("1080x1920"), std::string::npos) << warnings[0];
}

}  // namespace

// The first two presses are a single frame apart: one leaves the canvas, the other reaches the
// index too soon to count. After another half second, 30 frames, a press counts again and quits.
TEST_F(WindowManagerTest, BackOnTheIndexClosesTheAppButNotRightAfterLeavingTheCanvas) {
  windows->SwitchToPage(Screen::canvas);
  Seconds(0.1);
  Back();
  EXPECT_EQ(windows->ActiveScreen(), Screen::index);
  Back();
  EXPECT_FALSE(engine.quitRequested()) << "a double press only leaves the canvas";
  Seconds(0.5);
  Back();
  EXPECT_TRUE(engine.quitRequested());
}

// A closing popup offered by the first press on the index: the next press quits, unless the app
// lost and regained focus in between.
TEST_F(WindowManagerTest, AClosingPopupIsOfferedOnceAndRegainingFocusForgetsIt) {
  AddPopup(PopupType::Review);
  int offers = 0;
  // Stands in for the offer by counting the calls and opening a real popup, so the manager finds
  // an open popup at the last press.
  windows->offerClosingPopup = [&] {
    ++offers;
    PopupManager::Instance()->OpenPopup(PopupType::Review);
  };
  Frames(1);
  Back();
  EXPECT_EQ(offers, 1);
  EXPECT_FALSE(engine.quitRequested());
  PopupManager::Instance()->CloseAllPopups();
  // The popup was closed by hand, but the offer still counts as made until focus is lost and
  // regained. Only because of this round trip does the next press offer again, taking the count to
  // 2, instead of quitting.
  engine.SetFocused(false);
  engine.SetFocused(true);
  Seconds(0.5);
  Back();
  EXPECT_EQ(offers, 2);
  EXPECT_FALSE(engine.quitRequested());
  Seconds(0.5);
  Back();
  EXPECT_TRUE(engine.quitRequested()) << "with the closing popup open, back quits";
}

// The same press is made without focus and then with it, so the first result is due to the focus
// and not to the state of the index. The half second keeps the second press clear of any wait for
// repeated presses.
TEST_F(WindowManagerTest, WithoutFocusTheBackKeyDoesNothing) {
  Frames(1);
  engine.SetFocused(false);
  Back();
  EXPECT_FALSE(engine.quitRequested());
  engine.SetFocused(true);
  Seconds(0.5);
  Back();
  EXPECT_TRUE(engine.quitRequested());
}

namespace {

// One back press in an arranged state. `earlierPress` is how many frames before it a press closed
// a popup (0: none).
struct BackCase {
  // Also becomes the last part of the test's name, so it may hold only letters, digits and
  // underscores and must be unique among the rows. The rows use designated initialisers, which
  // have to follow the order of these fields.
  const char* name;
  Screen screen;
  // The defaults let a row state only what differs: nothing is open beforehand, and the press ends
  // on the index with the app still running.
  bool popupOpen = false;
  bool categoryOpen = false;
  bool extendBarShown = false;
  int earlierPress = 0;
  // What the press leaves.
  Screen screenAfter = Screen::index;
  bool quits = false;
  bool categoryOpenAfter = false;
  bool extendBarShownAfter = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BackCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const BackCase& c, std::ostream* out) { *out << c.name; }

class BackKeyTest : public WindowManagerTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTest, FollowsTheFirstRuleThatFits) {
  const BackCase& c = GetParam();
  // The index, a popup and the extend bar exist in every case. A rule that does not apply is
  // therefore passed over because of its condition, not because its object is absent.
  InitColoringpageIndex* index = AddIndex();
  AddPopup(PopupType::Review);
  auto* extendBar = eng::GameObject::CreateIn(scene, "ExtendBar")->AddComponent<ShowExtendBar>();
  windows->extendBar = extendBar;
  Frames(1);
  if (c.earlierPress > 0) {
    PopupManager::Instance()->OpenPopup(PopupType::Review);
    Back();
    // Back has already run one frame, so one less is needed here. With earlierPress = 5 these are
    // 4 more frames, and the tested press comes exactly 5 frames after the earlier one.
    Frames(c.earlierPress - 1);
  }
  windows->SwitchToPage(c.screen);
  // The rest of the state is arranged after the switch, so the press meets what the row describes
  // whatever the switch itself does to it.
  if (c.categoryOpen) index->OpenCategory(index->GetCategoryByType(ColoringPageCategoryType::OwnDesign));
  if (c.extendBarShown) extendBar->SetShown(true);
  if (c.popupOpen) PopupManager::Instance()->OpenPopup(PopupType::Review);

  Back();

  EXPECT_FALSE(PopupManager::Instance()->IsPopupOpen());
  EXPECT_EQ(windows->ActiveScreen(), c.screenAfter) << WindowManager::Name(windows->ActiveScreen());
  EXPECT_EQ(engine.quitRequested(), c.quits);
  EXPECT_EQ(index->IsCategoryOpen(), c.categoryOpenAfter);
  EXPECT_EQ(extendBar->IsShown(), c.extendBarShownAfter);
}

// Rows with more than one thing open pin down the order of the rules: in the first, popup and
// extend bar are both showing and only the popup goes. The last two rows bracket the wait after a
// press, as 5 frames (about 0.08 s) are too few to quit and 11 frames (about 0.18 s) are enough.
INSTANTIATE_TEST_SUITE_P(
    Rules, BackKeyTest,
    ::testing::Values(
        BackCase{.name = "PopupOnTheCanvasCloses",
                 .screen = Screen::canvas,
                 .popupOpen = true,
                 .extendBarShown = true,
                 .screenAfter = Screen::canvas,
                 .extendBarShownAfter = true},
        BackCase{.name = "PopupOnTheIndexClosesWithoutQuitting", .screen = Screen::index, .popupOpen = true},
        BackCase{.name = "ExtendBarFoldsAway",
                 .screen = Screen::canvas,
                 .extendBarShown = true,
                 .screenAfter = Screen::canvas},
        BackCase{.name = "GalleryGoesToTheIndex", .screen = Screen::selectsaveddrawingpage},
        BackCase{.name = "EmptyPageSelectorGoesToTheIndex", .screen = Screen::selectcoloringpage},
        BackCase{.name = "PageSelectorWithACategoryGoesToTheOverview",
                 .screen = Screen::selectcoloringpage,
                 .categoryOpen = true,
                 .screenAfter = Screen::selectcoloringpage},
        BackCase{.name = "CanvasIsLeft", .screen = Screen::canvas},
        BackCase{.name = "CreatorIsLeft", .screen = Screen::MandalCreator},
        BackCase{.name = "IndexWithACategoryGoesToTheOverview", .screen = Screen::index, .categoryOpen = true},
        BackCase{.name = "IndexQuits", .screen = Screen::index, .quits = true},
        BackCase{.name = "IndexRightAfterAPressStays", .screen = Screen::index, .earlierPress = 5},
        BackCase{.name = "IndexAfterElevenFramesQuits", .screen = Screen::index, .earlierPress = 11, .quits = true}),
    [](const ::testing::TestParamInfo<BackCase>& param) { return std::string(param.param.name); });

}  // namespace
