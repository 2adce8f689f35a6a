// Index: the schedule file's form; the session bus (sd-bus) and the notification server's calls;
// the service: loading, replacing, the delivery thread.
#include "platform/Notifications.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace eng {
namespace {

using nlohmann::json;

// Decode refuses other numbers, and Load then replaces the file with an empty schedule. Raising
// this therefore discards schedules already on disk unless Decode learns to read them.
constexpr int kScheduleVersion = 1;
// Far beyond any reminder the app sets (the year 2200), and within the system clock's nanoseconds.
constexpr int64_t kLatestFireSeconds = 7258118400;
// Deeper than the schedule ever nests: the rest of a deeper document is thrown away unread.
constexpr int kMaxDepth = 8;

// Serves as both the bus name and the interface name in the calls below.
constexpr const char* kServerName = "org.freedesktop.Notifications";
constexpr const char* kServerPath = "/org/freedesktop/Notifications";
// The action key that the notification specification ties to a click on the notification itself.
constexpr const char* kDefaultAction = "default";
constexpr uint64_t kCallTimeoutUs = 2'000'000;

int64_t SecondsOf(Reminder::Clock::time_point time) {
  // Rounds down to whole seconds, so a reminder read back from the file can fire up to a second
  // early but not late: 100.9 is stored as 100.
  return std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
}

// The field must be present and be a string of at most kMaxTextBytes bytes; an empty string
// passes. On failure, reason says which field was wrong.
bool TextField(const json& object, const char* name, std::string& out, std::string& reason) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) {
    reason = std::string("a reminder without the text \"") + name + "\"";
    return false;
  }
  out = it->get<std::string>();
  if (out.size() > notification_schedule::kMaxTextBytes) {
    reason = std::string("a reminder whose \"") + name + "\" is too long";
    return false;
  }
  return true;
}

bool ReadUserInfo(const json& object, Reminder& reminder, std::string& reason) {
  auto it = object.find("userInfo");
  // The list is optional; without it the reminder has no user information.
  if (it == object.end()) return true;
  if (!it->is_array() || it->size() > notification_schedule::kMaxUserInfo) {
    reason = "a reminder whose user information is not a short list";
    return false;
  }
  for (const json& entry : *it) {
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_string()) {
      reason = "user information that is not a pair of texts";
      return false;
    }
    reminder.userInfo.emplace_back(entry[0].get<std::string>(), entry[1].get<std::string>());
    // The limit covers key and value together. The pair has already been added by then, which does
    // no harm because Decode throws away the reminder on failure.
    if (reminder.userInfo.back().first.size() + reminder.userInfo.back().second.size() >
        notification_schedule::kMaxTextBytes) {
      reason = "user information that is too long";
      return false;
    }
  }
  return true;
}

bool ReadReminder(const json& object, Reminder& reminder, std::string& reason) {
  if (!object.is_object()) {
    reason = "a reminder that is not an object";
    return false;
  }
  // Fractions such as 12.5 are refused. An unsigned value too big for int64_t turns negative in
  // the conversion and fails the first range test. The upper limit keeps the time representable in
  // nanoseconds: about 7.26e18 against a maximum of about 9.22e18.
  auto fire = object.find("fireAt");
  if (fire == object.end() || !fire->is_number_integer() || fire->get<int64_t>() < 0 ||
      fire->get<int64_t>() > kLatestFireSeconds) {
    reason = "a reminder without a fire time in seconds";
    return false;
  }
  reminder.fireAt = Reminder::Clock::time_point(std::chrono::seconds(fire->get<int64_t>()));
  // Evaluation stops at the first bad field, so reason describes that one.
  return TextField(object, "id", reminder.id, reason) && TextField(object, "title", reminder.title, reason) &&
         TextField(object, "body", reminder.body, reason) && TextField(object, "icon", reminder.icon, reason) &&
         TextField(object, "sound", reminder.sound, reason) && ReadUserInfo(object, reminder, reason);
}

}  // namespace

