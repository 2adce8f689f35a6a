// Date formats of stored values and analytics, and the yearly date-range rule. Date-times are local
// wall-clock times counted in 100 ns ticks; the local zone comes from localtime_r and mktime.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

class DateTimeUtil {
 public:
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  using DateTime = std::chrono::local_time<Ticks>;

  // The smallest date-time value, 0001-01-01 00:00:00, answered for dates that cannot be read.
  static constexpr DateTime MIN_DATE_TIME{std::chrono::local_days{std::chrono::year{1} / 1 / 1}};

  static DateTime Now();
  // Tests only: a fixed "now" for every operation here; empty goes back to the clock.
  static void SetNowForTests(std::optional<DateTime> now);

  // "yyyy-MM-dd HH:mm:ss", 24-hour, always with ":" between the time's parts.
  static std::string DateTimeToStringStoredSetting(DateTime dateTime);
  // Reads that format, and values written with another time separator by older builds; now when
  // the text is no such date and time.
  static DateTime StringToDateTimeStoredSetting(std::string_view strDateTime);
  static std::optional<DateTime> ParseStoredSetting(std::string_view strDateTime);
  static std::string HourToStringStoredSetting(DateTime dateTime);
  // The full weekday name in English, the desktop app's language.
  static std::string WeekDayToStringStoredSetting(DateTime dateTime);

  // Seconds as "mm:ss" when the hours part is 0, else "h:mm:ss"; whole days are not shown and a
  // negative duration gets a leading "-".
  static std::string TimeToString(double time);
  // Whole seconds from startDate to endDate; 0 when the start is not before the end.
  static int64_t GetDifferenceInSeconds(DateTime endDate, DateTime startDate);
  static int GetFormattedCurrentDate();
  static std::string GetFormattedCurrentDateString();
  static int64_t ConvertToUnixTimestamp(DateTime date);

  // The local date-time in .NET's DateTime.ToBinary layout for a local time, the form stored values
  // keep: UTC ticks of 100 ns since 0001-01-01 in bits 0-61 (wrapped into that range when negative)
  // and kind 2 (local) in bits 62-63; FromBinary reads all three kinds back as a local date-time.
  static int64_t ToBinary(DateTime dateTime);
  static DateTime FromBinary(int64_t binary);

  // Whether today lies strictly between the two "yyyyMMdd" dates; a year part "9999" means this
  // year, and a range whose end lies before its start runs across the turn of the year. True when
  // either date is missing.
  static bool IsWithinDateRange(std::optional<std::string_view> dateFrom, std::optional<std::string_view> dateUntil);
  static bool IsWithinDateRange(DateTime useFrom, DateTime useUntil);

  // "yyyyMMdd" texts; MIN_DATE_TIME, -1 or empty when the text is not 8 characters or not a date.
  static DateTime Convert8DateStringIntoDateTime(std::string_view dateString);
  static int GetYearFrom8StringDate(std::string_view dateString);
  static int GetMonthFrom8StringDate(std::string_view dateString);
  static int GetDayFrom8StringDate(std::string_view dateString);
  static std::optional<std::string> ReplaceYear8StringDate(std::string_view dateString,
                                                           std::string_view yearReplacement);
  static std::optional<std::string> GetMonthDayFrom8StringDate(std::string_view dateString);
  static bool IsMonthAndDayOfStartDateBeforeEndDate8StringDate(std::string_view dateStringStart,
                                                               std::string_view dateStringEnd);
};
