// The popup manager on a scene of bare panels: one popup at a time and its actions, the mended
// closes, the wait panel's delayed close, promos on the settable clock, don't-ask kept in the
// stored settings, the zoom explanation once across a restart, and the closing promo that quits.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chrome/PopupManager.h"
#include "chrome/PopupPrivacyPolicy.h"
#include "chrome/PopupScreen.h"
#include "chrome/PromoPopupScreen.h"
#include "chrome/AdvertisingManager.h"
#include "chrome/LanguageManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ImageCodec.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Waits are counted in frames of this length, so 60 frames are one second of engine time, however
// fast the test runs.
constexpr double kFrame = 1.0 / 60;

// The system clock's time of a local date and time.
PopupManager::Clock::time_point LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value lets mktime work out whether summer time applies. The zero from the
  // initialiser would claim standard time and shift summer dates by an hour.
  local.tm_isdst = -1;
  return PopupManager::Clock::from_time_t(std::mktime(&local));
}

class PopupManagerTest : public ::testing::Test {
 protected:
  // The manager's static state and the settings outlive a test, so both are cleared before one
  // starts and after it ends. `now` has its value already, since member initialisers run before
  // this body.
  PopupManagerTest() {
    PopupManager::ResetForTests();
    eng::Settings::Open("");
    eng::Settings::DeleteAll();
    // The clock looks at `now` on each call, so Later moves the manager's time without waiting.
    // Engine frames do not touch it: promo gaps follow this clock, the wait panel follows the
    // frames.
    PopupManager::SetClock([this] { return now; });
  }
  ~PopupManagerTest() override {
    PopupManager::ResetForTests();
    eng::Settings::DeleteAll();
  }