namespace notification_schedule {

std::string Encode(const std::vector<Reminder>& reminders) {
  json list = json::array();
  for (const Reminder& r : reminders) {
    // Stored as an array of pairs, not as an object, which keeps the order and any repeated keys.
    json info = json::array();
    for (const auto& [key, value] : r.userInfo) info.push_back({key, value});
    list.push_back({{"id", r.id},
                    {"fireAt", SecondsOf(r.fireAt)},
                    {"title", r.title},
                    {"body", r.body},
                    {"icon", r.icon},
                    {"sound", r.sound},
                    {"userInfo", std::move(info)}});
  }
  json document = {{"schedule", kScheduleVersion}, {"reminders", std::move(list)}};
  // Texts that are not UTF-8 are written with replacement characters rather than refused.
  return document.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool Decode(std::string_view bytes, std::vector<Reminder>& out, std::string& reason) {
  // Cleared here and filled at the very end, so a caller sees either the whole schedule or an
  // empty list.
  out.clear();
  if (bytes.size() > kMaxFileBytes) {
    reason = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return false;
  }
  // The last argument turns parse exceptions off: broken JSON comes back as a discarded value,
  // which the next test catches.
  json document = json::parse(
      bytes.begin(), bytes.end(), [](int depth, json::parse_event_t, json&) { return depth <= kMaxDepth; }, false);
  if (document.is_discarded() || !document.is_object()) {
    reason = "not a JSON object";
    return false;
  }
  auto version = document.find("schedule");
  if (version == document.end() || !version->is_number_integer() || version->get<int64_t>() != kScheduleVersion) {
    reason = "not a schedule of version " + std::to_string(kScheduleVersion);
    return false;
  }
  auto list = document.find("reminders");
  // The count is checked before the reserve below, so the file cannot ask for more room than
  // kMaxReminders entries.
  if (list == document.end() || !list->is_array() || list->size() > kMaxReminders) {
    reason = "no list of at most " + std::to_string(kMaxReminders) + " reminders";
    return false;
  }
  std::vector<Reminder> reminders;
  reminders.reserve(list->size());
  for (const json& object : *list) {
    Reminder reminder;
    // One bad reminder refuses the whole file.
    if (!ReadReminder(object, reminder, reason)) return false;
    reminders.push_back(std::move(reminder));
  }
  out = std::move(reminders);
  return true;
}

}  // namespace notification_schedule

std::string EscapeNotificationMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Each input byte is handled once, so the ampersands this adds are not escaped again. Calling it
  // twice on the same text would escape them. UTF-8 passes through intact, as the bytes of
  // multi-byte characters never equal these ASCII ones.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

// Shared by the whole process, not held per service; guards windowRaiser, which is set by
// SetWindowRaiser and called on the delivery thread.
std::mutex raiserLock;
std::function<void()> windowRaiser;

void RaiseWindow() {
  // Held during the call, so once SetWindowRaiser returns, the previous raiser is no longer
  // running. A raiser must therefore not call SetWindowRaiser itself, which would deadlock.
  std::lock_guard guard(raiserLock);
  if (windowRaiser) windowRaiser();
}

}  // namespace

// One connection to the session bus, used only on the delivery thread (sd-bus objects are not
// shared between threads). It is opened when the first reminder must be shown; a missing bus or
// server is told once per run.
class NotificationService::Bus {
 public:
  using Clicked = std::function<void(const Reminder&)>;

  Bus(const Options& options, Clicked clicked) : options_(options), clicked_(std::move(clicked)) {}
  ~Bus() {
    sd_bus_slot_unref(actionSlot_);
    sd_bus_slot_unref(closedSlot_);
    sd_bus_flush_close_unref(bus_);
  }
  // The signal matches hold this object's address, so it must stay where it was built.
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;

