/*
 * Sets the app's local reminders as one complete series whenever the app is paused or quits, and
 * logs the notification events the service reports. A pass in SetLocalNotifications fixes the
 * current time in passNow_, lets the two Schedule methods collect reminders in pending_, and hands
 * them over in a single Replace, which also removes the older ones. Days are counted from the
 * stored first start. Start has to create service_ before a pass can do anything, and the
 * service's waker asks for a frame so that Update can fetch waiting events.
 */
#include "catalogue/LocalNotificationManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <utility>

#include "catalogue/ColoringPageModel.h"
#include "catalogue/LocalNotificationTextGenerator.h"
#include "catalogue/RemoteSettings.h"
#include "chrome/Analytics.h"
#include "chrome/LanguageManager.h"
#include "chrome/SettingsTheme.h"
#include "core/AppOptions.h"
#include "persistence/AppSettings.h"
#include "persistence/DateTimeUtil.h"
#include "persistence/DayTool.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"

namespace {

using Clock = eng::NotificationService::Clock;

// Empty means the theme's tables are used; a list that is present but has no entries means there
// are no release days. It lasts until it is set again.
std::optional<std::vector<int>> batchDaysForTests;
// Read once in Start, so it has to be set before that to have an effect.
std::optional<bool> deliveryForTests;

const char* BoolText(bool value) { return value ? "True" : "False"; }

// The first start as stored in its binary form; empty when absent or not a number.
std::optional<DateTimeUtil::DateTime> FirstStart() {
  const std::string stored = AppSettings::TimeFirstStartUpDateFormat();
  // Needs its own test: strtoll reads nothing from an empty string and leaves end at its
  // beginning, which the check below would accept as the number 0.
  if (stored.empty()) return std::nullopt;
  char* end = nullptr;
  // strtoll reports overflow through errno but does not clear it on success, so an older error
  // would otherwise reject a good value. The comparison with the string's end rejects trailing
  // characters, as in "12x".
  errno = 0;
  long long binary = std::strtoll(stored.c_str(), &end, 10);
  if (errno != 0 || end != stored.c_str() + stored.size()) return std::nullopt;
  return DateTimeUtil::FromBinary(binary);
}

bool SecondsInsteadOfDays() {
  // Tested first, so outside a beta run the DayTool is not even asked for.
  if (!AppSettings::IsRunningAsBeta()) return false;
  DayTool* days = DayTool::Instance();
  return days && days->testWithSecondsInsteadOfDays;
}

}  // namespace

void LocalNotificationManager::SetBatchDaysForTests(std::optional<std::vector<int>> days) {
  batchDaysForTests = std::move(days);
}

void LocalNotificationManager::SetDeliveryForTests(std::optional<bool> deliver) { deliveryForTests = deliver; }

std::vector<int> LocalNotificationManager::BatchDays() {
  if (batchDaysForTests) return *batchDaysForTests;
  std::vector<int> days;
  // Release days without pages in a batch announce nothing, so they are not returned.
  if (SettingsTheme::ColoringPagesInBatch().empty()) return days;
  for (const auto& [batch, day] : SettingsTheme::DaysBeforeReleaseBatchOffColoringPages()) days.push_back(day);
  return days;
}

// The app's clock may be set (--clock); the service keeps time by it too.
Clock::duration LocalNotificationManager::ClockOffset() { return ColoringPageModel::Now() - Clock::now(); }

void LocalNotificationManager::Start() {
  eng::Log::Info("Notification: start.");
  RegisterNotificationTypes(m_notificationType);
  eng::Log::Info("NOTIFICATION: REGISTERING CALLBACKS");

  eng::NotificationService::Options options;
  options.schedulePath = eng::Application::persistentDataPath() + "/" + SCHEDULE_FILE_NAME;
  options.actionLabel = LanguageManager::GetTranslatedText(ACTION_LABEL_TERM, "Open");
  options.locate = [](const std::string& name) { return eng::Resources::Locate(RESOURCE_FOLDER + name); };
  // A headless run does not deliver notifications unless a test asks for it.
  options.deliver = deliveryForTests.value_or(!AppOptions::Get().headless);
  service_ = std::make_unique<eng::NotificationService>(std::move(options), ClockOffset());
  eng::Engine* engine = eng::Engine::Current();
  // Events can come in while no frame is due, so the service asks for one and Update then finds
  // them. The waker is set before the service starts, so the first event can use it too.
  service_->SetEventWaker([engine] { engine->RequestFrame(); });
  service_->Start();
}

void LocalNotificationManager::Update() {
  if (!service_ || !service_->HasEvents()) return;
  for (const eng::NotificationService::Event& event : service_->TakeEvents()) LogEvent(event);
}

void LocalNotificationManager::OnDisable() {
  // The waker holds a plain pointer to the engine, so it is taken away here, while the service
  // itself lives on until OnDestroy.
  if (service_) service_->SetEventWaker({});
}

void LocalNotificationManager::OnDestroy() {
  service_.reset();
  Singleton<LocalNotificationManager>::OnDestroy();
}

