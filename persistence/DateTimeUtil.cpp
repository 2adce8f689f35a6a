/*
 * Converts between date-times, their stored texts and numbers, and UTC. Most text forms go through
 * Parts: PartsOf splits a date-time into calendar fields, and DateTimeOf checks such fields and
 * joins them again. LocalOfUtc and UtcOfLocal are the two crossings between local time and UTC,
 * used for the clock, Unix timestamps and the binary form. Whatever depends on today asks Now, so
 * a time set for tests reaches all of it. Apart from that test time there is no state here.
 */
#include "persistence/DateTimeUtil.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>

#include "catalogue/ColoringPageModel.h"
#include "platform/Log.h"

namespace {

namespace chr = std::chrono;
using DateTime = DateTimeUtil::DateTime;
using Ticks = DateTimeUtil::Ticks;
using UtcTime = chr::sys_time<Ticks>;

std::optional<DateTime> nowForTests;

// 719162 days, or 621355968000000000 ticks: the shift between chrono's count from 1970 and the
// binary form's count from year 1.
constexpr int64_t kTicksAtUnixEpoch =
    chr::duration_cast<Ticks>(chr::sys_days{chr::year{1970} / 1 / 1} - chr::sys_days{chr::year{1} / 1 / 1}).count();
constexpr int64_t kTicksPerDay = chr::duration_cast<Ticks>(chr::days{1}).count();
// The low 62 bits, which hold the ticks; the two bits above them hold the kind.
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
// 2 to the power of 62, one more than the mask: adding it wraps a negative tick count into the 62
// bits, subtracting it undoes that.
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000;
constexpr int kKindShift = 62;
constexpr uint64_t kKindUtc = 1;
constexpr uint64_t kKindLocal = 2;

// A range bound that cannot be read leaves the range open on that side.
constexpr int kOpenFrom = 0;
// Greater than any number a readable date can give, as 0 is smaller.
constexpr int kOpenUntil = 99999999;
// A range across the turn of the year is taken as ending next year in the second half of a year.
constexpr int kLastMonthOfFirstHalf = 6;

// Sunday must stay first: the index is chrono's weekday encoding, which counts from Sunday as 0.
constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Calendar fields as people write them, with month and day counted from 1. Fractions of a second
// have no place here, so a caller that needs them must carry them separately.
struct Parts {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  int second;
};

Parts PartsOf(DateTime dateTime) {
  // Rounds down, not toward zero, so times before 1970 split correctly: one hour before 1970
  // becomes 1969-12-31 with 23 hours, not a negative hour.
  chr::local_days day = chr::floor<chr::days>(dateTime);
  chr::year_month_day date{day};
  chr::hh_mm_ss<Ticks> time{dateTime - day};
  return {static_cast<int>(date.year()),         static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}

std::optional<DateTime> DateTimeOf(const Parts& parts) {
  chr::year_month_day date{chr::year{parts.year}, chr::month{static_cast<unsigned>(parts.month)},
                           chr::day{static_cast<unsigned>(parts.day)}};
  // date.ok() knows month lengths and leap years, so 2023-02-29 is refused. The time fields are
  // tested only against their upper limits; callers pass digits read without a sign or fields from
  // localtime_r.
  if (parts.year < 1 || !date.ok() || parts.hour > 23 || parts.minute > 59 || parts.second > 59) return std::nullopt;
  return chr::local_days{date} + chr::hours{parts.hour} + chr::minutes{parts.minute} + chr::seconds{parts.second};
}

// Pads but never cuts: 7 at width 2 gives "07", 12345 at width 4 stays "12345".
void AppendPadded(std::string& out, int64_t value, size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

std::string Padded(int64_t value, size_t width) {
  std::string out;
  AppendPadded(out, value, width);
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only: no sign and no spaces, so "+123" is no year.
bool ReadNumber(std::string_view text, size_t from, size_t count, int& value) {
  // This must come first: it keeps substr within the text, and ParseStoredSetting relies on a
  // success to prove that the text reaches this far.
  if (from + count > text.size()) return false;
  value = 0;
  for (char c : text.substr(from, count)) {
    // `value` may already hold the digits before the bad one, so it means something only after
    // true.
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// A part of a "yyyyMMdd" text, or -1 with a log line when it is not a number.
int ReadPart(std::string_view dateString, size_t from, size_t count, const char* partName) {
  int value = 0;
  if (ReadNumber(dateString, from, count, value)) return value;
  eng::Log::Warning("Date conversion error: \"" + std::string(dateString) + "\" has no number as its " +
                    std::string(partName));
  return -1;
}

std::string EightDigitDate(DateTime dateTime) {
  Parts parts = PartsOf(dateTime);
  return Padded(parts.year, 4) + Padded(parts.month, 2) + Padded(parts.day, 2);
}

// One end of a range as the number yyyyMMdd, for comparing only: month and day are not checked
// against the calendar. In 2024 "99991231" becomes 20241231.
int RangeBound(std::string_view dateString, int currentYear, int unreadable) {
  int year = DateTimeUtil::GetYearFrom8StringDate(dateString);
  int monthDay = dateString.size() == 8 ? ReadPart(dateString, 4, 4, "month and day") : -1;
  if (year < 0 || monthDay < 0) return unreadable;
  return (year == 9999 ? currentYear : year) * 10000 + monthDay;
}

DateTime LocalOfUtc(UtcTime utc) {
  // time_t has no fraction, so whole seconds are converted and the rest is added back at the end.
  // Rounding down keeps that rest from being negative before 1970.
  chr::sys_seconds whole = chr::floor<chr::seconds>(utc);
  std::time_t seconds = whole.time_since_epoch().count();
  std::tm local{};
  // Outside what the zone rules cover the time is taken as it is.
  if (!localtime_r(&seconds, &local)) return DateTime{utc.time_since_epoch()};
  // tm counts years from 1900 and months from 0. A leap second may come as 60, which DateTimeOf
  // would refuse, hence the cap at 59.
  std::optional<DateTime> wall = DateTimeOf(
      {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)});
  return wall ? *wall + (utc - whole) : DateTime{utc.time_since_epoch()};
}

UtcTime UtcOfLocal(DateTime local) {
  DateTime whole = chr::floor<chr::seconds>(local);
  Parts parts = PartsOf(whole);
  std::tm fields{};
  fields.tm_year = parts.year - 1900;
  fields.tm_mon = parts.month - 1;
  fields.tm_mday = parts.day;
  fields.tm_hour = parts.hour;
  fields.tm_min = parts.minute;
  fields.tm_sec = parts.second;
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  fields.tm_isdst = -1;
  // -1 is also the valid answer for one second before 1970, so only errno tells a failure apart,
  // and it must be cleared before the call.
  errno = 0;
  std::time_t seconds = std::mktime(&fields);
  // When mktime fails, the local time is taken as UTC unchanged, the counterpart of the fallback
  // in LocalOfUtc.
  if (seconds == -1 && errno != 0) return UtcTime{local.time_since_epoch()};
  return chr::sys_seconds{chr::seconds{seconds}} + (local - whole);
}

}  // namespace

DateTimeUtil::DateTime DateTimeUtil::Now() {
  if (nowForTests) return *nowForTests;
  // The app's clock, which --clock sets, so stored dates agree with the pages' releases.
  return LocalOfUtc(chr::floor<Ticks>(ColoringPageModel::Now()));
}

void DateTimeUtil::SetNowForTests(std::optional<DateTime> now) { nowForTests = now; }

// Fractions of a second are lost, so a value read back can be up to a second earlier than the one
// written.
std::string DateTimeUtil::DateTimeToStringStoredSetting(DateTime dateTime) {
  Parts parts = PartsOf(dateTime);
  std::string out;
  AppendPadded(out, parts.year, 4);
  out += '-';
  AppendPadded(out, parts.month, 2);
  out += '-';
  AppendPadded(out, parts.day, 2);
  out += ' ';
  AppendPadded(out, parts.hour, 2);
  out += ':';
  AppendPadded(out, parts.minute, 2);
  out += ':';
  AppendPadded(out, parts.second, 2);
  return out;
}

std::optional<DateTimeUtil::DateTime> DateTimeUtil::ParseStoredSetting(std::string_view strDateTime) {
  constexpr size_t kTimeStart = 11;
  Parts parts{};
  // The order matters: each ReadNumber proves the text long enough for the substr after it, which
  // would throw if it started beyond the end.
  if (!ReadNumber(strDateTime, 0, 4, parts.year) || strDateTime.substr(4, 1) != "-" ||
      !ReadNumber(strDateTime, 5, 2, parts.month) || strDateTime.substr(7, 1) != "-" ||
      !ReadNumber(strDateTime, 8, 2, parts.day) || strDateTime.substr(10, 1) != " " ||
      !ReadNumber(strDateTime, kTimeStart, 2, parts.hour))
    return std::nullopt;
  // Older builds wrote the device culture's time separator ("." in some): any run of non-digits,
  // the same one both times.
  size_t minuteStart = kTimeStart + 2;
  while (minuteStart < strDateTime.size() && !IsDigit(strDateTime[minuteStart])) ++minuteStart;
  // For "2024-03-05 09.07.30" the minutes start at 14 and the separator is ".", so the seconds
  // start at 14 + 2 + 1 = 17 and the text must end at 19.
  std::string_view separator = strDateTime.substr(kTimeStart + 2, minuteStart - (kTimeStart + 2));
  size_t secondStart = minuteStart + 2 + separator.size();
  // An empty separator is refused, so "0907" is no time; the length test at the end refuses
  // trailing text.
  if (separator.empty() || !ReadNumber(strDateTime, minuteStart, 2, parts.minute) ||
      strDateTime.substr(minuteStart + 2, separator.size()) != separator ||
      !ReadNumber(strDateTime, secondStart, 2, parts.second) || strDateTime.size() != secondStart + 2)
    return std::nullopt;
  // Digits in the right places may still be no date, such as month 13 or hour 24; DateTimeOf
  // answers those with empty.
  return DateTimeOf(parts);
}

DateTimeUtil::DateTime DateTimeUtil::StringToDateTimeStoredSetting(std::string_view strDateTime) {
  return ParseStoredSetting(strDateTime).value_or(Now());
}

std::string DateTimeUtil::HourToStringStoredSetting(DateTime dateTime) { return Padded(PartsOf(dateTime).hour, 2); }

std::string DateTimeUtil::WeekDayToStringStoredSetting(DateTime dateTime) {
  return kWeekdays[chr::weekday{chr::floor<chr::days>(dateTime)}.c_encoding()];
}

std::string DateTimeUtil::TimeToString(double time) {
  // Far beyond any duration shown, and safe to convert to an integer.
  constexpr double kLongest = 1e15;
  // NaN and infinity have no integer value, and clamp would let NaN through to the cast.
  if (!std::isfinite(time)) time = 0;
  // The cast cuts toward zero: -75.9 becomes -75 and shows as "-01:15", while -0.5 shows as
  // "00:00" without a sign.
  auto total = static_cast<int64_t>(std::clamp(time, -kLongest, kLongest));
  int64_t magnitude = total < 0 ? -total : total;
  // The remainder by 24 drops whole days: 90061 seconds are 25:01:01 and show as "1:01:01".
  int64_t hoursPart = magnitude / 3600 % 24;
  std::string out = total < 0 ? "-" : "";
  if (hoursPart != 0) out += std::to_string(hoursPart) + ":";
  AppendPadded(out, magnitude / 60 % 60, 2);
  out += ':';
  AppendPadded(out, magnitude % 60, 2);
  return out;
}

int64_t DateTimeUtil::GetDifferenceInSeconds(DateTime endDate, DateTime startDate) {
  if (!(startDate < endDate)) return 0;
  // Started seconds do not count: 59.9 seconds give 59.
  return chr::floor<chr::seconds>(endDate - startDate).count();
}

int DateTimeUtil::GetFormattedCurrentDate() {
  Parts today = PartsOf(Now());
  // Decimal places keep the order of dates: 5 March 2024 is 20240305, less than 20240401.
  return today.year * 10000 + today.month * 100 + today.day;
}

std::string DateTimeUtil::GetFormattedCurrentDateString() { return EightDigitDate(Now()); }

int64_t DateTimeUtil::ConvertToUnixTimestamp(DateTime date) {
  // The date is read as local time, so the result depends on the device's zone.
  return chr::floor<chr::seconds>(UtcOfLocal(date)).time_since_epoch().count();
}

int64_t DateTimeUtil::ToBinary(DateTime dateTime) {
  int64_t ticks = UtcOfLocal(dateTime).time_since_epoch().count() + kTicksAtUnixEpoch;
  // Negative only near the start of year 1, where a zone ahead of UTC puts the UTC time before
  // tick 0.
  if (ticks < 0) ticks += kTicksCeiling;
  // Kind 2 sets the topmost bit, so the stored number is always negative.
  return static_cast<int64_t>((static_cast<uint64_t>(ticks) & kTicksMask) | (kKindLocal << kKindShift));
}

DateTimeUtil::DateTime DateTimeUtil::FromBinary(int64_t binary) {
  // Shifted as unsigned, so the sign bit does not spread and the kind stays between 0 and 3.
  uint64_t kind = static_cast<uint64_t>(binary) >> kKindShift;
  auto ticks = static_cast<int64_t>(static_cast<uint64_t>(binary) & kTicksMask);
  // Kind 0 names no zone, so its ticks are taken as local wall-clock time without conversion.
  if (kind == 0) return DateTime{Ticks{ticks - kTicksAtUnixEpoch}};
  // Ticks in the last day below the ceiling are a wrapped negative count. One hour before tick 0
  // is -36000000000, stored as the ceiling minus 36000000000, and the subtraction restores it. UTC
  // values are not wrapped and are left alone.
  if (kind != kKindUtc && ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
  return LocalOfUtc(UtcTime{Ticks{ticks - kTicksAtUnixEpoch}});
}

bool DateTimeUtil::IsWithinDateRange(std::optional<std::string_view> dateFrom,
                                     std::optional<std::string_view> dateUntil) {
  if (!dateFrom || !dateUntil) return true;
  Parts today = PartsOf(Now());
  int from = RangeBound(*dateFrom, today.year, kOpenFrom);
  int until = RangeBound(*dateUntil, today.year, kOpenUntil);
  int todayNumber = today.year * 10000 + today.month * 100 + today.day;
  // Moves one end by a year so that the range surrounds today. For "99991201" to "99990131", on 15
  // December 2024 the end becomes 20250131; on 10 January 2024 the start becomes 20231201. Both
  // days are then inside.
  if (until < from) {
    if (today.month > kLastMonthOfFirstHalf)
      until += 10000;
    else
      from -= 10000;
  }
  // Both end dates are themselves outside: a range from "20240301" first holds on 2 March.
  return from < todayNumber && todayNumber < until;
}

// Goes through the text form and so keeps its rules: the time of day is ignored, and a date in the
// year 9999 means this year.
bool DateTimeUtil::IsWithinDateRange(DateTime useFrom, DateTime useUntil) {
  std::string from = EightDigitDate(useFrom);
  std::string until = EightDigitDate(useUntil);
  return IsWithinDateRange(std::string_view(from), std::string_view(until));
}

DateTimeUtil::DateTime DateTimeUtil::Convert8DateStringIntoDateTime(std::string_view dateString) {
  // A wrong length is answered without a log line; eight characters that form no date are logged
  // below.
  if (dateString.size() != 8) return MIN_DATE_TIME;
  Parts parts{};
  std::optional<DateTime> date;
  if (ReadNumber(dateString, 0, 4, parts.year) && ReadNumber(dateString, 4, 2, parts.month) &&
      ReadNumber(dateString, 6, 2, parts.day))
    date = DateTimeOf(parts);
  if (date) return *date;
  eng::Log::Warning("Date conversion error: \"" + std::string(dateString) + "\" is not a date of the form yyyyMMdd");
  return MIN_DATE_TIME;
}

// A wrong length gives -1 silently, while non-digits are logged by ReadPart. The same holds for
// month and day, and none of the three checks the calendar: "20241399" has month 13.
int DateTimeUtil::GetYearFrom8StringDate(std::string_view dateString) {
  return dateString.size() == 8 ? ReadPart(dateString, 0, 4, "year") : -1;
}

int DateTimeUtil::GetMonthFrom8StringDate(std::string_view dateString) {
  return dateString.size() == 8 ? ReadPart(dateString, 4, 2, "month") : -1;
}

int DateTimeUtil::GetDayFrom8StringDate(std::string_view dateString) {
  return dateString.size() == 8 ? ReadPart(dateString, 6, 2, "day") : -1;
}

std::optional<std::string> DateTimeUtil::ReplaceYear8StringDate(std::string_view dateString,
                                                                std::string_view yearReplacement) {
  if (dateString.size() != 8) return std::nullopt;
  // The replacement goes in as it is, so only a four-character year keeps the eight-character
  // form: "20240305" with "9999" gives "99990305".
  return std::string(yearReplacement) + std::string(dateString.substr(4));
}

std::optional<std::string> DateTimeUtil::GetMonthDayFrom8StringDate(std::string_view dateString) {
  if (dateString.size() != 8) return std::nullopt;
  // The last four characters are not checked to be digits.
  return std::string(dateString.substr(4));
}

bool DateTimeUtil::IsMonthAndDayOfStartDateBeforeEndDate8StringDate(std::string_view dateStringStart,
                                                                   std::string_view dateStringEnd) {
  if (dateStringStart.size() != 8 || dateStringEnd.size() != 8) return false;
  int start = 0;
  int end = 0;
  // Years are ignored and equal days give false: 0305 comes before 1201 whichever years the two
  // dates carry.
  if (ReadNumber(dateStringStart, 4, 4, start) && ReadNumber(dateStringEnd, 4, 4, end)) return start < end;
  eng::Log::Warning("Date conversion error: the month and day of a date are not a number");
  eng::Log::Warning("Date error StringStart: " + std::string(dateStringStart));
  eng::Log::Warning("Date error StringEnd: " + std::string(dateStringEnd));
  return false;
}
