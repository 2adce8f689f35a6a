// Due reminders on a private session bus (a dbus-daemon of the test's own) with a fake
// notification server written here: shown while the window is away, handed to the app while it
// has focus, escaped for servers that read markup, clicks raise the window, and a missing bus or
// server is told once.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/Notifications.h"

namespace {

using namespace std::chrono_literals;
using eng::NotificationService;
using eng::Reminder;

// A dbus-daemon listening in the test's folder, ended with the test.
class PrivateBus {
 public:
  // Writes a configuration that lets any client own any name and send to any other, then starts
  // the daemon. With --fork the command returns while the daemon lives on, so pclose does not wait
  // for it and the process id has to be read from its output. The address is printed first, the id
  // second. If the daemon does not start, `address` stays empty, which SetUp checks.
  explicit PrivateBus(const std::string& folder) {
    const std::string config = folder + "/bus.conf";
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:path="
                          << folder
                          << "/bus</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow own=\"*\"/></policy></busconfig>\n";
    const std::string command = "dbus-daemon --config-file=" + config + " --print-address=1 --print-pid=1 --fork";
    if (FILE* out = popen(command.c_str(), "r")) {
      char line[512];
      if (fgets(line, sizeof line, out)) address = std::string(line, strcspn(line, "\n"));
      if (fgets(line, sizeof line, out)) pid = std::atoi(line);
      pclose(out);
    }
  }
  ~PrivateBus() {
    // The id stays 0 if nothing was started, and kill with 0 would signal the test's own process
    // group.
    if (pid > 0) kill(pid, SIGTERM);
  }
  std::string address;
  pid_t pid = 0;
};

// The arguments of one Notify call, copied out of the message so that they outlive it.
struct Shown {
  std::string appName, icon, title, body, sound;
  std::vector<std::string> actions;
};

// Serves org.freedesktop.Notifications on its own connection and thread.
class FakeNotificationServer {
 public:
  // The object is added before the name is requested, so whoever finds the name also finds
  // something answering there. Any failing step leaves `ready` false and starts no thread, so
  // tests must check `ready` before they go on.
  FakeNotificationServer(const std::string& address, std::vector<std::string> capabilities)
      : capabilities_(std::move(capabilities)) {
    if (sd_bus_new(&bus_) < 0 || sd_bus_set_address(bus_, address.c_str()) < 0 || sd_bus_set_bus_client(bus_, 1) < 0 ||
        sd_bus_start(bus_) < 0 ||
        sd_bus_add_object(bus_, nullptr, "/org/freedesktop/Notifications", &FakeNotificationServer::OnCall, this) < 0 ||
        sd_bus_request_name(bus_, "org.freedesktop.Notifications", 0) < 0)
      return;
    ready = true;
    thread_ = std::thread([this] {
      while (!stop_) {
        // A bus connection may not be used by two threads at once, so this lock covers both
        // processing and waiting. The wait ends after 20 ms at the latest, which lets Click have a
        // turn and lets the loop notice `stop_`.
        std::lock_guard guard(busLock_);
        while (sd_bus_process(bus_, nullptr) > 0) {
        }
        sd_bus_wait(bus_, 20'000);
      }
    });
  }
  ~FakeNotificationServer() {
    // The thread has to be finished before the connection it uses is closed. It was never started
    // if the constructor gave up early, hence the check.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    sd_bus_flush_close_unref(bus_);
  }

  // Returns a copy, so the test can look through it while the server thread adds more.
  std::vector<Shown> shown() {
    std::lock_guard guard(lock_);
    return shown_;
  }
  // Polls for up to 5 seconds, 500 times 10 ms, and returns as soon as enough have arrived.
  bool WaitForShown(size_t count) {
    for (int i = 0; i < 500; ++i) {
      if (shown().size() >= count) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  // The user clicks the reminder the server showed as `id` (1 for the first).
  void Click(uint32_t id) {
    // Sends from the test's thread on the connection the server thread uses, so it needs the same
    // lock. The flush pushes the signal out without waiting for the loop.
    std::lock_guard guard(busLock_);
    sd_bus_emit_signal(bus_, "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked", "us",
                       id, "default");
    sd_bus_flush(bus_);
  }

  bool ready = false;

 private:
  // Runs on the server thread with `busLock_` held. Returning 1 marks the call as answered; 0
  // leaves it to sd-bus, which replies with an error to calls nobody handles.
  static int OnCall(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* server = static_cast<FakeNotificationServer*>(self);
    if (sd_bus_message_is_method_call(message, "org.freedesktop.Notifications", "GetCapabilities")) {
      sd_bus_message* reply = nullptr;
      sd_bus_message_new_method_return(message, &reply);
      std::vector<const char*> list;
      for (const std::string& c : server->capabilities_) list.push_back(c.c_str());
      // The string array must end in null. Its pointers lead into `capabilities_`, which does not
      // change while the reply is built.
      list.push_back(nullptr);
      sd_bus_message_append_strv(reply, const_cast<char**>(list.data()));
      sd_bus_send(nullptr, reply, nullptr);
      sd_bus_message_unref(reply);
      return 1;
    }
    if (sd_bus_message_is_method_call(message, "org.freedesktop.Notifications", "Notify"))
      return server->Notify(message);
    return 0;
  }

  // Reads the arguments in the order the Notify signature fixes: five plain values, the actions,
  // then the hints. The timeout at the end is left unread. `replaces` is ignored, so every call
  // counts as a new notification.
  int Notify(sd_bus_message* message) {
    Shown shown;
    const char *app = nullptr, *icon = nullptr, *title = nullptr, *body = nullptr;
    uint32_t replaces = 0;
    char** actions = nullptr;
    sd_bus_message_read(message, "susss", &app, &replaces, &icon, &title, &body);
    shown = {app, icon, title, body, "", {}};
    sd_bus_message_read_strv(message, &actions);
    // sd_bus_message_read_strv allocates the array and each string in it, so both are freed here.
    // The strings read above belong to the message and must not be.
    for (char** a = actions; a && *a; ++a) {
      shown.actions.emplace_back(*a);
      free(*a);
    }
    free(actions);
    sd_bus_message_enter_container(message, 'a', "{sv}");
    // Entering an entry gives 0 at the end of the array, which ends the loop.
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
      const char* key = nullptr;
      sd_bus_message_read(message, "s", &key);
      const char* value = nullptr;
      // A value that is not the sound file still has to be skipped, because an entry can only be
      // left once it has been read to its end.
      if (std::strcmp(key, "sound-file") == 0 && sd_bus_message_read(message, "v", "s", &value) >= 0) shown.sound = value;
      else sd_bus_message_skip(message, "v");
      sd_bus_message_exit_container(message);
    }
    sd_bus_message_exit_container(message);
    // Taken after the parsing, just for the list. The new size is the id sent back, so the first
    // notification is 1, the number Click expects.
    std::lock_guard guard(lock_);
    shown_.push_back(shown);
    return sd_bus_reply_method_return(message, "u", static_cast<uint32_t>(shown_.size()));
  }

  sd_bus* bus_ = nullptr;
  std::vector<std::string> capabilities_;
  std::atomic<bool> stop_{false};
  // Guards `bus_`. Notify takes `lock_` while this one is held, so code needing both must take
  // them in that order.
  std::mutex busLock_;
  // Guards `shown_` alone, so reading the list does not have to wait for the bus loop to let go.
  std::mutex lock_;
  std::vector<Shown> shown_;
  std::thread thread_;
};

class NotificationBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/notification-bus-XXXXXX";
    folder = mkdtemp(name);
    bus = std::make_unique<PrivateBus>(folder);
    ASSERT_FALSE(bus->address.empty()) << "dbus-daemon did not start";
    listener = eng::Log::AddListener([this](eng::LogLevel level, std::string_view line) {
      // Lines can be logged by another thread while the test is counting them.
      std::lock_guard guard(linesLock);
      if (level == eng::LogLevel::Warning) warnings.emplace_back(line);
    });
  }
  void TearDown() override {
    eng::Log::RemoveListener(listener);
    // The raiser is static and may hold a reference to a counter local to the test that set it, so
    // it must not be carried into the next test.
    NotificationService::SetWindowRaiser({});
    bus.reset();
    // The daemon removes its socket as it ends, maybe while the folder is being removed.
    std::error_code ignored;
    // Tries for up to half a second. The error code overload keeps a file that vanishes midway
    // from throwing.
    for (int i = 0; i < 50 && std::filesystem::exists(folder); ++i) {
      std::filesystem::remove_all(folder, ignored);
      if (std::filesystem::exists(folder)) std::this_thread::sleep_for(10ms);
    }
  }

