// The app's long-lived facts across starts: first start, later starts, updates from older builds,
// the version code, the day counter, the design-button choice and the beta control.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>

#include "PersistenceTest.h"
#include "catalogue/RemoteSettings.h"
#include "core/BuildFlags.h"
#include "persistence/AppSettings.h"
#include "persistence/DateTimeUtil.h"
#include "persistence/DayTool.h"
#include "persistence/PersistiveSettings.h"
#include "persistence/TestRemoveStoredSettings.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/GameObject.h"

namespace {

using DateTime = DateTimeUtil::DateTime;
using namespace std::chrono_literals;
using eng::Settings;

// No time zone is applied, so the tests' dates mean the same on a machine in any zone.
DateTime At(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
  return DateTime{std::chrono::local_days{std::chrono::year{year} / month / day}} + std::chrono::hours{hour} +
         std::chrono::minutes{minute} + std::chrono::seconds{second};
}

const DateTime kFirstStart = At(2024, 3, 5, 10, 11, 12);
// Days from 31 March 2016 to kFirstStart.
constexpr float kFirstStartDay = 2896.4244f;

// Freezes the clock and plays starts of the app against the stored settings. The version name,
// remote settings, file faults and day counter are static state, so TearDown must put them back or
// they would carry over into later tests of the same process.
class AppSettingsTest : public PersistenceTest {
 protected:
  void SetUp() override {
    PersistenceTest::SetUp();
    DateTimeUtil::SetNowForTests(kFirstStart);
  }
  void TearDown() override {
    eng::fs::ClearFaults();
    DateTimeUtil::SetNowForTests(std::nullopt);
    AppSettings::SetVersionNameForTests(std::nullopt);
    RemoteSettings::Settings() = {};
    DayTool::ResetForTests();
    PersistenceTest::TearDown();
  }

  // One start of the app: a new engine whose main scene holds the day counter and the settings.
  void StartApp() {
    // The stored settings carry over from one start to the next, but the DayTool's static state
    // must not, so it is cleared first.
    DayTool::ResetForTests();
    eng::Engine engine;
    eng::GameObject* object = eng::GameObject::CreateIn(engine.CreateScene("Main"), "AppSettings");
    object->AddComponent<DayTool>();
    object->AddComponent<AppSettings>();
    // Copied out while the engine lives: it is a local and is destroyed when this function
    // returns.
    daysSinceFirstStart = DayTool::Instance()->NumberOfDaysSinceFirstStart();
  }