void LocalNotificationManager::OnApplicationPause(bool paused) {
  eng::Log::Info(std::string("OnApplicationPause NotificationsSet: ") + BoolText(paused));
  // Only going to the background sets the series, and not within the first frames. A quit that
  // follows runs the pass again, which does no harm because each pass replaces the schedule.
  if (paused && eng::Engine::Current()->frameCount() > FRAMES_BEFORE_SCHEDULING) SetLocalNotifications();
}

void LocalNotificationManager::OnApplicationQuit() {
  if (eng::Engine::Current()->frameCount() > FRAMES_BEFORE_SCHEDULING) SetLocalNotifications();
}

void LocalNotificationManager::OnApplicationFocus(bool focused) {
  if (service_) service_->SetFocused(focused);
}

void LocalNotificationManager::RegisterNotificationTypes(int types) {
  // The bits only decide what is logged; no call here registers anything with the system.
  if ((types & (Badge | Sound | Alert)) == 0) {
    eng::Log::Info("NOTIFICATION: Registered for none of the notification types.");
    return;
  }
  eng::Log::Info("NOTIFICATION: Registered for following notification types:");
  if (types & Badge) eng::Log::Info("NOTIFICATION: Badge");
  if (types & Sound) eng::Log::Info("NOTIFICATION: Sound");
  if (types & Alert) eng::Log::Info("NOTIFICATION: Alert");
}

// The series always replaces the whole schedule, whatever the stored flag says, so no older
// reminder can outlive a pass.
void LocalNotificationManager::SetLocalNotifications() {
  if (!service_) return;
  eng::Log::Info("SET LOCAL NOTIFICATIONS");
  // The flag affects only the log, the analytics event and its own reset. SetLocalNotification
  // raises it again, so after a pass it is 1 exactly when at least one reminder was set.
  if (eng::Settings::GetInt(NOTIFICATIONS_HAVE_BEEN_SET_KEY) == 1) {
    eng::Log::Info("CANCELLING NOTIFICATIONS PREVIOUSLY SET");
    Analytics::LogEvent("reminders_cancelled");
    eng::Settings::SetInt(NOTIFICATIONS_HAVE_BEEN_SET_KEY, 0);
  }
  pending_.clear();
  m_scheduledNotificationIDList.clear();
  service_->SetClockOffset(ClockOffset());
  // Taken once for the whole pass, so the waiting times and the firing times made from them share
  // one reference point.
  passNow_ = ColoringPageModel::Now();

  std::optional<DateTimeUtil::DateTime> firstStart = FirstStart();
  if (!firstStart) {
    eng::Log::Warning("NOTIFICATION: no readable first start; no reminders are set");
  } else {
    const bool secondsAsDays = SecondsInsteadOfDays();
    // Cut to whole seconds just as CreateNotification does. There the subtraction made here is
    // undone, so a reminder fires at exactly the target time however long the pass takes.
    const int64_t now = std::chrono::floor<std::chrono::seconds>(passNow_.time_since_epoch()).count();
    // Days are added on the local calendar, so each reminder keeps the first start's time of day.
    SecondsUntilDay secondsUntilDay = [&](int day) {
      // In the test mode a day lasts ten seconds, so day 3 comes 30 seconds after the first start.
      DateTimeUtil::DateTime target = secondsAsDays ? *firstStart + std::chrono::seconds(10 * day)
                                                    : *firstStart + std::chrono::days(day);
      // With a first start on Monday at 09:00 and a pass on Tuesday at 12:00, day 1 gives -10800
      // and is skipped later, while day 2 gives 75600, which is 21 hours.
      return DateTimeUtil::ConvertToUnixTimestamp(target) - now;
    };
    // A first start far ahead of the clock (a damaged setting, a clock set back) sets nothing.
    if (secondsUntilDay(0) > MAX_SECONDS_AHEAD) {
      eng::Log::Warning("NOTIFICATION: the first start lies ahead of the clock; no reminders are set");
      // Both Schedule methods skip values of 0 or less, so this turns every day into one already
      // past.
      secondsUntilDay = [](int) { return int64_t{-1}; };
    }
    std::vector<int> batchDays = BatchDays();
    ScheduleNewPageReminders(secondsUntilDay, batchDays);
    ScheduleDailyReminders(secondsUntilDay, batchDays);
  }
  // Reached on the failing paths too, where the empty list clears the old schedule. The exchange
  // leaves pending_ empty.
  service_->Replace(std::exchange(pending_, {}));
}