  // Creates the manager at its first use and returns the same one afterwards. The bindings read
  // the fixture's fields when called, so a test may still change `rules` once the manager exists.
  PopupManager* Manager() {
    if (!popups) {
      popups = eng::GameObject::CreateIn(scene, "PopupManager")->AddComponent<PopupManager>();
      popups->bindings.promoRules = [this] { return rules; };
      popups->bindings.quitApplication = [this] { ++quits; };
      // Opening an address is only recorded here. It also closes the popups and reports success,
      // so a test that goes through it finds none open afterwards.
      popups->bindings.openUrl = [this](const std::string& url) {
        opened.push_back(url);
        popups->CloseAllPopups();
        return true;
      };
    }
    return popups;
  }
  // Builds a bare panel named after its popup type and registers it. Called again for the same
  // type, it puts a fresh panel in the place of the old one, which the table tests use to start a
  // row over.
  template <class Screen = PopupScreen>
  Screen* Panel(PopupType type) {
    auto* screen = eng::GameObject::CreateIn(scene, PopupTypeName(type))->AddComponent<Screen>();
    Manager()->RegisterPopupScreen(type, screen->gameObject());
    return screen;
  }
  // The manager's start-up runs in the first frame.
  void Frames(int n) {
    // The manager has to exist before the first frame, or its start-up would not run in the frames
    // that follow.
    Manager();
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  void Later(int seconds) { now += std::chrono::seconds(seconds); }

  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Popups");
  PopupManager* popups = nullptr;
  PromoRules rules;
  PopupManager::Clock::time_point now = LocalTime(2026, 3, 2, 10, 0, 0);
  int quits = 0;
  std::vector<std::string> opened;
};

TEST_F(PopupManagerTest, APopupIsThereOnlyOnceAPanelIsRegisteredForIt) {
  PopupManager* manager = Manager();
  EXPECT_FALSE(manager->HasPopupScreen(PopupType::DeleteDrawingFromGallery));
  // Registering null is accepted but does not count as having a panel, so the popup stays
  // unavailable until a real object comes.
  manager->RegisterPopupScreen(PopupType::DeleteDrawingFromGallery, nullptr);
  EXPECT_FALSE(manager->HasPopupScreen(PopupType::DeleteDrawingFromGallery)) << "no panel to show";

  manager->RegisterPopupScreen(PopupType::DeleteDrawingFromGallery, eng::GameObject::CreateIn(scene, "Panel"));
  EXPECT_TRUE(manager->HasPopupScreen(PopupType::DeleteDrawingFromGallery));
  EXPECT_FALSE(manager->HasPopupScreen(PopupType::DeleteCreatedMandala));
  manager->OpenPopup(PopupType::DeleteDrawingFromGallery);
  EXPECT_EQ(manager->CurrentlyOpenPopup(), PopupType::DeleteDrawingFromGallery);
  EXPECT_TRUE(eng::GameObject::Find("Panel")) << "the panel shows";
}

TEST_F(PopupManagerTest, OpeningAnotherPopupClosesTheFirstAndRunsOnlyItsAction) {
  PopupScreen* share = Panel(PopupType::ShareDrawing);
  PopupScreen* review = Panel<PromoPopupScreen>(PopupType::Review);
  std::vector<std::string> ran;
  Manager()->OpenPopup(PopupType::ShareDrawing, [&] { ran.push_back("share closed"); });
  // Opening the review closes the share popup and runs the action stored with it. The action given
  // here belongs to the review and has to wait for the review's own close.
  Manager()->OpenPopup(PopupType::Review, [&] { ran.push_back("review closed"); });

  EXPECT_EQ(ran, std::vector<std::string>{"share closed"});
  EXPECT_FALSE(share->Shown());
  EXPECT_TRUE(review->Shown());
  EXPECT_EQ(Manager()->CurrentlyOpenPopup(), PopupType::Review);

  // The popup stays up, but its stored action is replaced: the first `review closed` is dropped
  // and does not run, neither now nor at the close.
  Manager()->OpenPopup(PopupType::Review, [&] { ran.push_back("review closed, second action"); });
  EXPECT_TRUE(review->Shown()) << "opening the open popup changes nothing visible";
  Manager()->ClosePopup(PopupType::Review);
  EXPECT_EQ(ran, (std::vector<std::string>{"share closed", "review closed, second action"}));
}

TEST_F(PopupManagerTest, ClosingAPopupThatIsNotOpenRunsNothing) {
  Panel(PopupType::ClearDrawing);
  Panel(PopupType::Notification);
  int closedActions = 0;
  int closeEvents = 0;
  Manager()->afterClosePopup.Add([&] { ++closeEvents; });
  Manager()->OpenPopup(PopupType::ClearDrawing, [&] { ++closedActions; });

  Manager()->ClosePopup(PopupType::Notification);
  // Hiding a colour picker that is not open is a close of the wrong popup too. It must leave the
  // open one alone, with its action unspent and no close event raised.
  Manager()->ShowColorPicker(false);
  EXPECT_EQ(Manager()->CurrentlyOpenPopup(), PopupType::ClearDrawing);
  EXPECT_EQ(closedActions, 0);
  EXPECT_EQ(closeEvents, 0);

  Manager()->ClosePopup(PopupType::ClearDrawing);
  EXPECT_EQ(closedActions, 1);
  EXPECT_EQ(closeEvents, 1);
}

TEST_F(PopupManagerTest, APopupThatCannotShowIsNotOpenAndItsFollowUpRunsAtOnce) {
  struct Case {
    const char* name;
    bool registered;
  };
  // Two reasons not to show, one rule: the promo has a panel but has been switched off with
  // SetNoMore, and the other popup has no panel at all.
  for (const Case& c : {Case{"a switched-off promo", true}, Case{"a popup without a panel", false}}) {
    SCOPED_TRACE(c.name);
    eng::Settings::DeleteAll();
    PopupType type = c.registered ? PopupType::Review : PopupType::ExampleYoutube;
    if (c.registered) Panel<PromoPopupScreen>(type)->SetNoMore();
    int followUps = 0;
    // The first action runs inside this call, since no close will come later to run it and the
    // caller's flow would stop there. The confirm action fails the test if it is reached.
    Manager()->OpenPopup(type, [&] { ++followUps; }, [] { ADD_FAILURE() << "nothing to confirm"; });
    EXPECT_EQ(Manager()->CurrentlyOpenPopup(), PopupType::none);
    EXPECT_EQ(followUps, 1);
    // Confirming afterwards must find nothing pending, so the count stays at one and the failing
    // action is not called.
    Manager()->BtnUserPressedConfirm();
    EXPECT_EQ(followUps, 1);
  }
}

TEST_F(PopupManagerTest, AWaitPanelClosesAsLongAfterAsItWasShownUnlessShownAgain) {
  Manager()->waitPanel = eng::GameObject::CreateIn(scene, "WaitPanel");
  // The start-up frame is run first so that it does not mix with the timed frames below.
  Frames(1);
  Manager()->ShowWait(true);
  Frames(120);  // 2 s
  Manager()->ShowWait(false);
  // The panel was up for 2 s. It is still there 132 frames after the close, 2.2 s, and gone after
  // 144, 2.4 s, so the delay is a little longer than the time it was shown.
  Frames(132);  // 2.2 s
  EXPECT_TRUE(Manager()->WaitPanelShown());
  Frames(12);
  EXPECT_FALSE(Manager()->WaitPanelShown()) << "gone 2.3 s after the close";

  Manager()->ShowWait(true);
  Frames(60);
  Manager()->ShowWait(false);
  Frames(30);
  // This comes half a second after the close of a panel shown for 1 s. The delayed close would
  // fall due within the next 120 frames, so the panel is still up only if the reopen cancelled it.
  Manager()->ShowWait(true);
  Frames(120);
  EXPECT_TRUE(Manager()->WaitPanelShown()) << "the earlier close was cancelled by the reopen";
  // No frame runs between this call and the check, and no close was asked for since the reopen:
  // regained focus alone takes the panel away.
  Manager()->OnApplicationFocus(true);
  EXPECT_FALSE(Manager()->WaitPanelShown()) << "a regained focus closes it at once";
}

TEST_F(PopupManagerTest, TheTimeBaseCountsLocalSecondsSinceTheStartOf2015) {
  // The dates are built as local time and counted as local time, so the expected numbers need no
  // time zone. One day and one hour make 90000 seconds, and 2015 is a common year of 365 days.
  EXPECT_EQ(PopupManager::TimeBaseSeconds(LocalTime(2015, 1, 1, 0, 0, 10)), 10);
  EXPECT_EQ(PopupManager::TimeBaseSeconds(LocalTime(2015, 1, 2, 1, 0, 0)), 86400 + 3600);
  EXPECT_EQ(PopupManager::TimeBaseSeconds(LocalTime(2016, 1, 1, 0, 0, 0)), 365 * 86400);
  EXPECT_EQ(PopupManager::NowSeconds(), PopupManager::TimeBaseSeconds(now)) << "on the settable clock";
}

TEST_F(PopupManagerTest, APromoWaitsForTheGapsSinceTheFirstStartAndTheLastPromo) {
  rules.lists[static_cast<int>(PromoMoment::BackToCanvas)] = "Review";
  rules.minSecondsBeforeFirstPromo = 240;
  rules.minSecondsBetweenPromos = 180;
  // The times add up. At 240 s the first gap is only reached, and the promo opens at 241 s, so the
  // gap must be exceeded. Counting restarts there: 341 s is 100 s on, 421 s is exactly 180 s on
  // and still refused, and 422 s opens it again.
  struct Step {
    int secondsLater;
    bool opens;
  };
  // The first start and the first promo screen both count from now.
  const Step steps[] = {{0, false}, {240, false}, {1, true}, {100, false}, {80, false}, {1, true}};
  auto* review = Panel<PromoPopupScreen>(PopupType::Review);
  Frames(1);
  for (const Step& step : steps) {
    Later(step.secondsLater);
    SCOPED_TRACE(PopupManager::NowSeconds() - PopupManager::FirstStartSecond());
    // A promo leaves the list once it has been shown, so without this the last step would be
    // refused for that reason and say nothing about the gaps.
    Manager()->RegisterPopupScreen(PopupType::Review, review->gameObject());  // back on the list
    EXPECT_EQ(Manager()->handlePromoPopupMoment(PromoMoment::BackToCanvas), step.opens);
    EXPECT_EQ(review->Shown(), step.opens);
    Manager()->CloseAllPopups();
  }
}

TEST_F(PopupManagerTest, APromoListPicksTheFirstAvailablePromoAndAnUnknownWordShowsNone) {
  // A gap must be exceeded, not just reached, so -1 switches the waiting off: 0 seconds is more
  // than -1, whereas a gap of 0 would still refuse at the same moment.
  rules.minSecondsBeforeFirstPromo = -1;
  rules.minSecondsBetweenPromos = -1;
  struct Case {
    const char* list;
    bool reviewOff;
    PopupType opens;
  };
  // An unknown word spoils the whole list: `Review,NoSuchPopup` shows nothing even though the
  // review stands first and is available. Blanks around a name do no harm, and a promo that is
  // switched off is passed over for the next.
  const Case cases[] = {
      {"Review, SpecificApp", true, PopupType::SpecificApp},
      {"Review", true, PopupType::none},
      {" Review ", false, PopupType::Review},
      {"review", false, PopupType::none},  // letter case counts
      {"Review,NoSuchPopup", false, PopupType::none},
      {"", false, PopupType::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    // Wipes the don't-ask mark that the previous row stored before new panels are registered.
    eng::Settings::DeleteAll();
    Panel<PromoPopupScreen>(PopupType::Review)->SetDontAsk(c.reviewOff);
    Panel<PromoPopupScreen>(PopupType::SpecificApp);
    rules.lists[static_cast<int>(PromoMoment::InterstitialClose)] = c.list;
    bool shown = Manager()->handlePromoPopupMoment(PromoMoment::InterstitialClose);
    EXPECT_EQ(shown, c.opens != PopupType::none);
    EXPECT_EQ(Manager()->CurrentlyOpenPopup(), c.opens);
    Manager()->CloseAllPopups();
  }
}

TEST_F(PopupManagerTest, APromoShownOnceLeavesTheListForTheRun) {
  rules.minSecondsBeforeFirstPromo = -1;
  rules.minSecondsBetweenPromos = -1;
  rules.lists[static_cast<int>(PromoMoment::BackToCanvas)] = "Review";
  Panel<PromoPopupScreen>(PopupType::Review);
  // Both calls happen at the same clock time with the gaps switched off, so the second refusal can
  // come only from the promo having left the list.
  EXPECT_TRUE(Manager()->handlePromoPopupMoment(PromoMoment::BackToCanvas));
  Manager()->ClosePopup(PopupType::Review);
  EXPECT_FALSE(Manager()->IsPromoAvailable(PopupType::Review));
  EXPECT_FALSE(Manager()->handlePromoPopupMoment(PromoMoment::BackToCanvas));
}

TEST_F(PopupManagerTest, DontAskIsStoredAndKeepsThePromoAwayAfterARestart) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "popups-dont-ask";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "settings.txt").string();
  eng::Settings::Open(file);
  Panel<PromoPopupScreen>(PopupType::Review);
  Manager()->OpenPopup(PopupType::Review);
  Manager()->DontAskReviewPopup();
  EXPECT_EQ(Manager()->CurrentlyOpenPopup(), PopupType::none);
  EXPECT_FALSE(eng::Settings::unsaved()) << "saved at once";

