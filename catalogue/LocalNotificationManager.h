// Reminders: each time the app goes to the background or quits (after its first 100 frames), the
// whole series is scheduled anew from the first start: one reminder a day for the first
// 59 days and one on each batch's release day, each only while still to come. The schedule is
// kept and shown by the engine's notification service; the reminders it hands back while the
// window has focus, or that the user clicked, are logged here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Notifications.h"

class LocalNotificationManager : public Singleton<LocalNotificationManager> {
 public:
  enum NotificationType : int { None = 0, Badge = 1, Sound = 2, Alert = 4 };

  static constexpr uint64_t FRAMES_BEFORE_SCHEDULING = 100;
  static constexpr int DAILY_REMINDER_DAYS = 59;
  // Farther ahead than any reminder of the series can lie.
  static constexpr int64_t MAX_SECONDS_AHEAD = int64_t{10} * 365 * 86400;
  static inline const std::string NOTIFICATIONS_HAVE_BEEN_SET_KEY = "NotificationsHaveBeenSet";
  static inline const std::string NOTIFICATION_GOAL_NEW_CONTENT = "NewContent";
  static inline const std::string NOTIFICATION_ICON = "notification_icon.png";
  static inline const std::string NOTIFICATION_SOUND = "pencilsNotification.wav";
  // In the data folder.
  static inline const std::string SCHEDULE_FILE_NAME = "notifications.json";
  // Where the icon and the sound lie among the resources.
  static inline const std::string RESOURCE_FOLDER = "Notifications/";
  static inline const std::string ACTION_LABEL_TERM = "Notification.action.open";

  int m_notificationType = Badge | Sound | Alert;
  std::vector<std::string> m_scheduledNotificationIDList;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  // Every way out of the app (the screen manager's quit, the window's close) schedules anew.
  void OnApplicationQuit() override;

  // Replaces the whole schedule with the reminders still to come.
  void SetLocalNotifications();
  void SetLocalNotification(int64_t afterSeconds, int daysFromAppStart, const std::string& title,
                            const std::string& notificationMsg, const std::string& notificationType);
  void CancelAllLocalNotifications();
  void RegisterNotificationTypes(int types);

  // Null before Start.
  eng::NotificationService* service() const { return service_.get(); }

  // Tests only: the batch days in place of the theme's table (empty: back to the theme), and
  // whether reminders are shown over the session bus (by default everywhere but headless).
  static void SetBatchDaysForTests(std::optional<std::vector<int>> days);
  static void SetDeliveryForTests(std::optional<bool> deliver);

 private:
  eng::Reminder CreateNotification(int64_t fireAfterSec, int notificationAtDay, const std::string& title,
                                   const std::string& contentText, const std::string& notificationType) const;
  // `secondsUntilDay(d)`: whole seconds from now to day d after the first start (negative when past).
  using SecondsUntilDay = std::function<int64_t(int day)>;
  void ScheduleNewPageReminders(const SecondsUntilDay& secondsUntilDay, const std::vector<int>& batchDays);
  void ScheduleDailyReminders(const SecondsUntilDay& secondsUntilDay, const std::vector<int>& batchDays);
  void LogEvent(const eng::NotificationService::Event& event) const;
  static std::vector<int> BatchDays();
  static eng::NotificationService::Clock::duration ClockOffset();

  std::unique_ptr<eng::NotificationService> service_;
  std::vector<eng::Reminder> pending_;  // the pass being built
  eng::NotificationService::Clock::time_point passNow_;
};
