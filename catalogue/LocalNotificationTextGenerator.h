// The titles and texts of the reminders, picked in rotation from the term table: general ones,
// daily ones and new-page ones, with one pair of counters shared by all three kinds.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

struct NotificationTitleText {
  std::string Title;
  std::string Text;
};

class LocalNotificationTextGenerator {
 public:
  static constexpr std::string_view generalTitlePrefix = "Notification.general.title";
  static constexpr std::string_view generalTextPrefix = "Notification.general.text";
  static constexpr std::string_view dailyTitlePrefix = "Notification.daily.title";
  static constexpr std::string_view dailyTextPrefix = "Notification.daily.text";
  static constexpr std::string_view newTitlePrefix = "Notification.new.title";
  static constexpr std::string_view newTextPrefix = "Notification.new.text";

  static constexpr std::array<std::string_view, 4> GeneralTitleKeys = {"color", "relax", "whitespace", "coloringbook"};
  static constexpr std::array<std::string_view, 3> GeneralTextKeys = {"color", "doctor", "whitespace"};
  static constexpr std::array<std::string_view, 4> DailyTitleKeys = {"gift", "coloringpage", "design", "relax"};
  static constexpr std::array<std::string_view, 4> DailyTextKeys = {"coloringpage.gone", "curious", "dayover",
                                                                    "paint"};
  static constexpr std::array<std::string_view, 3> NewTitleKeys = {"new", "surprise", "present"};
  static constexpr std::array<std::string_view, 4> NewTextKeys = {"brighter", "designs", "beautiful", "color"};

  // Draws of 40 or more (from 0 to 99) give a daily text.
  static constexpr int DAILY_FROM_DRAW = 40;

  static NotificationTitleText GetGeneralNotification();
  static NotificationTitleText GetDailyNotification();
  static NotificationTitleText GetNewNotification();
  static NotificationTitleText GetGeneralOrDailyNotification();

  static int titleCounter;
  static int textCounter;
  static std::string titleTranslationKey;
  static std::string textTranslationKey;

  // Tests only: the draw from 0 to 99 in place of a fresh random one; empty goes back to random.
  static void SetDrawForTests(std::function<int()> draw);
  // Back to the counters of a fresh start.
  static void Reset();

 private:
  static NotificationTitleText Pick(std::string_view titlePrefix, std::span<const std::string_view> titles,
                                    std::string_view textPrefix, std::span<const std::string_view> texts);
  static int Draw();
};
