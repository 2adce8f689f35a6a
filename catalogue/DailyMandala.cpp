/*
 * Names a day's page after its date and draws it from that name alone. DrawPage runs one chain:
 * DateOf turns the name back into a date, FamilyOf picks the family from the weekday, then the
 * plan is painted, its regions closed, its levels quantised and the result encoded. The functions
 * share no state, and a failed step gives an empty vector plus a reason.
 */
#include "catalogue/DailyMandala.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>

#include "catalogue/mandalagen/MandalaPainter.h"
#include "catalogue/mandalagen/MandalaPlan.h"
#include "catalogue/mandalagen/PngFile.h"
#include "catalogue/mandalagen/RegionCleanup.h"

namespace daily_mandala {

namespace {

constexpr size_t kDateDigits = 8;

}  // namespace

std::string NameOf(std::chrono::year_month_day date) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d%02u%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return std::string(kNamePrefix) + digits;
}

std::chrono::year_month_day LocalDateOf(Clock::time_point time) {
  std::time_t seconds = Clock::to_time_t(time);
  std::tm local{};
  // Without a local breakdown the UTC day stands in, so the caller still gets a date.
  if (!localtime_r(&seconds, &local)) return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(time)};
  return std::chrono::year{local.tm_year + 1900} / std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
         std::chrono::day{static_cast<unsigned>(local.tm_mday)};
}

std::optional<std::chrono::year_month_day> DateOf(std::string_view name) {
  // The exact length keeps the fixed offsets 4, 6 and 8 below inside the digits.
  if (!name.starts_with(kNamePrefix) || name.size() != kNamePrefix.size() + kDateDigits) return std::nullopt;
  std::string_view digits = name.substr(kNamePrefix.size());
  // from_chars would take a minus sign for the year and stop quietly at the first other character,
  // so the characters are checked first.
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  int year = 0;
  unsigned month = 0, day = 0;
  std::from_chars(digits.data(), digits.data() + 4, year);
  std::from_chars(digits.data() + 4, digits.data() + 6, month);
  std::from_chars(digits.data() + 6, digits.data() + 8, day);
  std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  // Eight digits may still name no day: "daily_20230229" parses to 2023, 2 and 29 and is refused
  // here.
  if (!date.ok()) return std::nullopt;
  return date;
}

pagegen::Family FamilyOf(std::chrono::year_month_day date) {
  unsigned weekday = std::chrono::weekday{std::chrono::sys_days{date}}.iso_encoding();  // Monday 1 ... Sunday 7
  if (weekday <= 3) return pagegen::Family::Simple;
  if (weekday <= 6) return pagegen::Family::Medium;
  return pagegen::Family::Complex;
}

std::string FileOf(std::string_view name) { return std::string(kFolder) + std::string(name) + ".png"; }

std::vector<uint8_t> DrawPage(std::string_view name, std::string& reason) {
  std::optional<std::chrono::year_month_day> date = DateOf(name);
  if (!date) {
    reason = "\"" + std::string(name) + "\" is no daily page";
    return {};
  }
  pagegen::MandalaPlan plan = pagegen::PlanPage({std::string(name), FamilyOf(*date)}, 0);
  pagegen::AlphaImage image = pagegen::PaintMandala(plan);
  // A count of 0 regions is the failure sign, so nothing is quantised or encoded after it.
  if (pagegen::CloseSmallRegions(image).regions == 0) {
    reason = "the regions of " + std::string(name) + " did not settle";
    return {};
  }
  pagegen::QuantiseToLineArtLevels(image);
  std::vector<uint8_t> bytes = pagegen::EncodeLineArtPng(image);
  if (bytes.empty()) reason = "the page " + std::string(name) + " could not be encoded";
  return bytes;
}

}  // namespace daily_mandala