  // The settings are taken off the file before they are wiped, so the wipe hits memory alone and
  // the 1 read below must come from the disk.
  eng::Settings::Open("");
  eng::Settings::DeleteAll();
  eng::Settings::Open(file);
  EXPECT_EQ(eng::Settings::GetInt("Review"), 1);
  // A new panel plays the part of the one built after a restart. Registering it must not make the
  // promo available again, because the stored mark still counts.
  auto* again = eng::GameObject::CreateIn(scene, "Review again")->AddComponent<PromoPopupScreen>();
  Manager()->RegisterPopupScreen(PopupType::Review, again->gameObject());
  EXPECT_FALSE(Manager()->IsPromoAvailable(PopupType::Review));
  again->SetAgain();
  EXPECT_EQ(eng::Settings::GetInt("Review"), 0);
  eng::Settings::Open("");
  std::filesystem::remove_all(folder);
}

TEST_F(PopupManagerTest, ComingBackFromAnAdvertOffersItsPromoOnce) {
  rules.minSecondsBeforeFirstPromo = -1;
  rules.minSecondsBetweenPromos = -1;
  rules.lists[static_cast<int>(PromoMoment::BackFromOpenedAd)] = "Review";
  Panel<PromoPopupScreen>(PopupType::Review);
  // The manager's start-up has to have run before the advert's event is raised.
  Frames(1);
  AdvertisingManager::InterstitialOpened.Raise();
  EXPECT_TRUE(PopupManager::AdClicked());
  // Focus goes and comes back, as when a player leaves for the advert and returns. The promo opens
  // on the return, and the click flag is cleared so that a later return does not offer it again.
  Manager()->OnApplicationFocus(false);
  Manager()->OnApplicationFocus(true);
  EXPECT_EQ(Manager()->CurrentlyOpenPopup(), PopupType::Review);
  EXPECT_FALSE(PopupManager::AdClicked());
}

