// The waiting messages of the loading scene and the splash over the index.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "chrome/DeviceInfo.h"
#include "chrome/LanguageManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scenes/CanvasUi.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneValues.h"
#include "scenes/SplashScreen.h"
#include "scenes/Style.h"
#include "session/SplashLoader.h"
#include "tests/support/Gestures.h"
#include "tests/support/ShippedTerms.h"

namespace {

// Builds only the objects a test needs in a bare scene, so a message or splash can be checked
// without loading the real scenes. Time moves only when a test calls Seconds.
class LoadingSceneTest : public ::testing::Test {
 protected:
  LoadingSceneTest() { DeviceInfo::ResetForTests(); }
  ~LoadingSceneTest() override {
    DeviceInfo::ResetForTests();
    // This setting is reached through a static call and would outlive the fixture, so it is
    // deleted here to keep one test's first start from reaching the next.
    eng::Settings::DeleteKey(SplashLoader::FIRST_APPS_START_KEY);
  }

  test_support::ShippedTerms shippedTerms;

  // Steps the engine in frames of a sixtieth of a second. The product is cut to a whole number:
  // 0.5 gives 30 frames and 5 gives 300.
  void Seconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Frame(1.0 / 60);
  }
  eng::Transform* UiRoot() {
    eng::GameObject* root = eng::GameObject::CreateIn(scene, "UI");
    root->SetLayer(eng::Layers::NameToLayer(SceneValues::UI_LAYER));
    root->AddComponent<eng::Canvas>()->SetReferenceHeight(style::REFERENCE_HEIGHT);
    return root->transform();
  }

  // Must stay above scene, whose initializer calls CreateScene on it; members are built in the
  // order of declaration.
  eng::Engine engine{eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}}};
  eng::Scene& scene = engine.CreateScene("Test");
};

// Every message can be drawn, the last one too, and none twice in a run.
TEST_F(LoadingSceneTest, PickingDrawsEachMessageAtMostOnceAndEveryOneCanBeDrawn) {
  // A count of 1 is the edge case, where the only message is also the last one.
  for (size_t count : {1, 2, 3, 5}) {
    std::vector<std::string> msgs;
    for (size_t i = 0; i < count; ++i) msgs.push_back("m" + std::to_string(i));
    std::set<std::string> everDrawn;
    for (uint32_t seed = 0; seed < 40; ++seed) {
      SCOPED_TRACE(testing::Message() << count << " messages, seed " << seed);
      // A fresh component for each seed, because the messages already used are remembered in the
      // component.
      LoadingApp& app = *eng::GameObject::CreateIn(scene, "LoadingApp")->AddComponent<LoadingApp>();
      app.SeedForTests(seed);
      std::set<std::string> drawn;
      // Three times as many calls as messages, 15 for five, so calls go on after messages have
      // been used up. An empty result is accepted and skipped.
      for (size_t call = 0; call < 3 * count; ++call)
        if (std::optional<std::string> msg = app.GetNextRandomWaitingText(msgs)) {
          EXPECT_TRUE(drawn.insert(*msg).second) << *msg << " drawn twice";
          everDrawn.insert(*msg);
        }
      EXPECT_EQ(app._usedTextMsgs.size(), drawn.size());
    }
    // Checked over all 40 seeds together, since a single run may leave a message undrawn.
    EXPECT_EQ(everDrawn.size(), count);
  }
  LoadingApp& app = *eng::GameObject::CreateIn(scene, "LoadingApp")->AddComponent<LoadingApp>();
  // With no messages at all the call must return nothing.
  EXPECT_FALSE(app.GetNextRandomWaitingText({}));
}

TEST_F(LoadingSceneTest, EachOfThreeMessagesShowsOnceEveryFiveSecondsThenTheTextStays) {
  const std::vector<std::string> terms = {"Loading.Message.Pages", "Loading.Message.Colours",
                                          "Loading.Message.Pencils"};
  for (const std::string& term : terms) ASSERT_TRUE(LanguageManager::HasTerm(term)) << term;
  eng::Text* text = canvas_ui::Label("Text", UiRoot(), "", style::FONT_BODY, 40, false, style::TEXT_PRIMARY);
  auto* app = eng::GameObject::CreateIn(scene, "LoadingApp")->AddComponent<LoadingApp>();
  app->_waitingProgressTextMsgs = terms;
  app->_loadingText = text;
  // A seed under which the random draws reach all three within their tries.
  app->SeedForTests(7);

  std::vector<std::string> shown;
  // Samples fall at about 0.1, 5.1, 10.1, 15.1, 20.1 and 25.1 seconds, just after each change is
  // due. The last three find no new text if the third message stays.
  for (int step = 0; step < 6; ++step) {
    Seconds(step == 0 ? 0.1 : 5);
    if (shown.empty() || shown.back() != text->text()) shown.push_back(std::string(text->text()));
  }
  // The order depends on the seed, so the expected texts come from the order in which the app
  // recorded its draws, translated as the label shows them.
  std::vector<std::string> expected;
  for (const std::string& term : app->_usedTextMsgs) expected.push_back(LanguageManager::GetTranslatedText(term));
  EXPECT_EQ(app->_usedTextMsgs.size(), 3u);
  EXPECT_EQ(shown, expected);
}

TEST_F(LoadingSceneTest, TheSplashCoversTheIndexAndTakesItsTapsUntilItHides) {
  eng::Transform* root = UiRoot();
  eng::GameObject* index = canvas_ui::Fill("Index", root);
  canvas_ui::Panel(index, style::SURFACE);
  int clicks = 0;
  index->AddComponent<eng::Button>()->onClick.Add([&] { ++clicks; });
  SplashLoader* splash = SplashScreen::Build(root);
  // Far longer than the one second run below, so the splash cannot hide by running out of time
  // before the taps.
  splash->SecondsWaitForSettingsOnFirstSession = 10;

  Seconds(1);
  // The centre of the 1080 x 1920 screen and a point near its corner: the splash has to take taps
  // over its whole area.
  test_support::Gestures::Tap({540, 960});
  test_support::Gestures::Tap({20, 20});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(splash->state(), SplashLoader::State::shown);

  // Ends the wait early: about 1.5 of the 10 seconds have passed when the splash must be hidden.
  // The same centre tap then reaches the index button.
  SplashLoader::RemoteSettingsRetrieved();
  Seconds(0.5);
  ASSERT_EQ(splash->state(), SplashLoader::State::hidden);
  test_support::Gestures::Tap({540, 960});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