  float daysSinceFirstStart = -1;
};

TEST_F(AppSettingsTest, TheFirstStartRecordsTheInstallationAndCountsOneSession) {
  StartApp();
  EXPECT_EQ(Settings::GetInt("SessionNr"), 1);
  EXPECT_EQ(Settings::GetInt("BuildVersionFirstInstall"), 20);
  EXPECT_EQ(Settings::GetInt("BuildVersionLastSession"), 20);
  // Compared exactly: the clock is frozen, so the current day and the stored first day are the
  // same float.
  EXPECT_EQ(daysSinceFirstStart, 0);
  EXPECT_NEAR(Settings::GetFloat("firstAppStartDay"), kFirstStartDay, 1e-3);
  EXPECT_EQ(Settings::GetString("AppInstallDate"), "2024-03-05 10:11:12");
  EXPECT_EQ(AppSettings::AppInstallDateTime(), kFirstStart);
  EXPECT_EQ(Settings::GetString("TimeFirstStartUp"), std::to_string(DateTimeUtil::ToBinary(kFirstStart)));
  EXPECT_EQ(DateTimeUtil::FromBinary(std::stoll(AppSettings::TimeFirstStartUpDateFormat())), kFirstStart);
  EXPECT_EQ(AppSettings::SessionNumber(), 1);
  EXPECT_EQ(AppSettings::TotalColoringPagesStarted(), 0);
  EXPECT_EQ(AppSettings::TotalColoringPagesFinished(), 0);
  EXPECT_TRUE(log.Contains("IsRunningAsBeta? False"));
}

TEST_F(AppSettingsTest, LaterStartsCountSessionsAndKeepTheFirstStartsData) {
  StartApp();
  const std::string firstStartUp = Settings::GetString("TimeFirstStartUp");
  DateTimeUtil::SetNowForTests(kFirstStart + 36h);
  StartApp();
  StartApp();
  EXPECT_EQ(Settings::GetInt("SessionNr"), 3);
  EXPECT_EQ(Settings::GetString("TimeFirstStartUp"), firstStartUp);
  EXPECT_EQ(Settings::GetString("AppInstallDate"), "2024-03-05 10:11:12");
  EXPECT_EQ(Settings::GetInt("BuildVersionFirstInstall"), 20);
  // 36 hours are 1.5 days, counted from the first day that the later starts left alone.
  EXPECT_NEAR(daysSinceFirstStart, 1.5, 1e-3);
}

// A stored first day without BuildVersionFirstInstall tells an old installation from a new one, so
// build 1 is recorded instead of 20. The .jpg files in createdMandala go, while the .png beside
// them and the .jpg in coloredMandala stay.
TEST_F(AppSettingsTest, AnUpdateFromABuildBeforeTheFirstInstallKeyIsMarkedAndDeletesOldDesignPicturesOnce) {
  Settings::SetFloat("firstAppStartDay", 1000);
  Settings::SetInt("UseCategories", 1);
  PutFile("createdMandala/mandala_1.jpg", "x");
  PutFile("createdMandala/mandala_2.jpg", "x");
  PutFile("createdMandala/mandala_1.png", "x");
  PutFile("coloredMandala/mandala_1_share.jpg", "x");
  StartApp();
  EXPECT_EQ(Settings::GetInt("BuildVersionFirstInstall"), 1);
  EXPECT_FALSE(Settings::HasKey("UseCategories"));
  EXPECT_FALSE(Has("createdMandala/mandala_1.jpg"));
  EXPECT_FALSE(Has("createdMandala/mandala_2.jpg"));
  EXPECT_TRUE(Has("createdMandala/mandala_1.png"));
  EXPECT_TRUE(Has("coloredMandala/mandala_1_share.jpg"));
  EXPECT_TRUE(log.Contains("Delete files..."));
  EXPECT_EQ(Settings::GetInt("BuildVersionLastSession"), 20);
  EXPECT_EQ(Settings::GetFloat("firstAppStartDay"), 1000);

  // The first start stored 20 as the last session's build, so this new .jpg meets no upgrade step.
  // Without clearing the log, the first start's "Delete files..." would still be found.
  PutFile("createdMandala/mandala_3.jpg", "x");
  log.Clear();
  StartApp();
  EXPECT_TRUE(Has("createdMandala/mandala_3.jpg"));
  EXPECT_FALSE(log.Contains("Delete files..."));
  EXPECT_EQ(Settings::GetInt("BuildVersionFirstInstall"), 1);
}

// The cases pin two limits: design pictures are deleted for a last session of 15 but not 16, and
// UseCategories for 17 but not 18. Build 16 thus loses the setting and keeps its pictures.
TEST_F(AppSettingsTest, UpgradeStepsDependOnTheBuildOfTheLastSession) {
  struct Case {
    int lastSession;
    bool useCategoriesDeleted;
    bool designPicturesDeleted;
  } cases[] = {{15, true, true}, {16, true, false}, {17, true, false}, {18, false, false}, {20, false, false}};
  for (const Case& c : cases) {
    Settings::DeleteAll();
    Settings::SetInt("BuildVersionLastSession", c.lastSession);
    // A stored 0 is enough, because the key's presence is checked and not its value.
    Settings::SetInt("UseCategories", 0);
    PutFile("createdMandala/design.jpg", "x");
    StartApp();
    EXPECT_EQ(Settings::HasKey("UseCategories"), !c.useCategoriesDeleted) << c.lastSession;
    EXPECT_EQ(Has("createdMandala/design.jpg"), !c.designPicturesDeleted) << c.lastSession;
    EXPECT_EQ(Settings::GetInt("BuildVersionLastSession"), 20) << c.lastSession;
  }
}

TEST_F(AppSettingsTest, AFailedDeletionIsLoggedTheStartGoesOnAndTheNextStartTriesAgain) {
  PutFile("createdMandala/a.jpg", "x");
  PutFile("createdMandala/b.jpg", "x");
  // Removing a.jpg fails with EACCES and b.jpg must still go, so one failure may not end the work
  // on the other files.
  eng::fs::InjectFault(eng::fs::FaultOp::Remove, 1, EACCES);
  StartApp();
  EXPECT_TRUE(Has("createdMandala/a.jpg"));
  EXPECT_FALSE(Has("createdMandala/b.jpg"));
  EXPECT_TRUE(log.Contains("QuorvelIO: Deleting file failed"));
  EXPECT_EQ(Settings::GetInt("SessionNr"), 1);
  EXPECT_EQ(Settings::GetInt("BuildVersionFirstInstall"), 20);
  // This absent key brings the retry: the last session's build is not recorded while a deletion
  // has failed, so the next start deletes again, although BuildVersionFirstInstall already says
  // 20.
  EXPECT_FALSE(Settings::HasKey("BuildVersionLastSession"));

  eng::fs::ClearFaults();
  StartApp();
  EXPECT_FALSE(Has("createdMandala/a.jpg"));
  EXPECT_EQ(Settings::GetInt("BuildVersionLastSession"), 20);
}

TEST_F(AppSettingsTest, TheFirstInstalledBuildIsWorkedOutWhenReadBeforeTheStartSteps) {
  struct Case {
    std::optional<float> firstAppStartDay;
    int expected;
  } cases[] = {{std::nullopt, 20}, {kFirstStartDay - 1, 1}};
  for (const Case& c : cases) {
    Settings::DeleteAll();
    if (c.firstAppStartDay) Settings::SetFloat("firstAppStartDay", *c.firstAppStartDay);
    DayTool::ResetForTests();
    eng::Engine engine;
    // No AppSettings component is added, so the getter has to work the build out itself: 20
    // without a stored first day, 1 with one. It also stores the build and the install date.
    engine.CreateScene("Main");
    EXPECT_EQ(AppSettings::BuildVersionFirstInstall(), c.expected);
    EXPECT_EQ(Settings::GetInt("BuildVersionFirstInstall"), c.expected);
    EXPECT_EQ(Settings::GetString("AppInstallDate"), "2024-03-05 10:11:12");
  }
}

TEST_F(AppSettingsTest, TheInstallDateOfOlderBuildsIsStillReadAndAnUnreadableOneIsTheSmallestDate) {
  struct Case {
    std::optional<std::string> stored;
    DateTime expected;
  } cases[] = {
      {std::nullopt, DateTimeUtil::MIN_DATE_TIME},
      {"2019-05-12 10:11:12", At(2019, 5, 12, 10, 11, 12)},
      {"2019-05-12 10.11.12", At(2019, 5, 12, 10, 11, 12)},
      {"12/05/2019 10:11:12", DateTimeUtil::MIN_DATE_TIME},
  };
  for (const Case& c : cases) {
    Settings::DeleteAll();
    if (c.stored) Settings::SetString("AppInstallDate", *c.stored);
    // The text getter returns what is stored even if it is no readable date: "12/05/2019 10:11:12"
    // comes back unchanged here, while the date getter turns it into MIN_DATE_TIME.
    EXPECT_EQ(AppSettings::AppInstallDate(), c.stored.value_or("")) << c.stored.value_or("absent");
    EXPECT_EQ(AppSettings::AppInstallDateTime(), c.expected) << c.stored.value_or("absent");
  }
}

// Digits are joined and other characters skipped: "v2 (build 7)" gives 27, which is odd and so
// beta. 2147483647 is the largest int; one more, or the ten nines of "99.99.99.99.99", gives 0. So
// does a name without digits, and 0 is even, hence no beta.
TEST_F(AppSettingsTest, TheVersionCodeIsTheVersionNamesDigitsAndAnOddOneMarksABetaBuild) {
  struct Case {
    const char* name;
    int code;
    bool beta;
  } cases[] = {
      {"1.4.1", 141, true}, {"1.4.2", 142, false},       {"1.5.3", 153, true},          {"v2 (build 7)", 27, true},
      {"beta", 0, false},   {"2147483647", 2147483647, true}, {"2147483648", 0, false}, {"99.99.99.99.99", 0, false},
  };
  for (const Case& c : cases) {
    AppSettings::SetVersionNameForTests(c.name);
    EXPECT_EQ(AppSettings::VersionCodeFromName(c.name), c.code) << c.name;
    EXPECT_EQ(AppSettings::GetCurrentVersionCode(), c.code) << c.name;
    EXPECT_EQ(AppSettings::IsRunningAsBeta(), c.beta) << c.name;
  }
  AppSettings::SetVersionNameForTests(std::nullopt);
  EXPECT_EQ(AppSettings::GetCurrentVersionCode(), eng::Application::versionCode());
  EXPECT_FALSE(AppSettings::IsRunningAsBeta());

  AppSettings::SetVersionNameForTests("1.4.1");
  StartApp();
  EXPECT_TRUE(log.Contains("IsRunningAsBeta? True"));
}

// Tests a DayTool without the start steps of AppSettings. GoogleTest constructs the engine member
// before SetUp freezes the clock and destroys it after TearDown.
class DayToolTest : public AppSettingsTest {
 protected:
  DayTool* MakeDayTool(bool secondsInsteadOfDays = false) {
    DayTool::ResetForTests();
    eng::GameObject* object = eng::GameObject::CreateIn(scene, "DayTool");
    // The object is inactive while the component is added, so the test mode is set before the
    // component wakes and takes its first count.
    object->SetActive(false);
    auto* dayTool = object->AddComponent<DayTool>();
    dayTool->testWithSecondsInsteadOfDays = secondsInsteadOfDays;
    object->SetActive(true);
    return dayTool;
  }