  void Show(const Reminder& reminder) {
    if (!Open()) return;
    // Read after Open(), which is what finds out whether the server takes markup. Without markup
    // support, escaped text would be shown literally.
    std::string body = markup_ ? EscapeNotificationMarkup(reminder.body) : reminder.body;
    std::string icon = options_.locate && !reminder.icon.empty() ? options_.locate(reminder.icon) : "";
    std::string sound = options_.locate && !reminder.sound.empty() ? options_.locate(reminder.sound) : "";
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // The two forms differ in the hints, whose entry count is part of the variadic arguments: 0,
    // or 1 followed by key, type and value. The 2 before the action counts strings, a key and its
    // label. 0u replaces no earlier notification, and -1 leaves the expiry to the server.
    sd_bus_message* reply = nullptr;
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout).
    int r = sound.empty()
                ? sd_bus_call_method(bus_, kServerName, kServerPath, kServerName, "Notify", &error, &reply,
                                     "susssasa{sv}i", options_.appName.c_str(), 0u, icon.c_str(),
                                     reminder.title.c_str(), body.c_str(), 2, kDefaultAction,
                                     options_.actionLabel.c_str(), 0, -1)
                : sd_bus_call_method(bus_, kServerName, kServerPath, kServerName, "Notify", &error, &reply,
                                     "susssasa{sv}i", options_.appName.c_str(), 0u, icon.c_str(),
                                     reminder.title.c_str(), body.c_str(), 2, kDefaultAction,
                                     options_.actionLabel.c_str(), 1, "sound-file", "s", sound.c_str(), -1);
    uint32_t serverId = 0;
    if (r >= 0) r = sd_bus_message_read(reply, "u", &serverId);
    if (r < 0) TellOnce("the notification server refused the reminder: " + Reason(error, r));
    else shown_[serverId] = reminder;
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
  }

  // The descriptor, events and timeout to wait on; false while no bus is open.
  bool WaitFor(pollfd& out, uint64_t& timeoutUs) const {
    if (!bus_) return false;
    out = {sd_bus_get_fd(bus_), static_cast<short>(sd_bus_get_events(bus_)), 0};
    // UINT64_MAX means no deadline. Otherwise sd-bus gives a point in CLOCK_MONOTONIC time, not a
    // duration, and Run converts it.
    timeoutUs = UINT64_MAX;
    sd_bus_get_timeout(bus_, &timeoutUs);
    return out.fd >= 0;
  }

  void Process() {
    if (!bus_) return;
    int r = 0;
    // Each call does one step of work and returns a positive number if it did something, so the
    // loop runs until nothing is left. OnAction and OnClosed are called from in here.
    while ((r = sd_bus_process(bus_, nullptr)) > 0) {
    }
    if (r < 0) {
      TellOnce(std::string("the session bus connection ended: ") + std::strerror(-r));
      // failed_ stays unset, so the next reminder to show tries a new connection.
      Close();
    }
  }

 private:
  static std::string Reason(const sd_bus_error& error, int r) {
    // The error sent over the bus says more than the errno text, so it is preferred when there is
    // one. sd-bus returns errno values negated, hence the -r below.
    if (sd_bus_error_is_set(&error)) return std::string(error.name) + (error.message ? ": " + std::string(error.message) : "");
    return std::strerror(-r);
  }

  void TellOnce(const std::string& reason) {
    if (told_) return;
    told_ = true;
    Log::Warning("Notifications: " + reason + "; the schedule is kept");
  }

  bool Open() {
    if (bus_) return true;
    // A failed start is not retried, so later reminders do not each wait for the timeout again.
    if (failed_) return false;
    int r = 0;
    // Without a configured address the user's session bus is used. Otherwise the steps run in
    // order until one fails, and r keeps that error. Marking the connection as a bus client makes
    // it do the greeting that a bus daemon expects before other calls.
    if (options_.busAddress.empty()) {
      r = sd_bus_open_user(&bus_);
    } else if ((r = sd_bus_new(&bus_)) >= 0 && (r = sd_bus_set_address(bus_, options_.busAddress.c_str())) >= 0 &&
               (r = sd_bus_set_bus_client(bus_, 1)) >= 0) {
      r = sd_bus_start(bus_);
    }
    if (r < 0) {
      failed_ = true;
      Close();
      TellOnce(std::string("no session bus: ") + std::strerror(-r));
      return false;
    }
    // A server that hangs must not hold the app's quit for sd-bus's default 25 seconds.
    sd_bus_set_method_call_timeout(bus_, kCallTimeoutUs);
    // Comes before the signal matches, so a missing server is found out before anything is
    // subscribed.
    if (!ReadCapabilities()) {
      failed_ = true;
      Close();
      return false;
    }
    sd_bus_match_signal(bus_, &actionSlot_, kServerName, kServerPath, kServerName, "ActionInvoked", &Bus::OnAction,
                        this);
    sd_bus_match_signal(bus_, &closedSlot_, kServerName, kServerPath, kServerName, "NotificationClosed",
                        &Bus::OnClosed, this);
    return true;
  }

  void Close() {
    // The unref calls return null, which resets the fields: Close can be repeated, and Open sees
    // that no bus is open. The slots go before the connection they belong to.
    actionSlot_ = sd_bus_slot_unref(actionSlot_);
    closedSlot_ = sd_bus_slot_unref(closedSlot_);
    bus_ = sd_bus_flush_close_unref(bus_);
  }

  // Whether the server is there at all, and whether it reads markup in bodies.
  bool ReadCapabilities() {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int r = sd_bus_call_method(bus_, kServerName, kServerPath, kServerName, "GetCapabilities", &error, &reply, "");
    char** capabilities = nullptr;
    if (r >= 0) r = sd_bus_message_read_strv(reply, &capabilities);
    if (r < 0) TellOnce("no notification server: " + Reason(error, r));
    // The caller owns both the strings and the array, so each is freed. After a failed call the
    // array is null and the loop does not run.
    for (char** c = capabilities; c && *c; ++c) {
      if (std::strcmp(*c, "body-markup") == 0) markup_ = true;
      free(*c);
    }
    free(capabilities);
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return r >= 0;
  }

  // Runs inside Process, on the delivery thread; self is the Bus given when the match was added.
  // Returning 0 lets other handlers see the message too.
  static int OnAction(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* bus = static_cast<Bus*>(self);
    uint32_t serverId = 0;
    const char* action = nullptr;
    if (sd_bus_message_read(message, "us", &serverId, &action) < 0 || !action) return 0;
    auto it = bus->shown_.find(serverId);
    // Ids that are not in shown_, such as those of other programs' notifications, are ignored, as
    // are actions other than the click.
    if (it != bus->shown_.end() && std::strcmp(action, kDefaultAction) == 0) bus->clicked_(it->second);
    return 0;
  }

  static int OnClosed(sd_bus_message* message, void* self, sd_bus_error*) {
    uint32_t serverId = 0;
    if (sd_bus_message_read(message, "u", &serverId) >= 0) static_cast<Bus*>(self)->shown_.erase(serverId);
    return 0;
  }

  // A reference, so the options must outlive the Bus. They do: the service joins the delivery
  // thread, where the Bus lives, before its members go.
  const Options& options_;
  Clicked clicked_;
  sd_bus* bus_ = nullptr;
  sd_bus_slot* actionSlot_ = nullptr;
  sd_bus_slot* closedSlot_ = nullptr;
  bool markup_ = false;
  // Set when opening failed, and not cleared again; a connection that ends later does not set it.
  bool failed_ = false;
  bool told_ = false;
  std::map<uint32_t, Reminder> shown_;  // by the server's id, until closed
};