TEST_F(PopupManagerTest, RatingSwitchesTheRequestOffCountsAndOpensTheStorePage) {
  Panel<PromoPopupScreen>(PopupType::Review);
  Manager()->OpenPopup(PopupType::Review);
  Manager()->DoRate();
  EXPECT_EQ(eng::Settings::GetInt("Review"), 1);
  EXPECT_EQ(eng::Settings::GetInt(PopupManager::NUMBER_RATINGS_DONE_KEY), 1);
  // Stops the test here if nothing was opened, since the next line reads the first element.
  // Searching backwards from position 0 can match only at the start, which makes it a prefix
  // check.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
  EXPECT_EQ(Manager()->CurrentlyOpenPopup(), PopupType::none);
}

TEST_F(PopupManagerTest, AClosingPromoQuitsTheAppWhenItClosesAndOnlyThen) {
  rules.minSecondsBeforeFirstPromo = -1;
  rules.minSecondsBetweenPromos = -1;
  rules.lists[static_cast<int>(PromoMoment::AppClose)] = "SpecificApp";
  Panel<PromoPopupScreen>(PopupType::SpecificApp);
  Panel(PopupType::Notification);

  // Switched off: no promo, and a later popup's close does not quit.
  Manager()->SetDontAsk(PopupType::SpecificApp);
  // The refused moment must not leave a quit waiting, or the unrelated notification closed next
  // would end the app.
  EXPECT_FALSE(Manager()->handlePromoPopupMoment(PromoMoment::AppClose));
  Manager()->OpenPopup(PopupType::Notification);
  Manager()->ClosePopup(PopupType::Notification);
  EXPECT_EQ(quits, 0);

  eng::Settings::DeleteAll();
  Panel<PromoPopupScreen>(PopupType::SpecificApp);
  // This time the promo opens. Quitting is put off until it closes, so the count is still 0 after
  // the call and 1 after ClosePopup.
  EXPECT_TRUE(Manager()->handlePromoPopupMoment(PromoMoment::AppClose));
  EXPECT_EQ(quits, 0);
  Manager()->ClosePopup(PopupType::SpecificApp);
  EXPECT_EQ(quits, 1);
}