  eng::Engine engine;
  // Refers into engine and must be declared after it, as members are initialised in declaration
  // order.
  eng::Scene& scene = engine.CreateScene("Main");
};

TEST_F(DayToolTest, TheCounterRunsFromTheLast31MarchOf2016AndIsRetakenOnReturnFromTheBackground) {
  DateTimeUtil::SetNowForTests(At(2016, 3, 31, 12));
  DayTool* dayTool = MakeDayTool();
  // Day 0 begins at midnight of 31 March 2016, so noon is 0.5. 3 April at 06:00 is then 3.25,
  // which is 2.75 after the first start.
  EXPECT_FLOAT_EQ(dayTool->CurrentDay(), 0.5f);
  EXPECT_FLOAT_EQ(dayTool->FirstAppStartDay(), 0.5f);
  EXPECT_FLOAT_EQ(Settings::GetFloat("firstAppStartDay"), 0.5f);

  DateTimeUtil::SetNowForTests(At(2016, 4, 3, 6));
  EXPECT_FLOAT_EQ(dayTool->CurrentDay(), 0.5f) << "the count is taken at moments, not on every read";
  engine.SetPaused(true);
  engine.SetPaused(false);
  EXPECT_FLOAT_EQ(dayTool->CurrentDay(), 3.25f);
  EXPECT_FLOAT_EQ(dayTool->NumberOfDaysSinceFirstStart(), 2.75f);
}

TEST_F(DayToolTest, ReadingTheCounterWithoutAStoredFirstStartMakesThisMomentTheFirstStart) {
  DayTool* dayTool = MakeDayTool();
  DateTimeUtil::SetNowForTests(kFirstStart + 48h);
  Settings::DeleteAll();
  // This read also retakes the current day, now about 2898.42, and stores it as the first day, so
  // the difference is 0. With the first day set to 100 the same count gives about 2798.42.
  EXPECT_EQ(dayTool->NumberOfDaysSinceFirstStart(), 0);
  EXPECT_NEAR(Settings::GetFloat("firstAppStartDay"), kFirstStartDay + 2, 1e-3);
  dayTool->SetFirstAppStartDay(100);
  EXPECT_EQ(Settings::GetFloat("firstAppStartDay"), 100);
  EXPECT_NEAR(dayTool->NumberOfDaysSinceFirstStart(), kFirstStartDay + 2 - 100, 1e-3);
}

// The clock stands 90 seconds after day 0. Counting in seconds needs both the flag and an odd
// version code; with one of them missing the result is 90 / 86400 of a day.
TEST_F(DayToolTest, TheTestModeCountsSecondsOnlyInABetaBuild) {
  struct Case {
    const char* versionName;
    bool testMode;
    float expected;
  } cases[] = {{"1.4.1", true, 90}, {"1.4.2", true, 90.0f / 86400}, {"1.4.1", false, 90.0f / 86400}};
  DateTimeUtil::SetNowForTests(At(2016, 3, 31, 0, 1, 30));
  for (const Case& c : cases) {
    Settings::DeleteAll();
    AppSettings::SetVersionNameForTests(c.versionName);
    EXPECT_FLOAT_EQ(MakeDayTool(c.testMode)->CurrentDay(), c.expected) << c.versionName << " " << c.testMode;
  }
}

// A stored 1 shows the button and a stored 0 or 2 hides it, against the remote value. With nothing
// stored the remote value decides, and flipping it before the second read shows that the first
// answer was kept.
TEST_F(AppSettingsTest, TheDesignButtonChoiceIsFixedAtItsFirstRead) {
  struct Case {
    std::optional<int> stored;
    bool remote;
    bool shown;
  } cases[] = {
      {1, false, true}, {0, true, false}, {2, true, false}, {std::nullopt, true, true}, {std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    Settings::DeleteAll();
    if (c.stored) Settings::SetInt("UseDesignButtonOnIndex", *c.stored);
    RemoteSettings::Settings().use_design_button_on_index = c.remote;
    EXPECT_EQ(PersistiveSettings::UseDesignButtonOnIndex(), c.shown) << c.stored.value_or(-1) << " " << c.remote;
    RemoteSettings::Settings().use_design_button_on_index = !c.remote;
    EXPECT_EQ(PersistiveSettings::UseDesignButtonOnIndex(), c.shown) << "a later remote value changes nothing";
  }
}

TEST_F(AppSettingsTest, TheSettingsWipeIsOfferedOnlyInBuildsMadeAsBetaBuilds) {
  AppSettings::SetVersionNameForTests("1.4.1");
  eng::Engine engine;
  eng::GameObject* control = eng::GameObject::CreateIn(engine.CreateScene("Main"), "RemovePrefs");
  auto* wipe = control->AddComponent<TestRemoveStoredSettings>();
  engine.Frame(1.0 / 60);
  // Comparing with the build flag lets the test pass in both kinds of build.
  EXPECT_EQ(control->activeSelf(), IsBetaBuild()) << "an odd version code is no beta build here";

  Settings::SetInt("SessionNr", 4);
  Settings::SetString("AppInstallDate", "2019-05-12 10:11:12");
  // Called directly, so it must wipe the settings even when the control is inactive.
  wipe->RemovePrefs();
  EXPECT_FALSE(Settings::HasKey("SessionNr"));
  EXPECT_FALSE(Settings::HasKey("AppInstallDate"));
}

}  // namespace