// Sets one reminder for each release day still ahead, if the remote settings allow it; days
// already past are passed over.
void LocalNotificationManager::ScheduleNewPageReminders(const SecondsUntilDay& secondsUntilDay,
                                                        const std::vector<int>& batchDays) {
  if (batchDays.empty() || !RemoteSettings::Settings().use_push_notifications_for_new_pages) return;
  for (int day : batchDays) {
    int64_t seconds = secondsUntilDay(day);
    eng::Log::Info("NOTIFICATION new seconds calculated at: " + std::to_string(seconds));
    if (seconds <= 0) continue;
    NotificationTitleText texts = LocalNotificationTextGenerator::GetNewNotification();
    SetLocalNotification(seconds, day, texts.Title, texts.Text, NOTIFICATION_GOAL_NEW_CONTENT);
    eng::Log::Info("NOTIFICATION new pages set after: " + std::to_string(seconds));
    eng::Log::Info("NOTIFICATION title: " + texts.Title);
    eng::Log::Info("NOTIFICATION text: " + texts.Text);
  }
}

// Fills the days around the releases with general reminders. With release days 7 and 14, it leaves
// out 7, 8, 14 and 15. They are left out even when the reminders for new pages are switched off,
// because the list of days is passed in either way.
void LocalNotificationManager::ScheduleDailyReminders(const SecondsUntilDay& secondsUntilDay,
                                                      const std::vector<int>& batchDays) {
  if (!RemoteSettings::Settings().use_push_notifications_for_finish) return;
  auto isBatchDay = [&](int day) { return std::find(batchDays.begin(), batchDays.end(), day) != batchDays.end(); };
  for (int day = 1; day <= DAILY_REMINDER_DAYS; ++day) {
    // Not on a release day, nor the day after one.
    if (isBatchDay(day) || isBatchDay(day - 1)) continue;
    int64_t seconds = secondsUntilDay(day);
    if (seconds <= 0) continue;
    NotificationTitleText texts = SettingsTheme::IsSimpleTheme()
                                      ? LocalNotificationTextGenerator::GetGeneralOrDailyNotification()
                                      : LocalNotificationTextGenerator::GetGeneralNotification();
    SetLocalNotification(seconds, day, texts.Title, texts.Text, NOTIFICATION_GOAL_NEW_CONTENT);
    eng::Log::Info("NOTIFICATION other set after: " + std::to_string(seconds));
    eng::Log::Info("NOTIFICATION title: " + texts.Title);
    eng::Log::Info("NOTIFICATION text: " + texts.Text);
  }
}

void LocalNotificationManager::SetLocalNotification(int64_t afterSeconds, int daysFromAppStart,
                                                    const std::string& title, const std::string& notificationMsg,
                                                    const std::string& notificationType) {
  eng::Reminder reminder = CreateNotification(afterSeconds, daysFromAppStart, title, notificationMsg, notificationType);
  // The id is copied before the reminder is moved into pending_; the log line at the end therefore
  // reads it from this list.
  m_scheduledNotificationIDList.push_back(reminder.id);
  Analytics::LogEvent("reminder_scheduled", {"day", daysFromAppStart});
  pending_.push_back(std::move(reminder));
  eng::Settings::SetInt(NOTIFICATIONS_HAVE_BEEN_SET_KEY, 1);
  eng::Log::Info("NOTIFICATION: Newly scheduled help me notification ID = " + m_scheduledNotificationIDList.back());
}

eng::Reminder LocalNotificationManager::CreateNotification(int64_t fireAfterSec, int notificationAtDay,
                                                           const std::string& title, const std::string& contentText,
                                                           const std::string& notificationType) const {
  eng::Reminder reminder;
  const std::string day = "DAY" + std::to_string(notificationAtDay);
  // The count of reminders already collected keeps ids apart even if two batches share a day: the
  // third reminder of a pass, for day 7, ends in ".DAY7.2". Since pending_ is cleared for each
  // pass, the count starts at 0 again.
  reminder.id = notificationType + "." + day + "." + std::to_string(pending_.size());
  reminder.fireAt = std::chrono::floor<std::chrono::seconds>(passNow_) + std::chrono::seconds(fireAfterSec);
  reminder.title = title;
  reminder.body = contentText;
  reminder.icon = NOTIFICATION_ICON;
  reminder.sound = NOTIFICATION_SOUND;
  reminder.userInfo = {{"notificationGoal", notificationType}, {"notificationAtDay", day}};
  return reminder;
}

// Handing over an empty list removes what is scheduled. Without a service, only the id list and
// the stored flag are reset.
void LocalNotificationManager::CancelAllLocalNotifications() {
  m_scheduledNotificationIDList.clear();
  if (service_) service_->Replace({});
  eng::Settings::SetInt(NOTIFICATIONS_HAVE_BEEN_SET_KEY, 0);
}

void LocalNotificationManager::LogEvent(const eng::NotificationService::Event& event) const {
  eng::Log::Info(event.kind == eng::NotificationService::EventKind::Launched
                     ? "NOTIFICATION: Application did launch with local notification."
                     : "NOTIFICATION: Application received local notification.");
  eng::Log::Info("NOTIFICATION: Alert = " + event.reminder.body);
  // The pairs are joined one to a line, and a reminder without any is logged as "NULL".
  std::string info;
  for (const auto& [key, value] : event.reminder.userInfo) info += key + " : " + value + "\n";
  eng::Log::Info("NOTIFICATION: UserInfo = " + (info.empty() ? std::string("NULL") : info));
}
