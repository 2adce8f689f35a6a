// The reminder schedule's file: what it keeps, what counts as damage, and what a start does with
// a damaged file, missed reminders and a write that fails.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "tests/support/Files.h"

namespace {

using namespace std::chrono_literals;
using eng::NotificationService;
using eng::Reminder;
namespace schedule = eng::notification_schedule;

// The time is cut to whole seconds because a schedule holds only those: Decode refuses a fireAt of
// 1.5. With the fraction left in, a reminder read back from the file would not compare equal to
// the one built here.
Reminder At(Reminder::Clock::time_point when, std::string id) {
  return {std::move(id), std::chrono::floor<std::chrono::seconds>(when), "Title", "Body", "notification_icon.png",
          "pencilsNotification.wav", {{"notificationGoal", "NewContent"}, {"notificationAtDay", "DAY1"}}};
}

class NotificationScheduleTest : public ::testing::Test {
 protected:
  // mkdtemp writes the folder's final name over the X's, so the template has to be a writable
  // array and not a pointer to a literal. The schedule file itself isn't created here, so a test
  // that doesn't call Put starts its service with no file.
  void SetUp() override {
    char name[] = "/tmp/schedule-XXXXXX";
    folder = mkdtemp(name);
    path = folder + "/notifications.json";
    // Added before a test builds its service, because a damaged file and missed reminders are
    // logged while the service starts. Whatever is not Info counts as a warning.
    listener = eng::Log::AddListener([this](eng::LogLevel level, std::string_view line) {
      if (level != eng::LogLevel::Info) warnings.emplace_back(line);
      else infos.emplace_back(line);
    });
  }
  // The listener captures this fixture, so it has to go before the fixture does. Faults are
  // process-wide, and one that was armed but not used up would otherwise fail a write in a later
  // test.
  void TearDown() override {
    eng::Log::RemoveListener(listener);
    eng::fs::ClearFaults();
    std::filesystem::remove_all(folder);
  }
  void Put(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  NotificationService::Options Options() const {
    NotificationService::Options options;
    options.schedulePath = path;
    options.deliver = false;
    return options;
  }

  std::string folder, path;
  int listener = 0;
  std::vector<std::string> warnings, infos;
};

TEST_F(NotificationScheduleTest, AScheduleReadsBackAsWritten) {
  Reminder::Clock::time_point now = Reminder::Clock::now();
  std::vector<Reminder> reminders = {At(now + 1h, "a"), At(now + 25h, "b")};
  // The quote and the tab need escaping in JSON and the accented letters take several bytes each.
  // With userInfo cleared below, one reminder covers an empty list and the other a filled one.
  reminders[1].body = "Quotes \" tabs \t and ünïcödé <b>";
  reminders[1].userInfo.clear();
  std::vector<Reminder> read;
  std::string reason;

  ASSERT_TRUE(schedule::Decode(schedule::Encode(reminders), read, reason)) << reason;
  EXPECT_EQ(read, reminders);
}

TEST_F(NotificationScheduleTest, DamagedSchedulesAreRefusedWithAReason) {
  // The cases move from the outside in: no text, a wrong root, another schedule number, a missing
  // or mistyped list, then single fields of one reminder, a userInfo pair with only its key, and a
  // list cut short.
  const char* damaged[] = {
      "",
      "[]",
      "{\"schedule\":2,\"reminders\":[]}",
      "{\"schedule\":1}",
      "{\"schedule\":1,\"reminders\":{}}",
      "{\"schedule\":1,\"reminders\":[{\"id\":\"a\"}]}",
      "{\"schedule\":1,\"reminders\":[{\"id\":\"a\",\"fireAt\":-5,\"title\":\"\",\"body\":\"\",\"icon\":\"\",\"sound\":\"\"}]}",
      "{\"schedule\":1,\"reminders\":[{\"id\":\"a\",\"fireAt\":1.5,\"title\":\"\",\"body\":\"\",\"icon\":\"\",\"sound\":\"\"}]}",
      "{\"schedule\":1,\"reminders\":[{\"id\":\"a\",\"fireAt\":5,\"title\":7,\"body\":\"\",\"icon\":\"\",\"sound\":\"\"}]}",
      "{\"schedule\":1,\"reminders\":[{\"id\":\"a\",\"fireAt\":5,\"title\":\"\",\"body\":\"\",\"icon\":\"\",\"sound\":\"\","
      "\"userInfo\":[[\"k\"]]}]}",
      "{\"schedule\":1,\"reminders\":[",
  };
  for (const char* text : damaged) {
    // The output starts with an entry in it, so the check for empty shows that Decode clears what
    // the caller passed in even when it refuses the text.
    std::vector<Reminder> read = {At(Reminder::Clock::now(), "left over")};
    std::string reason;
    EXPECT_FALSE(schedule::Decode(text, read, reason)) << text;
    EXPECT_FALSE(reason.empty()) << text;
    EXPECT_TRUE(read.empty()) << text;
  }
  // A parser that calls itself for each bracket could run out of stack at 100000 levels. Decode
  // has to return false here rather than crash.
  std::string deep(100000, '[');
  std::vector<Reminder> read;
  std::string reason;
  EXPECT_FALSE(schedule::Decode("{\"schedule\":1,\"reminders\":" + deep, read, reason));
}

TEST_F(NotificationScheduleTest, ADamagedFileIsLoggedAndReplacedByAnEmptySchedule) {
  Put("{\"schedule\":1,\"reminders\":[{\"id\":");
  NotificationService service(Options());
  // The replacement file is written in the background, so it may only be read after this wait.
  service.WaitForWrites();

  EXPECT_TRUE(service.Scheduled().empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("is damaged"), std::string::npos) << warnings[0];
  std::vector<Reminder> read = {At(Reminder::Clock::now(), "x")};
  std::string reason;
  EXPECT_TRUE(schedule::Decode(test_support::ReadAll(path), read, reason)) << reason;
  EXPECT_TRUE(read.empty());
}

TEST_F(NotificationScheduleTest, ReplacingWritesTheWholeScheduleInFireOrder) {
  Reminder::Clock::time_point now = Reminder::Clock::now();
  NotificationService service(Options());
  // Handed over latest first, to show that the service does the sorting: 1h comes before 3h.
  // Scheduled() is compared before any wait, so the list in memory must be right as soon as
  // Replace returns.
  service.Replace({At(now + 3h, "late"), At(now + 1h, "early")});
  EXPECT_EQ(service.Scheduled(), (std::vector<Reminder>{At(now + 1h, "early"), At(now + 3h, "late")}));
  // The second call drops both earlier reminders instead of adding to them, and the file must end
  // up with this one alone, whatever became of the first write.
  service.Replace({At(now + 2h, "only")});
  service.WaitForWrites();

  std::vector<Reminder> read;
  std::string reason;
  ASSERT_TRUE(schedule::Decode(test_support::ReadAll(path), read, reason)) << reason;
  EXPECT_EQ(read, std::vector<Reminder>{At(now + 2h, "only")});
  EXPECT_TRUE(warnings.empty());
}

TEST_F(NotificationScheduleTest, AFailedWriteIsLoggedAndKeepsTheOldFile) {
  Reminder::Clock::time_point now = Reminder::Clock::now();
  NotificationService service(Options());
  service.Replace({At(now + 1h, "kept")});
  // The first write has to be finished before the fault is armed. Otherwise the fault could hit
  // that write, and there would be no old file to keep.
  service.WaitForWrites();
  const std::string before = test_support::ReadAll(path);
  // The count of 1 picks the next write call, which fails as if the disk were full.
  eng::fs::InjectFault(eng::fs::FaultOp::Write, 1, ENOSPC);

  service.Replace({At(now + 2h, "new")});
  service.WaitForWrites();
  EXPECT_EQ(test_support::ReadAll(path), before);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(service.Scheduled(), std::vector<Reminder>{At(now + 2h, "new")});  // still holds for this run
}

TEST_F(NotificationScheduleTest, RemindersMissedWhileClosedAreDroppedAtStartWithOneLine) {
  Reminder::Clock::time_point now = Reminder::Clock::now();
  Put(schedule::Encode({At(now - 2h, "missed"), At(now - 1h, "missed too"), At(now + 1h, "to come")}));
  NotificationService service(Options());
  service.WaitForWrites();

  EXPECT_EQ(service.Scheduled(), std::vector<Reminder>{At(now + 1h, "to come")});
  std::vector<Reminder> read;
  std::string reason;
  ASSERT_TRUE(schedule::Decode(test_support::ReadAll(path), read, reason));
  EXPECT_EQ(read, service.Scheduled());
  size_t lines = 0;
  // Each comparison adds 0 or 1, so the sum is the number of matching lines. It must be 1: the two
  // missed reminders share a line instead of getting one each.
  for (const std::string& line : infos) lines += line.find("dropped 2 reminders") != std::string::npos;
  EXPECT_EQ(lines, 1u);
}

TEST_F(NotificationScheduleTest, TheClockOffsetDecidesWhatIsMissed) {
  Reminder::Clock::time_point now = Reminder::Clock::now();
  Put(schedule::Encode({At(now + 1h, "a"), At(now + 3h, "b")}));
  // With an offset of 2h the service takes the time to be now + 2h. The reminder at + 1h is then
  // an hour late and is dropped, while the one at + 3h still has an hour to go.
  NotificationService service(Options(), 2h);
  EXPECT_EQ(service.Scheduled(), std::vector<Reminder>{At(now + 3h, "b")});
}

TEST(NotificationMarkupTest, MarkupCharactersAreEscaped) {
  // The ampersands that escaping itself adds must not be escaped again: < becomes &lt; and not
  // &amp;lt;.
  EXPECT_EQ(eng::EscapeNotificationMarkup("<b>Tom & \"Jerry's\"</b>"),
            "&lt;b&gt;Tom &amp; &quot;Jerry&apos;s&quot;&lt;/b&gt;");
  EXPECT_EQ(eng::EscapeNotificationMarkup("plain"), "plain");
}

}  // namespace
