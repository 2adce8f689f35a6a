// Usage analytics: named events with one or two parameters, screen views and user properties. On
// the desktop they are appended as JSON lines to "analytics.log" in the data folder, and only when
// the user asked for it (the setting "AnalyticsLog" = 1 or the command line's switch); nothing is
// sent anywhere, nothing switches it on remotely and no installed apps are probed. Records made
// before Start wait in a short backlog. Start is also the one source of the signal that the remote
// configuration service may be used.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Event.h"

class Analytics {
 public:
  static constexpr const char* kLogFileName = "analytics.log";
  static constexpr const char* kSettingKey = "AnalyticsLog";
  // A line that would take the log past this size first moves it to "analytics.log.1".
  static constexpr uint64_t kMaxLogBytes = uint64_t{1} << 20;
  // Records kept before Start; later ones are counted and dropped.
  static constexpr size_t kMaxBacklog = 256;

  // A parameter's value: a text, a whole number or a number.
  class Value {
   public:
    Value(std::string_view text) : text_(text), kind_(Kind::Text) {}
    Value(const char* text) : text_(text ? text : ""), kind_(Kind::Text) {}
    Value(const std::string& text) : text_(text), kind_(Kind::Text) {}
    Value(int number) : whole_(number), kind_(Kind::Whole) {}
    Value(int64_t number) : whole_(number), kind_(Kind::Whole) {}
    Value(double number) : real_(number), kind_(Kind::Real) {}
    Value(bool flag) : whole_(flag), kind_(Kind::Flag) {}
    void AppendJson(std::string& out) const;

   private:
    enum class Kind { Text, Whole, Real, Flag };
    std::string_view text_;
    int64_t whole_ = 0;
    double real_ = 0;
    Kind kind_;
  };
  struct Parameter {
    std::string_view name;
    Value value;
  };

  // Reads the setting, opens the log when recording is on, writes the backlog and raises
  // OnRemoteConfigReady. A second call only changes the folder or the switch.
  static void Start(const std::string& dataFolder, bool commandLineSwitch);
  // Closes the log and forgets everything (tests, and the end of a run).
  static void Stop();
  static bool Ready();
  static bool Recording();

  static void LogEvent(std::string_view name);
  static void LogEvent(std::string_view name, const Parameter& first);
  static void LogEvent(std::string_view name, const Parameter& first, const Parameter& second);
  static void LogScreenView(std::string_view screen);
  static void SetUserProperty(std::string_view name, std::string_view value);

  // Raised once by Start; a listener that comes later asks Ready() or uses WhenRemoteConfigReady.
  static eng::Event<>& OnRemoteConfigReady();
  // Runs `action` now when Start has run, else when it runs.
  static void WhenRemoteConfigReady(const std::function<void()>& action, const void* owner);
};