NotificationService::NotificationService(Options options, Clock::duration clockOffset)
    : options_(std::move(options)) {
  // Must come before Load, which compares fire times with the shifted clock.
  SetClockOffset(clockOffset);
  Load();
}

NotificationService::~NotificationService() {
  // Set before the wake, so the woken thread sees it and leaves its loop. The descriptor is closed
  // after the join because the thread polls it until then.
  stop_ = true;
  Wake();
  if (thread_.joinable()) thread_.join();
  if (wakeFd_ >= 0) close(wakeFd_);
  // The next start reads what this run left.
  WaitForWrites();
}

void NotificationService::Load() {
  std::string text;
  fs::FileError error;
  // No file is the normal state of a first start, so it is not reported.
  if (!fs::IsFile(options_.schedulePath)) return;
  std::vector<Reminder> loaded;
  std::string reason;
  if (!fs::ReadTextFile(options_.schedulePath, text, error, notification_schedule::kMaxFileBytes)) {
    reason = error.message;
  } else if (notification_schedule::Decode(text, loaded, reason)) {
    Clock::time_point now = Now();
    size_t before = loaded.size();
    // Reminders missed while the app was closed are dropped, not shown late. One due at exactly
    // this moment counts as missed.
    std::erase_if(loaded, [now](const Reminder& r) { return r.fireAt <= now; });
    reminders_ = std::move(loaded);
    if (reminders_.size() != before) {
      size_t dropped = before - reminders_.size();
      Log::Info("Notifications: dropped " + std::to_string(dropped) + (dropped == 1 ? " reminder" : " reminders") +
                " that fell due while the app was closed");
      // Saved at once, so the next start does not count the same ones again.
      WriteSchedule(reminders_);
    }
    return;
  }
  Log::Warning("Notifications: the schedule " + options_.schedulePath + " is damaged (" + reason +
               "); it is replaced by an empty one");
  WriteSchedule({});
}

