/*
 * Checks the usage log: it is written only when switched on, holds JSON lines in the order of the
 * calls, moves aside at its size cap, and starting it signals the remote settings once. Analytics
 * is static, so the fixture stops it before and after each test and gives each test a folder of
 * its own. The tests look at the log only after Stop.
 */
#include "chrome/Analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/Settings.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadAll;

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("mandala-analytics-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    eng::Settings::Open("");
    eng::Settings::DeleteAll();
    Analytics::Stop();
  }
  void TearDown() override {
    Analytics::Stop();
    fs::remove_all(folder);
  }

  fs::path Log() const { return folder / Analytics::kLogFileName; }

  fs::path folder;
};

TEST_F(AnalyticsTest, NothingIsRecordedUnlessTheUserAskedForIt) {
  struct Case {
    int setting;  // -1: not stored
    bool commandLine;
    bool recorded;
  };
  // Of the stored values only 1 switches recording on; 2 does not. The command line flag does so
  // even with nothing stored.
  const Case cases[] = {{-1, false, false}, {0, false, false}, {2, false, false}, {1, false, true}, {-1, true, true}};
  for (const Case& c : cases) {
    // A log left by an earlier case would make the check below see a file that this case did not
    // write.
    fs::remove_all(Log());
    eng::Settings::DeleteAll();
    if (c.setting >= 0) eng::Settings::SetInt(Analytics::kSettingKey, c.setting);
    Analytics::Start(folder.string(), c.commandLine);
    Analytics::LogEvent("share", {"mode", "all"});
    Analytics::Stop();
    EXPECT_EQ(fs::exists(Log()), c.recorded) << c.setting << " " << c.commandLine;
  }
}

TEST_F(AnalyticsTest, RecordsAreJsonLinesAndEarlyOnesWaitForTheStart) {
  // Logged before Start, yet expected as the first record: it has to be held back and written
  // first.
  Analytics::LogScreenView("index");
  Analytics::Start(folder.string(), true);
  Analytics::LogEvent("share", {"mode", "all"});
  Analytics::LogEvent("tool", {"name", "say \"hi\"\n"}, {"count", 3});
  Analytics::SetUserProperty("language", "de");
  Analytics::LogEvent("zoom");
  Analytics::Stop();

  const std::string text = ReadAll(Log());
  // The records begin with a time that differs from run to run, so only the part after it is
  // compared.
  const std::string expected[] = {
      R"("kind": "screen", "name": "index"})",
      R"("kind": "event", "name": "share", "parameters": {"mode": "all"}})",
      R"("kind": "event", "name": "tool", "parameters": {"name": "say \"hi\"\u000a", "count": 3}})",
      R"("kind": "property", "name": "language", "value": "de"})",
      R"("kind": "event", "name": "zoom"})",
  };
  // The search goes on behind the last match, so the records have to appear in this order.
  size_t at = 0;
  for (const std::string& record : expected) {
    size_t found = text.find(record, at);
    ASSERT_NE(found, std::string::npos) << record << "\nin\n" << text;
    at = found + record.size();
  }
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
  EXPECT_TRUE(text.starts_with("{\"time\": \"")) << text;
}

TEST_F(AnalyticsTest, TheLogMovesAsideAtItsCapKeepingOneOlderFile) {
  Analytics::Start(folder.string(), true);
  const std::string filler(200, 'x');
  // Each record is longer than 250 bytes, so together they fill about three caps. Two files cannot
  // hold that, and the oldest records have to be dropped.
  const int records = 3 * static_cast<int>(Analytics::kMaxLogBytes / 250);
  for (int i = 0; i < records; ++i) Analytics::LogEvent("filler", {"text", filler}, {"n", i});
  Analytics::Stop();

  fs::path older = folder / (std::string(Analytics::kLogFileName) + ".1");
  ASSERT_TRUE(fs::exists(older));
  EXPECT_LE(fs::file_size(Log()), Analytics::kMaxLogBytes);
  EXPECT_LE(fs::file_size(older), Analytics::kMaxLogBytes);
  // More than half full, so the log was moved because it neared its cap and not early.
  EXPECT_GT(fs::file_size(older), Analytics::kMaxLogBytes / 2);
  EXPECT_NE(ReadAll(Log()).find("\"n\": " + std::to_string(records - 1) + "}"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << "no third file";
}

TEST_F(AnalyticsTest, TheRemoteSettingsAreToldOnceThatTheyMayStart) {
  int told = 0;
  Analytics::OnRemoteConfigReady().Add([&] { ++told; }, this);
  // Recording is off here, yet the signal comes; the second Start must not repeat it.
  Analytics::Start(folder.string(), false);
  Analytics::Start(folder.string(), false);
  EXPECT_EQ(told, 1);
  int late = 0;
  Analytics::WhenRemoteConfigReady([&] { ++late; }, &late);
  EXPECT_EQ(late, 1) << "a listener after the start runs at once";
  // Both callbacks refer to locals of this test, so they have to be removed from the static list
  // before it returns.
  Analytics::OnRemoteConfigReady().Remove(this);
  Analytics::OnRemoteConfigReady().Remove(&late);
}

}  // namespace
