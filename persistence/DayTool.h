// The day counter that times releases and reminders: days, with fraction, from 31 March 2016 at
// 00:00 local time to now, and its value at the app's first start, kept in "firstAppStartDay".
// The count is taken when the tool is created and on each return from the background.
#pragma once

#include <string>

#include "core/Singleton.h"

class DayTool : public Singleton<DayTool> {
 public:
  static inline const std::string FIRST_APP_START_DAY_KEY = "firstAppStartDay";

  // Scene value: in a beta build the counter counts seconds, so every second is a new day.
  bool testWithSecondsInsteadOfDays = false;

  // Each of these first takes the count when no first-start day is stored yet.
  float FirstAppStartDay();
  float CurrentDay();
  float NumberOfDaysSinceFirstStart();
  // Stores the value too.
  void SetFirstAppStartDay(float value);

  // Takes the count now; on the first start this moment becomes the first-start day.
  void SetCurrentDay();

  void Awake() override { SetCurrentDay(); }
  void OnApplicationPause(bool paused) override;
  bool WantsUpdate() const override { return false; }

 private:
  float CountNow() const;
  void SetCurrentDayOnFirstStart();

  float firstAppStartDay = 0;
  float currentDay = 0;
};
