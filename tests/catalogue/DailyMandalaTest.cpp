/*
 * Pins how a daily page's name, date, weekday and file path belong together. The functions are
 * called directly, without an engine, clock or data folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "catalogue/DailyMandala.h"

namespace {

using namespace std::chrono;
using pagegen::Family;

TEST(DailyMandala, ANameStandsForARealDateOnly) {
  struct Case {
    const char* name;
    std::optional<year_month_day> date;
  };
  const Case cases[] = {
      {"daily_20260302", 2026y / March / 2},
      {"daily_20241231", 2024y / December / 31},
      {"daily_20240229", 2024y / February / 29},
      {"daily_20250229", std::nullopt},  // no leap day that year
      {"daily_20261301", std::nullopt},
      {"daily_20260300", std::nullopt},
      {"daily_2026032", std::nullopt},
      {"daily_202603021", std::nullopt},
      {"daily_2026-3-2", std::nullopt},
      {"daily_20260302.png", std::nullopt},
      {"Daily_20260302", std::nullopt},
      {"flower_01", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(daily_mandala::DateOf(c.name), c.date) << c.name;
    // For a real date the conversion must also run backwards and give the same name.
    if (c.date) {
      EXPECT_EQ(daily_mandala::NameOf(*c.date), c.name);
    }
  }
}

TEST(DailyMandala, TheWeekdayChoosesTheFamily) {
  // 2 March 2026 is a Monday.
  const Family week[] = {Family::Simple, Family::Simple, Family::Simple, Family::Medium,
                         Family::Medium, Family::Medium, Family::Complex};
  // Two weeks show the pattern repeating: day 9 is Wednesday 11 March, 9 % 7 = 2, so Simple; day
  // 13 is a Sunday, index 6, so Complex.
  for (int day = 0; day < 14; ++day) {
    year_month_day date{sys_days{2026y / March / 2} + days{day}};
    EXPECT_EQ(daily_mandala::FamilyOf(date), week[day % 7]) << daily_mandala::NameOf(date);
  }
}

TEST(DailyMandala, OnlyADailyPageNameIsDrawn) {
  std::string reason;
  // A name that climbs out of the folder gives no bytes and fills in the reason.
  EXPECT_TRUE(daily_mandala::DrawPage("../daily_20260302", reason).empty());
  EXPECT_NE(reason.find("is no daily page"), std::string::npos);
  EXPECT_EQ(daily_mandala::FileOf("daily_20260302"), "daily/daily_20260302.png");
}

}  // namespace
