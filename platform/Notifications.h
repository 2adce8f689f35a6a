// Local notifications: the schedule of reminders in a data-folder file, replaced whole and written
// atomically on every change, and a delivery thread that shows each reminder when it falls due
// through the freedesktop notification service on the session bus. While the app's window has
// focus a due reminder is handed to the app instead of shown; a click on a shown one raises the
// window. Reminders missed while the app was closed are dropped at start. Built on sd-bus
// (libsystemd), nlohmann/json and FileSystem.h's background writer.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"

namespace eng {

struct Reminder {
  using Clock = std::chrono::system_clock;
  std::string id;
  Clock::time_point fireAt;  // whole seconds
  std::string title;
  std::string body;
  std::string icon;   // a resource name
  std::string sound;  // a resource name
  // Key and value, in the order the app gave them.
  std::vector<std::pair<std::string, std::string>> userInfo;

  bool operator==(const Reminder&) const = default;
};

namespace notification_schedule {

// Larger files, longer lists and longer texts are damage, not a schedule.
inline constexpr uint64_t kMaxFileBytes = 1 << 20;
inline constexpr size_t kMaxReminders = 1000;
inline constexpr size_t kMaxTextBytes = 4096;
inline constexpr size_t kMaxUserInfo = 16;

std::string Encode(const std::vector<Reminder>& reminders);
// False with a one-line reason for anything but a whole, well-formed schedule; `out` is then empty.
bool Decode(std::string_view bytes, std::vector<Reminder>& out, std::string& reason);

}  // namespace notification_schedule

// Escapes the characters the notification servers' body markup would read as markup.
std::string EscapeNotificationMarkup(std::string_view text);

class NotificationService {
 public:
  using Clock = Reminder::Clock;

  struct Options {
    std::string schedulePath;
    std::string busAddress;  // empty: the user's session bus
    std::string appName = "Mandala";
    std::string actionLabel = "Open";
    // Resource name to file path, for the icon and the sound; empty leaves them out.
    std::function<std::string(const std::string&)> locate;
    // False: no thread and no bus (headless runs); the schedule is still kept.
    bool deliver = true;
  };

  enum class EventKind { Received, Launched };
  struct Event {
    EventKind kind;
    Reminder reminder;
  };

  // Loads the schedule, dropping (with one log line) reminders that fell due while the app was
  // closed and replacing a damaged file with an empty schedule; `clockOffset` is the app's clock
  // less the system clock.
  NotificationService(Options options, Clock::duration clockOffset = {});
  ~NotificationService();
  NotificationService(const NotificationService&) = delete;
  NotificationService& operator=(const NotificationService&) = delete;

  // Starts the delivery thread (once; nothing when delivery is off).
  void Start();

  // Replaces the whole schedule and writes it in the background; a write that fails is logged,
  // and the new schedule still holds for this run.
  void Replace(std::vector<Reminder> reminders);
  // Blocks until the schedule's last write has ended.
  void WaitForWrites() const;
  std::vector<Reminder> Scheduled() const;

  void SetFocused(bool focused);
  void SetClockOffset(Clock::duration offset);
  Clock::time_point Now() const;

  // Called on the delivery thread when an event waits for TakeEvents (to wake the main loop).
  void SetEventWaker(std::function<void()> waker);
  bool HasEvents() const { return eventsWaiting_.load(std::memory_order_acquire); }
  std::vector<Event> TakeEvents();

  // Process-wide: how a click on a shown reminder raises the window; called on the delivery thread.
  static void SetWindowRaiser(std::function<void()> raiser);

 private:
  class Bus;

  void Load();
  void WriteSchedule(std::vector<Reminder> reminders);
  void Run();
  // The reminders due now, taken out of the schedule (and the file).
  std::vector<Reminder> TakeDue();
  Clock::time_point NextDue() const;
  void Post(EventKind kind, Reminder reminder);
  void Wake();

  Options options_;
  std::atomic<int64_t> clockOffsetNs_{0};
  std::atomic<bool> focused_{true};
  std::atomic<bool> stop_{false};
  std::atomic<bool> eventsWaiting_{false};
  mutable std::mutex lock_;  // the schedule, the events and the waker
  std::vector<Reminder> reminders_;
  std::vector<Event> events_;
  std::function<void()> waker_;
  fs::PendingWrite lastWrite_;
  int wakeFd_ = -1;
  std::thread thread_;
};

}  // namespace eng