  // An empty address means the test's private bus. Focus is set before Start, so the service never
  // runs with the wrong focus. The resource paths are only compared as strings; no files are put
  // there.
  std::unique_ptr<NotificationService> Service(bool focused, std::string address = {}) {
    NotificationService::Options options;
    options.schedulePath = folder + "/notifications.json";
    options.busAddress = address.empty() ? bus->address : address;
    options.locate = [this](const std::string& name) { return folder + "/res/" + name; };
    auto service = std::make_unique<NotificationService>(std::move(options));
    service->SetFocused(focused);
    service->Start();
    return service;
  }

  // Uses the service's own clock, rounded down to a whole second: at 12:00:00.7 the time becomes
  // 12:00:00, already past, so a reminder with no delay is due at once.
  static Reminder Due(NotificationService& service, std::string body, std::chrono::seconds after = 0s) {
    return {"r", std::chrono::floor<std::chrono::seconds>(service.Now()) + after, "Colour time", std::move(body),
            "notification_icon.png", "pencilsNotification.wav", {{"notificationAtDay", "DAY1"}}};
  }

  // Gives up after 5 seconds and returns what there is, so callers have to check the size before
  // they index.
  static std::vector<NotificationService::Event> WaitForEvents(NotificationService& service) {
    for (int i = 0; i < 500 && !service.HasEvents(); ++i) std::this_thread::sleep_for(10ms);
    return service.TakeEvents();
  }