// On the background writer, so a pass through the background never waits for the disk; a later
// write to the file replaces one still waiting.
void NotificationService::WriteSchedule(std::vector<Reminder> reminders) {
  // The job owns its copy of the list, so later changes to reminders_ do not affect it. lastWrite_
  // is guarded by lock_: Replace and TakeDue hold it here, and Load runs in the constructor,
  // before there is a delivery thread.
  lastWrite_ = fs::WriteInBackground(
      options_.schedulePath,
      [reminders = std::move(reminders)](std::string&) {
        std::string text = notification_schedule::Encode(reminders);
        return std::vector<uint8_t>(text.begin(), text.end());
      },
      ".tmp",
      [](const fs::BackgroundResult& result) {
        if (!result.ok()) Log::Warning("Notifications: could not write the schedule: " + result.write.error.message);
      });
}

void NotificationService::Start() {
  // Does nothing when delivery is switched off or the thread already runs, so repeated calls are
  // harmless.
  if (!options_.deliver || thread_.joinable()) return;
  // Lets other threads interrupt the poll in Run. Non-blocking, so neither Wake nor the read in
  // Run can stall.
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) {
    Log::Warning(std::string("Notifications: no reminders are shown: ") + std::strerror(errno));
    return;
  }
  thread_ = std::thread([this] { Run(); });
}

void NotificationService::Replace(std::vector<Reminder> reminders) {
  // TakeDue and NextDue rely on this order: the soonest reminder is at the front.
  std::sort(reminders.begin(), reminders.end(),
            [](const Reminder& a, const Reminder& b) { return a.fireAt < b.fireAt; });
  {
    std::lock_guard guard(lock_);
    // Queued under the same lock that changes the list, so writes are queued in the order of the
    // changes and the last one matches memory. It takes a copy, so it has to come before the move.
    WriteSchedule(reminders);
    reminders_ = std::move(reminders);
  }
  // The thread may be sleeping towards a later time than the new first reminder.
  Wake();
}

void NotificationService::WaitForWrites() const {
  fs::PendingWrite last;
  {
    std::lock_guard guard(lock_);
    // The handle is copied out so that the wait itself does not hold the lock and block the
    // delivery thread.
    last = lastWrite_;
  }
  if (last.valid()) last.Wait();
}

std::vector<Reminder> NotificationService::Scheduled() const {
  std::lock_guard guard(lock_);
  return reminders_;
}

void NotificationService::SetFocused(bool focused) { focused_ = focused; }

void NotificationService::SetClockOffset(Clock::duration offset) {
  clockOffsetNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(offset).count();
  // Wakes the thread to work out its wait again, since the offset moves every due time.
  Wake();
}

NotificationService::Clock::time_point NotificationService::Now() const {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(clockOffsetNs_.load()));
}

void NotificationService::SetEventWaker(std::function<void()> waker) {
  std::lock_guard guard(lock_);
  waker_ = std::move(waker);
}

std::vector<NotificationService::Event> NotificationService::TakeEvents() {
  std::lock_guard guard(lock_);
  // Reset under the same lock that empties the list, so an event posted meanwhile cannot end up in
  // the list without its flag.
  eventsWaiting_ = false;
  return std::exchange(events_, {});
}

void NotificationService::SetWindowRaiser(std::function<void()> raiser) {
  std::lock_guard guard(raiserLock);
  windowRaiser = std::move(raiser);
}

void NotificationService::Post(EventKind kind, Reminder reminder) {
  std::function<void()> waker;
  {
    std::lock_guard guard(lock_);
    events_.push_back({kind, std::move(reminder)});
    eventsWaiting_ = true;
    // Copied and called after the lock is released, so the waker may call TakeEvents without
    // deadlocking.
    waker = waker_;
  }
  if (waker) waker();
}

