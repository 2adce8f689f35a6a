/*
 * Converts between moments and day codes in local time. Parse reads the text into Fields with
 * small helpers that share one cursor, `at`: they return false on a mismatch and move the cursor
 * only past text they have matched. mktime then turns the fields into a moment, and Format goes
 * the other way. SameDay chains both, so codes written in different forms can be compared.
 */
#include "catalogue/DayCode.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace day_code {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};

// Calendar values as written, with the month counted from 1. The time stays 0 when the code has
// none, which makes it midnight.
struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Reads exactly `digits` digits at `at`.
bool Number(std::string_view text, size_t& at, size_t digits, int& out) {
  if (at + digits > text.size()) return false;
  for (size_t i = at; i < at + digits; ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  std::from_chars(text.data() + at, text.data() + at + digits, out);
  at += digits;
  return true;
}

// Near the end substr gives a shorter piece, which compares unequal. It would throw for `at`
// beyond the size, which the helpers never let happen.
bool Literal(std::string_view text, size_t& at, std::string_view expected) {
  if (text.substr(at, expected.size()) != expected) return false;
  at += expected.size();
  return true;
}

// Compares whole names without regard to case. No month name begins with another, so the first
// match is the only one.
bool MonthName(std::string_view text, size_t& at, int& month) {
  for (size_t m = 0; m < kMonths.size(); ++m) {
    std::string_view name = kMonths[m];
    if (text.size() - at < name.size()) continue;
    bool same = true;
    for (size_t i = 0; same && i < name.size(); ++i)
      same =
          std::tolower(static_cast<unsigned char>(text[at + i])) == std::tolower(static_cast<unsigned char>(name[i]));
    if (same) {
      at += name.size();
      month = static_cast<int>(m) + 1;
      return true;
    }
  }
  return false;
}

bool Time(std::string_view text, size_t& at, Fields& f) {
  return Literal(text, at, " ") && Number(text, at, 2, f.hour) && Literal(text, at, ":") &&
         Number(text, at, 2, f.minute) && Literal(text, at, ":") && Number(text, at, 2, f.second);
}

std::optional<Fields> Read(std::string_view text) {
  Fields f;
  size_t at = 0;
  bool date = Number(text, at, 4, f.year) && Literal(text, at, "-") && Number(text, at, 2, f.month) &&
              Literal(text, at, "-") && Number(text, at, 2, f.day);
  if (!date) {
    // The failed attempt may have moved the cursor: "2024/03" leaves it at 4.
    at = 0;
    date = MonthName(text, at, f.month) && Literal(text, at, " ") && Number(text, at, 2, f.day) &&
           Literal(text, at, ", ") && Number(text, at, 4, f.year);
  }
  if (!date) return std::nullopt;
  // Text after the date has to be a full time, and nothing may follow that.
  if (at < text.size() && !Time(text, at, f)) return std::nullopt;
  if (at != text.size()) return std::nullopt;
  bool valid =
      f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= 31 && f.hour <= 23 && f.minute <= 59 && f.second <= 59;
  if (!valid) return std::nullopt;
  std::chrono::year_month_day ymd{std::chrono::year{f.year}, std::chrono::month{static_cast<unsigned>(f.month)},
                                  std::chrono::day{static_cast<unsigned>(f.day)}};
  // The range check lets 31 April through; the calendar check stops it.
  if (!ymd.ok()) return std::nullopt;
  return f;
}

}  // namespace

std::string Format(Clock::time_point time, bool seconds) {
  std::time_t t = Clock::to_time_t(time);
  std::tm local{};
  if (!localtime_r(&t, &local)) return "";
  // Room for any int the fields could hold, which the compiler cannot rule out.
  char text[80];
  if (seconds)
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  else std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

std::optional<Clock::time_point> Parse(std::string_view code) {
  std::optional<Fields> f = Read(code);
  if (!f) return std::nullopt;
  std::tm local{};
  local.tm_year = f->year - 1900;
  local.tm_mon = f->month - 1;
  local.tm_mday = f->day;
  local.tm_hour = f->hour;
  local.tm_min = f->minute;
  local.tm_sec = f->second;
  // A negative flag lets mktime work out whether daylight saving time applies at that moment.
  local.tm_isdst = -1;
  std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return Clock::from_time_t(t);
}

bool SameDay(std::string_view a, std::string_view b, bool seconds) {
  std::optional<Clock::time_point> first = Parse(a), second = Parse(b);
  if (!first || !second) return false;
  // With seconds off the time is dropped, so "2024-03-05 08:00:00" matches "March 05, 2024"; with
  // seconds on, the second code means midnight and they differ.
  return Format(*first, seconds) == Format(*second, seconds);
}

}  // namespace day_code