  size_t WarningsWith(const std::string& text) {
    std::lock_guard guard(linesLock);
    size_t count = 0;
    for (const std::string& line : warnings) count += line.find(text) != std::string::npos;
    return count;
  }

  std::string folder;
  std::unique_ptr<PrivateBus> bus;
  int listener = 0;
  std::mutex linesLock;
  std::vector<std::string> warnings;
};

TEST_F(NotificationBusTest, AReminderDueWhileTheWindowIsAwayIsShownEscapedWhereTheServerReadsMarkup) {
  struct Case {
    std::vector<std::string> capabilities;
    const char* body;
  };
  // Only a server that announces "body-markup" gets the escaped text. For the other one, escaping
  // would show "&lt;" to the user.
  for (const Case& c : {Case{{"body", "body-markup", "actions"}, "Fill &lt;b&gt;all&lt;/b&gt; &amp; relax"},
                        Case{{"body"}, "Fill <b>all</b> & relax"}}) {
    // Lives for one round only, so the name on the bus is free again for the next server. The
    // service is declared later and is therefore gone before its server.
    FakeNotificationServer server(bus->address, c.capabilities);
    ASSERT_TRUE(server.ready);
    auto service = Service(false);
    service->Replace({Due(*service, "Fill <b>all</b> & relax")});

    ASSERT_TRUE(server.WaitForShown(1));
    std::vector<Shown> shown = server.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].body, c.body);
    EXPECT_EQ(shown[0].title, "Colour time");
    EXPECT_EQ(shown[0].icon, folder + "/res/notification_icon.png");
    EXPECT_EQ(shown[0].sound, folder + "/res/pencilsNotification.wav");
    // The default action is sent even to the second server, which does not announce "actions".
    EXPECT_EQ(shown[0].actions.at(0), "default");
    // Once shown, a reminder leaves the schedule; without a click there is nothing to tell the
    // app.
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_FALSE(service->HasEvents());
  }
}