void NotificationService::Wake() {
  if (wakeFd_ < 0) return;
  uint64_t one = 1;
  // A full counter already wakes the thread, so a failed write loses nothing.
  [[maybe_unused]] ssize_t written = write(wakeFd_, &one, sizeof one);
}

std::vector<Reminder> NotificationService::TakeDue() {
  std::lock_guard guard(lock_);
  Clock::time_point now = Now();
  // The list is sorted, so everything before the first later reminder is due, including one whose
  // time is exactly now.
  auto firstLater = std::find_if(reminders_.begin(), reminders_.end(), [now](const Reminder& r) { return r.fireAt > now; });
  std::vector<Reminder> due(std::make_move_iterator(reminders_.begin()), std::make_move_iterator(firstLater));
  // Returns before the write, so wake-ups with nothing due do not touch the disk.
  if (due.empty()) return due;
  reminders_.erase(reminders_.begin(), firstLater);
  // A restart must not count the shown ones as missed.
  WriteSchedule(reminders_);
  return due;
}

NotificationService::Clock::time_point NotificationService::NextDue() const {
  std::lock_guard guard(lock_);
  // The maximum time stands for an empty schedule; Run tests for it.
  return reminders_.empty() ? Clock::time_point::max() : reminders_.front().fireAt;
}

void NotificationService::Run() {
  // Local to this function, so the connection is opened, used and closed on this thread. The click
  // is posted before the window is raised, so the event is already queued when the app comes
  // forward.
  Bus bus(options_, [this](const Reminder& reminder) {
    Post(EventKind::Launched, reminder);
    RaiseWindow();
  });
  // Longer waits are cut, so a clock offset that drifts (the virtual clock) is followed.
  constexpr int kLongestWaitMs = 60'000;
  while (!stop_) {
    for (Reminder& reminder : TakeDue()) {
      // With the app in front, it gets the event itself and no desktop notification is shown.
      if (focused_) Post(EventKind::Received, std::move(reminder));
      else bus.Show(reminder);
    }
    // Has to run before the poll: the calls made by Show may have read signals that already wait
    // in sd-bus's own queue, and those would not make the descriptor readable.
    bus.Process();

    Clock::time_point next = NextDue();
    int waitMs = kLongestWaitMs;
    if (next != Clock::time_point::max()) {
      // Rounded up, so the last fraction of a millisecond waits 1 ms instead of spinning with a
      // wait of 0. A time already past is clamped to 0, and one 90 seconds away to 60000, after
      // which the loop looks again.
      auto until = std::chrono::ceil<std::chrono::milliseconds>(next - Now()).count();
      waitMs = static_cast<int>(std::clamp<int64_t>(until, 0, kLongestWaitMs));
    }
    // The second entry stays at -1 until a bus is open, and the poll below then covers the first
    // one alone.
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {-1, 0, 0}};
    uint64_t busTimeoutUs = UINT64_MAX;
    if (bus.WaitFor(fds[1], busTimeoutUs) && busTimeoutUs != UINT64_MAX) {
      timespec monotonic{};
      clock_gettime(CLOCK_MONOTONIC, &monotonic);
      uint64_t nowUs = static_cast<uint64_t>(monotonic.tv_sec) * 1'000'000 + static_cast<uint64_t>(monotonic.tv_nsec) / 1000;
      // Turns the deadline into a wait, rounded up: 1500 microseconds left gives 2499 / 1000 = 2
      // ms. A deadline already past gives 0.
      uint64_t busWaitMs = busTimeoutUs > nowUs ? (busTimeoutUs - nowUs + 999) / 1000 : 0;
      waitMs = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(waitMs), busWaitMs));
    }
    // Bus traffic needs no test here; ending the poll is enough, as the next round calls Process.
    if (poll(fds, fds[1].fd >= 0 ? 2 : 1, waitMs) > 0 && (fds[0].revents & POLLIN)) {
      uint64_t count = 0;
      // Reading resets the counter. Without it the descriptor would stay readable and each poll
      // would return at once.
      [[maybe_unused]] ssize_t got = read(wakeFd_, &count, sizeof count);
    }
  }
}

}  // namespace eng
