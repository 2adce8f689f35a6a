// Date formats of stored values, durations, the yearly range rule and the binary date-time form, in
// fixed time zones and at a fixed "now".
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "PersistenceTest.h"
#include "persistence/DateTimeUtil.h"

namespace {

using DateTime = DateTimeUtil::DateTime;
using namespace std::chrono_literals;

DateTime At(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
  return DateTime{std::chrono::local_days{std::chrono::year{year} / month / day}} + std::chrono::hours{hour} +
         std::chrono::minutes{minute} + std::chrono::seconds{second};
}

std::string Text(const DateTime& dateTime) { return DateTimeUtil::DateTimeToStringStoredSetting(dateTime); }

// Runs in UTC unless a test picks another zone with UseZone. The time zone and the clock belong to
// the whole process, so TearDown restores both.
class DateTimeUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Null means TZ was not set, which must end in unsetenv and not in an empty TZ. The text is
    // copied because a later setenv may invalidate the pointer.
    const char* zone = std::getenv("TZ");
    if (zone) savedZone = zone;
    UseZone("UTC0");
  }
  void TearDown() override {
    DateTimeUtil::SetNowForTests(std::nullopt);
    if (savedZone)
      setenv("TZ", savedZone->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // POSIX zone strings count the offset westward, so "XST-2" is two hours ahead of UTC. Without
  // tzset the C library could go on using the old zone.
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

  std::optional<std::string> savedZone;
  LogCapture log;
};

TEST_F(DateTimeUtilTest, StoredDatesAreWrittenWithFixedSeparatorsOnA24HourClock) {
  EXPECT_EQ(Text(At(2019, 5, 2, 7, 8, 9)), "2019-05-02 07:08:09");
  // Fractions are cut, not rounded, so 999 ms more do not carry into the new year.
  EXPECT_EQ(Text(At(2019, 12, 31, 23, 59, 59) + 999ms), "2019-12-31 23:59:59");
  EXPECT_EQ(Text(At(987, 1, 1)), "0987-01-01 00:00:00");
}

// The time's two separators must match, so "10:11.12" is refused. So are a missing part, a
// trailing space, a sign in place of a digit, and texts of the right form that name no real
// moment, such as 29 February 2023, hour 24 or year 0.
TEST_F(DateTimeUtilTest, StoredDatesAreReadInTheFixedFormAndInTheFormsOfOlderBuilds) {
  struct Case {
    const char* text;
    std::optional<DateTime> expected;
  } cases[] = {
      {"2019-05-12 10:11:12", At(2019, 5, 12, 10, 11, 12)},
      {"2019-05-12 10.11.12", At(2019, 5, 12, 10, 11, 12)},  // a culture with "." between the time's parts
      {"2024-02-29 00:00:00", At(2024, 2, 29)},
      {"", std::nullopt},
      {"2019-05-12", std::nullopt},
      {"2019-05-12 10:11", std::nullopt},
      {"2019-05-12 10:11:12 ", std::nullopt},
      {"2019-05-12 10:11.12", std::nullopt},
      {"2019-05-12 101112", std::nullopt},
      {"2019/05/12 10:11:12", std::nullopt},
      {"+019-05-12 10:11:12", std::nullopt},
      {"2019-13-01 10:11:12", std::nullopt},
      {"2023-02-29 10:11:12", std::nullopt},
      {"2019-05-12 24:00:00", std::nullopt},
      {"2019-05-12 10:60:00", std::nullopt},
      {"0000-01-01 00:00:00", std::nullopt},
  };
  // Differs from the dates in the table, so a fallback to now cannot pass for a parsed value.
  const DateTime now = At(2030, 1, 2, 3, 4, 5);
  DateTimeUtil::SetNowForTests(now);
  for (const Case& c : cases) {
    EXPECT_EQ(DateTimeUtil::ParseStoredSetting(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(DateTimeUtil::StringToDateTimeStoredSetting(c.text), c.expected.value_or(now)) << '"' << c.text << '"';
  }
}

// Whole days are dropped, and hours appear if the rest has any: 90061 is a day and 3661 seconds,
// so 1:01:01, while 86459 leaves 59 seconds, so 00:59. Fractions are cut, a negative value gets a
// sign in front, and NaN gives 00:00.
TEST_F(DateTimeUtilTest, DurationsShowHoursOnlyWhenThereAreAny) {
  struct Case {
    double seconds;
    const char* expected;
  } cases[] = {
      {3725, "1:02:05"}, {59, "00:59"},     {0, "00:00"},         {59.9, "00:59"},
      {600, "10:00"},    {3600, "1:00:00"}, {36000, "10:00:00"},  {86400 + 59, "00:59"},
      {90061, "1:01:01"}, {-59, "-00:59"},  {std::nan(""), "00:00"}, {1e300, "1:46:40"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTimeUtil::TimeToString(c.seconds), c.expected) << c.seconds;
}

TEST_F(DateTimeUtilTest, TheDifferenceCountsWholeSecondsAndIsZeroWhenTheStartIsNotBefore) {
  // The start lies just before 29 February 2020, so the 48 hours below run across the leap day.
  const DateTime start = At(2020, 2, 28, 23, 59, 0);
  EXPECT_EQ(DateTimeUtil::GetDifferenceInSeconds(start + 90s + 700ms, start), 90);
  EXPECT_EQ(DateTimeUtil::GetDifferenceInSeconds(start + 48h, start), 172800);
  EXPECT_EQ(DateTimeUtil::GetDifferenceInSeconds(start, start), 0);
  EXPECT_EQ(DateTimeUtil::GetDifferenceInSeconds(start, start + 1s), 0);
}

TEST_F(DateTimeUtilTest, TodayAndItsPartsAreFormattedFromNow) {
  DateTimeUtil::SetNowForTests(At(2024, 3, 5, 7, 30));
  EXPECT_EQ(DateTimeUtil::GetFormattedCurrentDate(), 20240305);
  EXPECT_EQ(DateTimeUtil::GetFormattedCurrentDateString(), "20240305");
  EXPECT_EQ(DateTimeUtil::HourToStringStoredSetting(DateTimeUtil::Now()), "07");
  EXPECT_EQ(DateTimeUtil::HourToStringStoredSetting(At(2024, 3, 5, 19)), "19");
  EXPECT_EQ(DateTimeUtil::WeekDayToStringStoredSetting(DateTimeUtil::Now()), "Tuesday");
  EXPECT_EQ(DateTimeUtil::WeekDayToStringStoredSetting(At(2016, 3, 27)), "Sunday");
}

TEST_F(DateTimeUtilTest, TheClockReadsTheLocalTimeOfTheSystemClock) {
  UseZone("XST-5:30");
  // The same clock on both sides: time() reads a coarser one that may lag a few milliseconds.
  auto seconds = [] {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()).time_since_epoch().count();
  };
  std::time_t before = static_cast<std::time_t>(seconds());
  // The conversion takes the 5:30 hours off again, so the result must lie between two readings of
  // the system clock, one taken before this line and one after it.
  int64_t now = DateTimeUtil::ConvertToUnixTimestamp(DateTimeUtil::Now());
  EXPECT_GE(now, before);
  EXPECT_LE(now, seconds());
  std::tm local{};
  localtime_r(&before, &local);
  // Dividing by 100 and taking the rest by 100 leaves the month, 20240305 giving 3; tm_mon counts
  // from 0.
  EXPECT_EQ(DateTimeUtil::GetFormattedCurrentDate() / 100 % 100, local.tm_mon + 1);
}

// The zoned cases are midnight UTC: 02:00 in XST-2, 01:00 in winter CET, 02:00 in summer CEST.
// Daylight time must thus be judged for the given date, not for today. Half a second before 1970
// is -0.5, which rounds down to -1 and not toward zero.
TEST_F(DateTimeUtilTest, UnixTimestampsConvertTheLocalTimeToUtcAndRoundDown) {
  struct Case {
    const char* zone;
    DateTime local;
    int64_t expected;
  } cases[] = {
      {"UTC0", At(1970, 1, 1), 0},
      {"UTC0", At(2016, 3, 31) + 999ms, 1459382400},
      {"XST-2", At(2016, 3, 31, 2), 1459382400},
      {"CET-1CEST,M3.5.0,M10.5.0/3", At(2016, 1, 15, 1), 1452816000},
      {"CET-1CEST,M3.5.0,M10.5.0/3", At(2016, 7, 15, 2), 1468540800},
      {"UTC0", At(1969, 12, 31, 23, 59, 59) + 500ms, -1},
  };
  for (const Case& c : cases) {
    UseZone(c.zone);
    EXPECT_EQ(DateTimeUtil::ConvertToUnixTimestamp(c.local), c.expected) << c.zone << " " << Text(c.local);
  }
}

// The values as .NET's DateTime.ToBinary writes them for local times, so older installations' stored
// first starts read back.
TEST_F(DateTimeUtilTest, TheBinaryFormHoldsUtcTicksMarkedLocalAndReadsBackAsTheLocalTime) {
  // Ticks are 100 ns counted from year 1: 1459382400 Unix seconds plus the 62135596800 from year 1
  // to 1970 make 63594979200 seconds, times ten million.
  constexpr int64_t kUtcTicksOf20160331 = 635949792000000000;
  // Bit 63 is the sign bit, so marked values are negative: -9223372036854775808 +
  // 635949792000000000 = -8587422244854775808, the text expected below.
  constexpr int64_t kLocalMark = static_cast<int64_t>(0x8000'0000'0000'0000ull);
  UseZone("XST-2");
  const DateTime local = At(2016, 3, 31, 2);
  EXPECT_EQ(DateTimeUtil::ToBinary(local), kUtcTicksOf20160331 | kLocalMark);
  EXPECT_EQ(std::to_string(DateTimeUtil::ToBinary(local)), "-8587422244854775808");
  const DateTime withFraction = local + DateTimeUtil::Ticks{1234567};
  EXPECT_EQ(DateTimeUtil::FromBinary(DateTimeUtil::ToBinary(withFraction)), withFraction);

  EXPECT_EQ(DateTimeUtil::FromBinary(kUtcTicksOf20160331), At(2016, 3, 31)) << "unspecified kind: ticks as they are";
  constexpr int64_t kUtcMark = int64_t{1} << 62;
  EXPECT_EQ(DateTimeUtil::FromBinary(kUtcTicksOf20160331 | kUtcMark), local) << "UTC kind: shown in local time";

  UseZone("XST-9");
  EXPECT_EQ(DateTimeUtil::FromBinary(kUtcTicksOf20160331 | kLocalMark), At(2016, 3, 31, 9)) << "read in another zone";
  // Three hours ahead of UTC, midnight of the smallest date is 108000000000 ticks before tick 0.
  // The top bits hold the kind and leave no room for a sign, so the reader has to undo the wrap.
  UseZone("XST-3");
  const DateTime firstDay = DateTimeUtil::MIN_DATE_TIME;
  EXPECT_EQ(DateTimeUtil::FromBinary(DateTimeUtil::ToBinary(firstDay)), firstDay) << "ticks wrapped below zero";
}

// With 9999 as the year of both bounds the range repeats yearly, and a start after the end runs
// over New Year: 1 December to 15 January holds 20 December and 10 January but not 30 June. A
// missing or unreadable bound makes the answer true, even for a day in 2024 and an end in 2000.
TEST_F(DateTimeUtilTest, YearlyRangesExcludeTheirBoundsAndRunAcrossTheTurnOfTheYear) {
  struct Case {
    std::optional<std::string> from, until;
    DateTime today;
    bool within;
  } cases[] = {
      {"99991201", "99990115", At(2024, 12, 20), true},
      {"99991201", "99990115", At(2025, 1, 10), true},
      {"99991201", "99990115", At(2024, 12, 1), false},
      {"99991201", "99990115", At(2025, 1, 15), false},
      {"99991201", "99990115", At(2024, 11, 30), false},
      {"99991201", "99990115", At(2025, 1, 16), false},
      {"99991201", "99990115", At(2024, 6, 30), false},
      {"99991201", "99990115", At(2024, 7, 1), false},
      {"20240301", "20240331", At(2024, 3, 15), true},
      {"20240301", "20240331", At(2025, 3, 15), false},
      {"20240301", "99990331", At(2025, 3, 15), true},
      {std::nullopt, "20000101", At(2024, 3, 15), true},
      {"20300101", std::nullopt, At(2024, 3, 15), true},
      {"2024030", "20240331", At(2024, 3, 15), true},  // unreadable start: open
      {"20240301", "2024033x", At(2031, 3, 15), true},  // unreadable end: open
  };
  for (const Case& c : cases) {
    // Noon shows that days are compared and not moments: 1 December at 12:00 is past the bound's
    // midnight, yet it still counts as the excluded bound.
    DateTimeUtil::SetNowForTests(c.today + 12h);
    auto view = [](const std::optional<std::string>& s) {
      return s ? std::optional<std::string_view>(*s) : std::nullopt;
    };
    EXPECT_EQ(DateTimeUtil::IsWithinDateRange(view(c.from), view(c.until)), c.within)
        << c.from.value_or("null") << " to " << c.until.value_or("null") << " on " << Text(c.today);
  }
  DateTimeUtil::SetNowForTests(At(2024, 12, 20, 8));
  EXPECT_TRUE(DateTimeUtil::IsWithinDateRange(At(9999, 12, 1), At(9999, 1, 15)));
  // Real years do not repeat: 20 December 2024 lies after 15 January 2024.
  EXPECT_FALSE(DateTimeUtil::IsWithinDateRange(At(2023, 12, 1), At(2024, 1, 15)));
}

// A text of the wrong length gives MIN_DATE_TIME and -1 without a log line, while eight characters
// that fail are logged. The part getters read their own digits without checking the whole date:
// 20190230 gives 2019, 2 and 30 although there is no such day.
TEST_F(DateTimeUtilTest, EightDigitDatesAreReadStrictlyAndFailuresAreLogged) {
  struct Case {
    const char* text;
    DateTime date;
    int year, month, day;
    bool logged;
  } cases[] = {
      {"20190512", At(2019, 5, 12), 2019, 5, 12, false},
      {"00010101", At(1, 1, 1), 1, 1, 1, false},
      {"2019051", DateTimeUtil::MIN_DATE_TIME, -1, -1, -1, false},
      {"201905123", DateTimeUtil::MIN_DATE_TIME, -1, -1, -1, false},
      {"20190230", DateTimeUtil::MIN_DATE_TIME, 2019, 2, 30, true},
      {"2019ab12", DateTimeUtil::MIN_DATE_TIME, 2019, -1, 12, true},
      {"+0190512", DateTimeUtil::MIN_DATE_TIME, -1, 5, 12, true},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_EQ(DateTimeUtil::Convert8DateStringIntoDateTime(c.text), c.date) << c.text;
    EXPECT_EQ(DateTimeUtil::GetYearFrom8StringDate(c.text), c.year) << c.text;
    EXPECT_EQ(DateTimeUtil::GetMonthFrom8StringDate(c.text), c.month) << c.text;
    EXPECT_EQ(DateTimeUtil::GetDayFrom8StringDate(c.text), c.day) << c.text;
    EXPECT_EQ(log.Contains("Date conversion error: "), c.logged) << c.text;
  }
}

TEST_F(DateTimeUtilTest, MonthAndDayPartsOfEightDigitDates) {
  EXPECT_EQ(DateTimeUtil::ReplaceYear8StringDate("20190512", "9999"), "99990512");
  EXPECT_EQ(DateTimeUtil::ReplaceYear8StringDate("2019051", "9999"), std::nullopt);
  EXPECT_EQ(DateTimeUtil::GetMonthDayFrom8StringDate("20190512"), "0512");
  EXPECT_EQ(DateTimeUtil::GetMonthDayFrom8StringDate(""), std::nullopt);

  // The year plays no part: 0115 comes before 1201 although 2020 follows 2019, and 00000102 is
  // accepted despite its year 0. Equal days are not before.
  struct Case {
    const char* start;
    const char* end;
    bool before;
  } cases[] = {
      {"20200115", "20191201", true}, {"20191201", "20200115", false}, {"20190512", "20250512", false},
      {"99990101", "00000102", true}, {"2019120", "20200115", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DateTimeUtil::IsMonthAndDayOfStartDateBeforeEndDate8StringDate(c.start, c.end), c.before)
        << c.start << " " << c.end;
  EXPECT_EQ(log.Count(), 0u);

  // The x falls on the month's digits, so this failure is logged with both inputs, unlike the text
  // of seven digits above, which gave false silently.
  EXPECT_FALSE(DateTimeUtil::IsMonthAndDayOfStartDateBeforeEndDate8StringDate("2019x201", "20200115"));
  EXPECT_TRUE(log.Contains("Date conversion error: "));
  EXPECT_TRUE(log.Contains("Date error StringStart: 2019x201"));
  EXPECT_TRUE(log.Contains("Date error StringEnd: 20200115"));
}

}  // namespace
