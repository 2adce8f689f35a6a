/*
 * Caches the current day and the first-start day as floats and refreshes both from the clock and
 * the stored setting. SetCurrentDay is where a new count is taken; the getters reach it through
 * SetCurrentDayOnFirstStart only while the key is absent, so between resumes they answer the
 * cached values.
 */
#include "persistence/DayTool.h"

#include <chrono>

#include "persistence/AppSettings.h"
#include "persistence/DateTimeUtil.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

constexpr DateTimeUtil::DateTime kCounterStart{std::chrono::local_days{std::chrono::year{2016} / 3 / 31}};

}  // namespace

float DayTool::FirstAppStartDay() {
  SetCurrentDayOnFirstStart();
  return firstAppStartDay;
}

float DayTool::CurrentDay() {
  SetCurrentDayOnFirstStart();
  return currentDay;
}

float DayTool::NumberOfDaysSinceFirstStart() {
  SetCurrentDayOnFirstStart();
  return currentDay - firstAppStartDay;
}

void DayTool::SetFirstAppStartDay(float value) {
  firstAppStartDay = value;
  eng::Settings::SetFloat(FIRST_APP_START_DAY_KEY, value);
}

void DayTool::SetCurrentDay() {
  currentDay = CountNow();
  // A stored first day wins over the new count, so later starts never move it; only without the
  // key does today become the first day.
  if (eng::Settings::HasKey(FIRST_APP_START_DAY_KEY)) {
    firstAppStartDay = eng::Settings::GetFloat(FIRST_APP_START_DAY_KEY);
    eng::Log::Info("DayTool: first app start day " + std::to_string(firstAppStartDay));
    eng::Log::Info("DayTool: current day " + std::to_string(currentDay));
    return;
  }
  eng::Log::Info("DayTool: first start of the app, day " + std::to_string(currentDay));
  SetFirstAppStartDay(currentDay);
}

void DayTool::OnApplicationPause(bool paused) {
  if (!paused) SetCurrentDay();
}

float DayTool::CountNow() const {
  DateTimeUtil::Ticks sinceStart = DateTimeUtil::Now() - kCounterStart;
  if (testWithSecondsInsteadOfDays && AppSettings::IsRunningAsBeta())
    return static_cast<float>(std::chrono::duration<double>(sinceStart).count());
  // Whole and part days in one number: noon on 1 April 2016 is 36 hours after the start, so 1.5.
  return static_cast<float>(std::chrono::duration<double, std::chrono::days::period>(sinceStart).count());
}

void DayTool::SetCurrentDayOnFirstStart() {
  if (!eng::Settings::HasKey(FIRST_APP_START_DAY_KEY)) SetCurrentDay();
}