TEST_F(PopupManagerTest, ThePromotedAppIsTheFirstOfTheListWithAnIconAndItsTextFollowsItsKind) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "popups-icons";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "OtherAppIcons");
  // Two pixels side by side, one for each icon. The table written below gives a name and then the
  // numbers that place the icon on the sheet, so the two rows differ in their first number, 0 and
  // 1.
  std::shared_ptr<eng::Texture2D> sheet = eng::Texture2D::Create(2, 1);
  std::vector<uint8_t> png = eng::ImageCodec::EncodePng(*sheet);
  // The unnamed stream closes at the end of the statement, so the file is complete on disk before
  // the resources are pointed at the folder. The same goes for the table after it.
  std::ofstream(folder / "OtherAppIcons" / "iconsheet.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::ofstream(folder / "OtherAppIcons" / "iconsheet.tsv") << "com.example.puzzlebox\t0\t0\t1\t1\ncom.example.paint\t1\t0\t1\t1\n";
  eng::Resources::SetRoot(folder.string());
  LanguageManager::ResetForTests();  // no term table here: a bound text shows its term

  struct Case {
    const char* list;
    const char* package;  // empty: the promo leaves the list
    const char* term;
  };
  // The first row skips a package without an icon and takes the second. When no entry can be used,
  // or the list is malformed, the package name is empty and the promo becomes unavailable.
  const Case cases[] = {
      {"com.example.missing, com.example.paint", "com.example.paint", PopupManager::OTHER_APP_TEXT_TERM},
      {"com.example.puzzlebox", "com.example.puzzlebox", PopupManager::JIGSAW_TEXT_TERM},
      {"com.example.missing", "", ""},
      {"paint; rm -rf", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    Panel<PromoPopupScreen>(PopupType::SpecificApp);
    Manager()->SpecificAppIcon = eng::GameObject::CreateIn(scene, "Icon")->AddComponent<eng::Image>();
    Manager()->SpecificAppText = eng::GameObject::CreateIn(scene, "Text")->AddComponent<eng::Text>();
    rules.specificAppPackages = c.list;
    Manager()->SetSpecificAppPopup();
    EXPECT_EQ(Manager()->SpecificAppPackageName(), c.package);
    EXPECT_EQ(Manager()->IsPromoAvailable(PopupType::SpecificApp), *c.package != 0);
    // An empty package means that no promo was chosen, so there is no icon or text to check.
    if (*c.package == 0) continue;
    ASSERT_TRUE(Manager()->SpecificAppIcon->sprite());
    EXPECT_EQ(Manager()->SpecificAppIcon->sprite()->name, c.package);
    EXPECT_EQ(Manager()->SpecificAppText->text(), c.term);
  }
  LanguageManager::ResetForTests();
  eng::Resources::SetRoot("");
  std::filesystem::remove_all(folder);
}

// Runs of the app on one settings file, each with its own engine, as restarts are.
class PopupRunsTest : public ::testing::Test {
 protected:
  // The folder path and file name are declared further down but are set before this body runs.
  // Clearing the folder first keeps the settings of an earlier test run out.
  PopupRunsTest() {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  ~PopupRunsTest() override {
    PopupManager::ResetForTests();
    eng::Settings::Open("");
    eng::Settings::DeleteAll();
    std::filesystem::remove_all(folder);
  }

  // One run: the manager starts with the first-start panels on; `act` plays the user's part.
  template <class Act>
  void Run(Act act) {
    PopupManager::ResetForTests();
    PopupManager::showFirstStartPanels = true;
    eng::Settings::Open(file);
    {
      // The inner block ends the engine and its scene before the settings are saved, so anything
      // written while they shut down still reaches the file.
      eng::Engine engine;
      eng::Scene& scene = engine.CreateScene("Run");
      auto* popups = eng::GameObject::CreateIn(scene, "PopupManager")->AddComponent<PopupManager>();
      popups->bindings.buildVersionFirstInstall = [this] { return firstBuild; };
      popups->RegisterPopupScreen(PopupType::ZoomExplain, eng::GameObject::CreateIn(scene, "ZoomExplainPopup"));
      eng::GameObject* consent = eng::GameObject::CreateIn(scene, "PrivacyPolicyPopup");
      consent->AddComponent<PopupPrivacyPolicy>();
      consent->SetActive(false);
      popups->_popupPrivacyPolicy = consent;
      // The panels and bindings above have to be in place by now, because this first frame runs
      // the manager's start-up, which decides about the consent panel.
      engine.Frame(kFrame);
      act(*popups, *consent->GetComponent<PopupPrivacyPolicy>());
    }
    // Saved, taken off the file and then wiped from memory, in that order. The next run can know
    // about this one only through the file, as after a real restart.
    eng::Settings::Save();
    eng::Settings::Open("");
    eng::Settings::DeleteAll();
  }

  // Each test its own folder, since the tests may run side by side.
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string file = (folder / "settings.txt").string();
  int firstBuild = 20;
};

TEST_F(PopupRunsTest, TheZoomExplanationShowsOnceEvenAfterARestart) {
  for (bool firstRun : {true, false}) {
    Run([&](PopupManager& popups, PopupPrivacyPolicy&) {
      popups.ShowZoomExplain(true);
      // In the first run this call opens the panel, and in the second the stored mark keeps it
      // shut. The call after it ends with nothing open in both runs, once by closing the panel.
      EXPECT_EQ(popups.CurrentlyOpenPopup() == PopupType::ZoomExplain, firstRun);
      popups.ShowZoomExplain(true);
      EXPECT_EQ(popups.CurrentlyOpenPopup(), PopupType::none) << "a second time closes it";
    });
  }
}

TEST_F(PopupRunsTest, TheConsentPanelComesBackUntilAcceptedAndOnlyForNewerInstallations) {
  // The limit itself still counts as an old installation, so no consent is asked for. One build
  // later, below, is the first that needs it.
  firstBuild = PopupManager::LAST_BUILD_WITHOUT_CONSENT;
  Run([](PopupManager& popups, PopupPrivacyPolicy&) { EXPECT_FALSE(popups.PrivacyPolicyShown()); });

  firstBuild = PopupManager::LAST_BUILD_WITHOUT_CONSENT + 1;
  Run([](PopupManager& popups, PopupPrivacyPolicy& consent) {
    EXPECT_TRUE(popups.PrivacyPolicyShown());
    // Closing is not accepting: the panel returns at the next focus and again in the next run.
    // Btn_Accept is what ends it, and the last run shows that the acceptance was stored.
    consent.ClosePopup();
    popups.OnApplicationFocus(false);
    popups.OnApplicationFocus(true);
    EXPECT_TRUE(popups.PrivacyPolicyShown()) << "back at the next focus";
  });
  Run([](PopupManager& popups, PopupPrivacyPolicy& consent) {
    EXPECT_TRUE(popups.PrivacyPolicyShown()) << "back at the next start";
    consent.Btn_Accept();
    EXPECT_FALSE(popups.PrivacyPolicyShown());
  });
  Run([](PopupManager& popups, PopupPrivacyPolicy&) { EXPECT_FALSE(popups.PrivacyPolicyShown()); });
}

}  // namespace
