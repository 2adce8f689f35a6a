// Reminders on the settable clock: the series a pause schedules from the first start, what the
// remote switches and the batch days change, the schedule across restarts, and the texts' rotation.
#include "catalogue/LocalNotificationManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/ColoringPageModel.h"
#include "catalogue/LocalNotificationTextGenerator.h"
#include "catalogue/RemoteSettings.h"
#include "persistence/DateTimeUtil.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "tests/support/Files.h"
#include "tests/support/ShippedTerms.h"

namespace {

using namespace std::chrono_literals;
using Clock = eng::Reminder::Clock;
using DateTime = DateTimeUtil::DateTime;

// Local midnight of the day plus the hours; the result is a local time, which SystemTimeOf turns
// into the clock's time.
DateTime At(int year, unsigned month, unsigned day, int hour) {
  return DateTime{std::chrono::local_days{std::chrono::year{year} / month / day}} + std::chrono::hours{hour};
}

Clock::time_point SystemTimeOf(DateTime local) {
  return Clock::from_time_t(static_cast<time_t>(DateTimeUtil::ConvertToUnixTimestamp(local)));
}

// The series is counted from here: the reminder for day N falls N days later, again at 10:00.
const DateTime kFirstStart = At(2026, 3, 2, 10);

// Gives an empty string if the reminder carries no day, so a missing entry fails a comparison and
// does not crash.
std::string DayOf(const eng::Reminder& reminder) {
  for (const auto& [key, value] : reminder.userInfo)
    if (key == "notificationAtDay") return value;
  return "";
}

// Settings, remote switches, clock, batch days and text counters are shared by the whole process.
// SetUp therefore puts them in a known state and TearDown undoes the overrides, so that no test
// depends on the one before it.
class LocalNotificationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` writes the folder's final name over the X's, so it needs a writable array and not
    // a string literal.
    char name[] = "/tmp/reminders-XXXXXX";
    folder = mkdtemp(name);
    eng::Application::SetDataPath(folder);
    eng::Settings::Open("");
    eng::Settings::DeleteAll();
    // Written after DeleteAll, which would otherwise erase it; the manager reads its start date
    // from this setting.
    eng::Settings::SetString("TimeFirstStartUp", std::to_string(DateTimeUtil::ToBinary(kFirstStart)));
    RemoteSettings::Settings() = {};
    // Delivery stays off, so the reminders remain in the schedule where the tests can count them;
    // the one test about receiving a reminder switches it on.
    LocalNotificationManager::SetDeliveryForTests(false);
    LocalNotificationTextGenerator::Reset();
    // A draw of 0 is below 40 and so picks the general texts, which makes the titles predictable.
    LocalNotificationTextGenerator::SetDrawForTests([] { return 0; });
    // The callback takes the lock because a line may be logged from a thread other than the one
    // reading `lines`.
    listener = eng::Log::AddListener([this](eng::LogLevel, std::string_view line) {
      std::lock_guard guard(linesLock);
      lines.emplace_back(line);
    });
  }
  void TearDown() override {
    // Removed first, since the callback writes to members that are about to be destroyed.
    eng::Log::RemoveListener(listener);
    ColoringPageModel::SetClock({});
    LocalNotificationManager::SetDeliveryForTests(std::nullopt);
    LocalNotificationManager::SetBatchDaysForTests(std::nullopt);
    LocalNotificationTextGenerator::SetDrawForTests({});
    LocalNotificationManager::ResetForTests();
    RemoteSettings::Settings() = {};
    eng::Application::SetDataPath("");
    std::filesystem::remove_all(folder);
  }

  void SetNow(DateTime local) {
    Clock::time_point now = SystemTimeOf(local);
    // The time is captured by value, so the clock stands still while frames run and moves only
    // with the next SetNow.
    ColoringPageModel::SetClock([now] { return now; });
  }

  // `None` stops after the frames without a pause or quit, which shows what the manager has loaded
  // before anything is scheduled anew.
  enum class End { Pause, Quit, None };

  // One run of the app at `local`: the manager starts, `frames` frames run, and the app is sent to
  // the background or quits. Answers the schedule the run leaves.
  std::vector<eng::Reminder> Run(DateTime local, End end = End::Pause, int frames = 101) {
    // The clock has to be set before the manager starts, as reminders already due are dropped at
    // the start.
    SetNow(local);
    // Together with the new engine below this stands in for a restart of the app: the manager
    // starts afresh, while the settings and the stored schedule carry over from the run before.
    LocalNotificationManager::ResetForTests();
    eng::Engine engine;
    eng::GameObject::CreateIn(engine.CreateScene("Main"), "Reminders")->AddComponent<LocalNotificationManager>();
    // The default of 101 frames is one more than the hundred after which a pause still schedules
    // nothing.
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
    if (end == End::Pause) engine.SetPaused(true);
    if (end == End::Quit) engine.Quit();
    return LocalNotificationManager::Instance()->service()->Scheduled();
  }

  std::vector<eng::Reminder> Stored() const {
    // The schedule is written in the background; without this wait the file could still hold the
    // state before the last change.
    eng::fs::WaitForBackgroundWrites();
    std::vector<eng::Reminder> stored;
    std::string reason;
    EXPECT_TRUE(eng::notification_schedule::Decode(test_support::ReadAll(folder + "/notifications.json"), stored,
                                                   reason))
        << reason;
    return stored;
  }

  // Counts the lines that contain the text, not its occurrences, over all runs of the test so far.
  size_t LinesWith(const std::string& text) {
    std::lock_guard guard(linesLock);
    size_t count = 0;
    for (const std::string& line : lines) count += line.find(text) != std::string::npos;
    return count;
  }

  test_support::ShippedTerms terms;
  std::string folder;
  int listener = 0;
  // Guards `lines`, which the log callback fills and LinesWith reads.
  std::mutex linesLock;
  std::vector<std::string> lines;
};

TEST_F(LocalNotificationManagerTest, APauseOnTheFirstDaySchedulesFiftyNineDailyRemindersAtTheFirstStartsTime) {
  std::vector<eng::Reminder> scheduled = Run(At(2026, 3, 2, 12));

  ASSERT_EQ(scheduled.size(), 59u);
  // From 12:00 on 2 March to 10:00 on 3 March is 22 hours. The same day's 10:00 is already past
  // and is not part of the series.
  EXPECT_EQ(scheduled.front().fireAt - SystemTimeOf(At(2026, 3, 2, 12)), 22h);
  EXPECT_EQ(DayOf(scheduled.front()), "DAY1");
  // 59 days after 2 March is 30 April. The days are added to the local time, so the hour stays
  // 10:00 even if the clocks change in between.
  EXPECT_EQ(scheduled.back().fireAt, SystemTimeOf(kFirstStart + std::chrono::days(59)));
  EXPECT_EQ(DayOf(scheduled.back()), "DAY59");
  EXPECT_EQ(scheduled.front().icon, "notification_icon.png");
  EXPECT_EQ(scheduled.front().sound, "pencilsNotification.wav");
  EXPECT_EQ(scheduled.front().userInfo.front(), (std::pair<std::string, std::string>{"notificationGoal", "NewContent"}));
  EXPECT_EQ(scheduled.front().title, "Take a moment to relax");  // the general titles from position 1
  // What the service holds and what the file holds must agree, because the next start works from
  // the file.
  EXPECT_EQ(Stored(), scheduled);
  EXPECT_EQ(eng::Settings::GetInt("NotificationsHaveBeenSet"), 1);
}

TEST_F(LocalNotificationManagerTest, APauseLaterInTheSeriesSchedulesOnlyTheDaysToCome) {
  // 29 days and 2 hours after the first start it is 12:00 on 31 March. Day 29 fell due two hours
  // earlier, so days 30 to 59 remain, which makes 30 reminders.
  std::vector<eng::Reminder> scheduled = Run(kFirstStart + std::chrono::days(29) + 2h);

  ASSERT_EQ(scheduled.size(), 30u);
  EXPECT_EQ(DayOf(scheduled.front()), "DAY30");
  EXPECT_EQ(scheduled.front().fireAt - SystemTimeOf(kFirstStart + std::chrono::days(29) + 2h), 22h);
  EXPECT_EQ(DayOf(scheduled.back()), "DAY59");
}

TEST_F(LocalNotificationManagerTest, QuittingSchedulesTooButNothingBeforeTheFirstHundredFrames) {
  EXPECT_TRUE(Run(At(2026, 3, 2, 12), End::Pause, 100).empty());
  EXPECT_TRUE(Run(At(2026, 3, 2, 12), End::Quit, 100).empty());
  // This run has its full 101 frames and still sets nothing: it is the pause or the quit that
  // schedules, not the frame count.
  EXPECT_TRUE(Run(At(2026, 3, 2, 12), End::None).empty());
  EXPECT_EQ(Run(At(2026, 3, 2, 12), End::Quit).size(), 59u);
}

TEST_F(LocalNotificationManagerTest, AReleaseDayGetsANewPageReminderAndNoDailyOnesThatDayOrTheNext) {
  LocalNotificationManager::SetBatchDaysForTests(std::vector<int>{7});
  std::vector<eng::Reminder> scheduled = Run(At(2026, 3, 2, 12));

  // Of the 59 daily reminders those for days 7 and 8 fall away and one for the new page comes in
  // on day 7: 59 - 2 + 1 = 58.
  ASSERT_EQ(scheduled.size(), 58u);
  std::vector<std::string> days;
  for (const eng::Reminder& r : scheduled) days.push_back(DayOf(r));
  EXPECT_EQ(std::count(days.begin(), days.end(), "DAY7"), 1);
  EXPECT_EQ(std::count(days.begin(), days.end(), "DAY8"), 0);
  // The position in `days` is also the position in `scheduled`, since one was filled from the
  // other in order.
  auto seventh = std::find(days.begin(), days.end(), "DAY7") - days.begin();
  EXPECT_EQ(scheduled[seventh].title, "A surprise for you");  // the first new-page title of the run
}

TEST_F(LocalNotificationManagerTest, BothRemoteSwitchesOffCancelTheOldScheduleAndSetNothing) {
  // An ordinary run first, so that there is a schedule to cancel.
  ASSERT_EQ(Run(At(2026, 3, 2, 12)).size(), 59u);
  RemoteSettings::Settings().use_push_notifications_for_finish = false;
  RemoteSettings::Settings().use_push_notifications_for_new_pages = false;
  // With a release on day 7 a new-page reminder would be due, so the empty result also shows that
  // the second switch is obeyed.
  LocalNotificationManager::SetBatchDaysForTests(std::vector<int>{7});

  EXPECT_TRUE(Run(At(2026, 3, 3, 12)).empty());
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(eng::Settings::GetInt("NotificationsHaveBeenSet"), 0);
  // The lines of both runs are counted, so a single match also means that the first run, with
  // nothing set before it, cancelled nothing.
  EXPECT_EQ(LinesWith("CANCELLING NOTIFICATIONS PREVIOUSLY SET"), 1u);
}

TEST_F(LocalNotificationManagerTest, ARestartKeepsTheScheduleAndDropsWhatFellDueWhileClosed) {
  std::vector<eng::Reminder> first = Run(At(2026, 3, 2, 12));
  // At 18:00 on the first day nothing has fallen due, and without a pause the result is the loaded
  // schedule, unchanged down to the texts.
  EXPECT_EQ(Run(At(2026, 3, 2, 18), End::None), first);
  EXPECT_EQ(LinesWith("fell due while the app was closed"), 0u);

  std::vector<eng::Reminder> later = Run(At(2026, 3, 4, 12), End::None);
  // By 12:00 on 4 March the reminders of 3 and 4 March, both at 10:00, have passed. The first two
  // entries go and the other 57 stay as they were.
  EXPECT_EQ(later, std::vector<eng::Reminder>(first.begin() + 2, first.end()));
  // The shortened schedule is written back at the start already, without waiting for a pause.
  EXPECT_EQ(Stored(), later);
  EXPECT_EQ(LinesWith("dropped 2 reminders that fell due while the app was closed"), 1u);
}

TEST_F(LocalNotificationManagerTest, AnUnreadableOrFarFutureFirstStartSetsNothing) {
  // Text without a number, a number with a letter after it, and a proper date in the year 9000.
  // The middle one shows that a readable beginning is not enough.
  for (const std::string& stored : {std::string("not a number"), std::string("12x"),
                                    std::to_string(DateTimeUtil::ToBinary(At(9000, 1, 1, 10)))}) {
    eng::Settings::SetString("TimeFirstStartUp", stored);
    EXPECT_TRUE(Run(At(2026, 3, 2, 12)).empty()) << stored;
  }
}

TEST_F(LocalNotificationManagerTest, AReminderDueWhileTheWindowHasFocusIsLoggedAsReceived) {
  // Overrides the setting from SetUp and has to come before the manager starts below.
  LocalNotificationManager::SetDeliveryForTests(true);
  SetNow(At(2026, 3, 2, 12));
  LocalNotificationManager::ResetForTests();
  // Run is not used here because its engine ends with the call, while this test has to keep
  // running frames until the reminder arrives.
  eng::Engine engine;
  eng::GameObject::CreateIn(engine.CreateScene("Main"), "Reminders")->AddComponent<LocalNotificationManager>();
  engine.Frame(1.0 / 60);
  eng::NotificationService* service = LocalNotificationManager::Instance()->service();
  // Replace puts this one reminder in place of the whole schedule, and a time one second in the
  // past makes it due at once.
  service->Replace({{"due", service->Now() - 1s, "Title", "Fill <b>me</b>", "", "", {{"notificationAtDay", "DAY3"}}}});
  // Delivery is given real time as well as frames. The loop ends as soon as the last detail is
  // logged, or after 500 rounds with about a second of sleep in all, so a reminder that never
  // arrives fails the checks below and does not hang the test.
  for (int i = 0; i < 500 && LinesWith("UserInfo = ") == 0; ++i) {
    std::this_thread::sleep_for(2ms);
    engine.Frame(1.0 / 60);
  }

  EXPECT_EQ(LinesWith("NOTIFICATION: Application received local notification."), 1u);
  // The tags in the text reach the log unchanged.
  EXPECT_EQ(LinesWith("NOTIFICATION: Alert = Fill <b>me</b>"), 1u);
  EXPECT_EQ(LinesWith("NOTIFICATION: UserInfo = notificationAtDay : DAY3\n"), 1u);
  // A reminder that has been delivered leaves the schedule.
  EXPECT_TRUE(service->Scheduled().empty());
}

TEST(LocalNotificationTextGeneratorTest, TheCountersStepBeforeEachPickAndAreSharedByTheKinds) {
  test_support::ShippedTerms terms;
  LocalNotificationTextGenerator::Reset();
  // The function to call and the two term keys it has to settle on.
  struct Pick {
    NotificationTitleText (*get)();
    const char* titleKey;
    const char* textKey;
  };
  // The order of the rows matters, because each pick moves on the counters that the next one uses,
  // whatever its kind. The first row already takes position 1 of its lists, as the step comes
  // before the pick.
  const Pick picks[] = {
      {&LocalNotificationTextGenerator::GetGeneralNotification, "Notification.general.title.relax",
       "Notification.general.text.doctor"},
      {&LocalNotificationTextGenerator::GetGeneralNotification, "Notification.general.title.whitespace",
       "Notification.general.text.whitespace"},
      // The text list has three entries, so the third pick starts it again.
      {&LocalNotificationTextGenerator::GetGeneralNotification, "Notification.general.title.coloringbook",
       "Notification.general.text.color"},
      {&LocalNotificationTextGenerator::GetNewNotification, "Notification.new.title.new",
       "Notification.new.text.designs"},
      {&LocalNotificationTextGenerator::GetDailyNotification, "Notification.daily.title.coloringpage",
       "Notification.daily.text.dayover"},
  };
  for (const Pick& pick : picks) {
    NotificationTitleText texts = pick.get();
    // The generator keeps the keys of its latest pick in static members, so they are compared
    // before the next call replaces them.
    EXPECT_EQ(LocalNotificationTextGenerator::titleTranslationKey, pick.titleKey);
    EXPECT_EQ(LocalNotificationTextGenerator::textTranslationKey, pick.textKey);
    EXPECT_EQ(texts.Title, LanguageManager::GetTranslatedText(pick.titleKey));
    EXPECT_FALSE(texts.Text.empty());
  }
  LocalNotificationTextGenerator::Reset();
}

TEST(LocalNotificationTextGeneratorTest, DrawsOfFortyOrMoreGiveADailyText) {
  test_support::ShippedTerms terms;
  // 39 and 40 lie on either side of the border, 0 and 99 well away from it.
  for (auto [draw, prefix] : {std::pair{39, "Notification.general."}, std::pair{40, "Notification.daily."},
                              std::pair{99, "Notification.daily."}, std::pair{0, "Notification.general."}}) {
    LocalNotificationTextGenerator::Reset();
    // The init-capture makes a copy of the number, since a structured binding cannot be captured
    // directly before C++20.
    LocalNotificationTextGenerator::SetDrawForTests([d = draw] { return d; });
    LocalNotificationTextGenerator::GetGeneralOrDailyNotification();
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the key begins with the prefix.
    EXPECT_EQ(LocalNotificationTextGenerator::titleTranslationKey.rfind(prefix, 0), 0u) << draw;
  }
  // The override and the counters are static, so both are put back for the tests that follow.
  LocalNotificationTextGenerator::SetDrawForTests({});
  LocalNotificationTextGenerator::Reset();
}

}  // namespace