TEST_F(NotificationBusTest, AReminderDueWhileTheWindowHasFocusGoesToTheAppInstead) {
  FakeNotificationServer server(bus->address, {"body"});
  ASSERT_TRUE(server.ready);
  auto service = Service(true);
  service->Replace({Due(*service, "inside")});

  std::vector<NotificationService::Event> events = WaitForEvents(*service);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, NotificationService::EventKind::Received);
  EXPECT_EQ(events[0].reminder.body, "inside");
  // Nothing signals that a notification was not sent, so a wrongly sent one gets 100 ms to arrive.
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(server.shown().empty());
}

TEST_F(NotificationBusTest, OnlyDueRemindersAreShownAndTheRestStayScheduled) {
  FakeNotificationServer server(bus->address, {"body"});
  ASSERT_TRUE(server.ready);
  auto service = Service(false);
  // The one due later comes first in the list, so taking just the front entry would fail.
  service->Replace({Due(*service, "later", 3600s), Due(*service, "now")});

  ASSERT_TRUE(server.WaitForShown(1));
  std::this_thread::sleep_for(100ms);
  ASSERT_EQ(server.shown().size(), 1u);
  EXPECT_EQ(server.shown()[0].body, "now");
  ASSERT_EQ(service->Scheduled().size(), 1u);
  EXPECT_EQ(service->Scheduled()[0].body, "later");
}

TEST_F(NotificationBusTest, ClickingAShownReminderRaisesTheWindowAndTellsTheApp) {
  FakeNotificationServer server(bus->address, {"body", "actions"});
  ASSERT_TRUE(server.ready);
  // Atomic because the raiser may run on another thread, and declared before the service so that
  // it outlives it.
  std::atomic<int> raised{0};
  NotificationService::SetWindowRaiser([&raised] { ++raised; });
  auto service = Service(false);
  service->Replace({Due(*service, "click me")});
  ASSERT_TRUE(server.WaitForShown(1));

  // Ids count from 1, so this is the reminder just shown.
  server.Click(1);
  std::vector<NotificationService::Event> events = WaitForEvents(*service);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, NotificationService::EventKind::Launched);
  EXPECT_EQ(events[0].reminder.body, "click me");
  // Read as soon as the event is there, so the window has to be raised before the event is handed
  // out.
  EXPECT_EQ(raised.load(), 1);
}

TEST_F(NotificationBusTest, AMissingServerOrBusIsToldOnceAndTheScheduleIsKept) {
  // The first round uses the private bus, where this test starts no notification server. The
  // second names a socket that does not exist, so the connection itself fails.
  for (std::string address : {std::string(), "unix:path=" + folder + "/no-such-bus"}) {
    {
      std::lock_guard guard(linesLock);
      // Cleared so that the count below belongs to this round alone.
      warnings.clear();
    }
    auto service = Service(false, address);
    service->Replace({Due(*service, "first"), Due(*service, "second"), Due(*service, "to come", 3600s)});
    for (int i = 0; i < 500 && WarningsWith("the schedule is kept") == 0; ++i) std::this_thread::sleep_for(10ms);
    // Two reminders are due, so a second warning gets time to turn up before the count is taken.
    std::this_thread::sleep_for(100ms);

    EXPECT_EQ(WarningsWith("the schedule is kept"), 1u) << address;
    // The due reminders leave the schedule although nobody could show them; what is kept is the
    // one still to come.
    ASSERT_EQ(service->Scheduled().size(), 1u);
    EXPECT_EQ(service->Scheduled()[0].body, "to come");
  }
}

}  // namespace
