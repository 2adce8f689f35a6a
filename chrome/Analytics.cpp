/*
 * Turns each call into one JSON line, built in a shared buffer under a lock, and sends it to the
 * log, to the backlog or nowhere, as the mode says. The mode begins at BeforeStart, where lines
 * queue; Start settles it to On or Off and writes out or discards the queue. A failed append turns
 * On into Off, and Stop goes back to BeforeStart.
 */
#include "chrome/Analytics.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

enum class Mode { BeforeStart, Off, On };

// Every field but mode is guarded by lock. The mode is atomic because Wanted and Recording read it
// without the lock.
struct AnalyticsState {
  std::atomic<Mode> mode{Mode::BeforeStart};
  std::mutex lock;
  std::string path;
  int fd = -1;
  uint64_t size = 0;
  std::vector<std::string> backlog;
  size_t dropped = 0;
  std::string line;  // reused, so a record allocates only while it grows
};

AnalyticsState& State() {
  static AnalyticsState state;
  return state;
}

void AppendJsonText(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    // Where char is signed, a byte above 0x7f would otherwise be negative and count as below 0x20.
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

// "2026-12-25T08:48:22.123Z": UTC with milliseconds, so lines sort and compare across zones.
void AppendTime(std::string& out) {
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  out.append(text, n);
  char fraction[8];
  // Adding 1000 keeps the leading zeros: 7 ms gives "1007", and skipping the first digit leaves
  // "007".
  auto [end, ec] = std::to_chars(fraction, fraction + sizeof fraction, 1000 + ms % 1000);
  out += '.';
  out.append(fraction + 1, end);
  out += 'Z';
}

// Leaves the JSON object open, so that the caller can add fields before Commit closes it. The kind
// goes in unescaped and must need no escaping.
void BeginRecord(std::string& line, std::string_view kind, std::string_view name) {
  line.clear();
  line += "{\"time\": \"";
  AppendTime(line);
  line += "\", \"kind\": \"";
  line += kind;
  line += "\", \"name\": ";
  AppendJsonText(line, name);
}

void AppendParameter(std::string& line, const Analytics::Parameter& parameter) {
  AppendJsonText(line, parameter.name);
  line += ": ";
  parameter.value.AppendJson(line);
}

bool OpenLog(AnalyticsState& s) {
  eng::fs::FileError error;
  s.fd = eng::fs::OpenForAppend(s.path, error);
  if (s.fd < 0) {
    eng::Log::Warning("Analytics: cannot open " + s.path + " (" + error.message + "); nothing is recorded");
    return false;
  }
  s.size = eng::fs::SizeOf(s.path).value_or(0);
  return true;
}

void CloseLog(AnalyticsState& s) {
  if (s.fd >= 0) eng::fs::Close(s.fd);
  s.fd = -1;
}

// Keeps one older file, as the app's own log does.
void RotateIfFull(AnalyticsState& s, size_t lineBytes) {
  // An empty log is never rotated, so a line longer than the whole limit is still written. With
  // 1,048,500 bytes in the log, a 76-byte line just fits and a 77-byte one rotates first.
  if (s.size == 0 || s.size + lineBytes <= Analytics::kMaxLogBytes) return;
  CloseLog(s);
  eng::fs::FileError error;
  if (!eng::fs::Rename(s.path, s.path + ".1", true, error))
    eng::Log::Warning("Analytics: cannot move " + s.path + " aside (" + error.message + ")");
  OpenLog(s);
}

void WriteLine(AnalyticsState& s, const std::string& line) {
  RotateIfFull(s, line.size());
  if (s.fd < 0) return;
  eng::fs::FileError error;
  if (!eng::fs::Append(s.fd, line, error)) {
    eng::Log::Warning("Analytics: cannot append to " + s.path + " (" + error.message + "); recording stops");
    CloseLog(s);
    // From here on Record returns before it takes the lock, until another Start opens the log
    // again.
    s.mode = Mode::Off;
    return;
  }
  s.size += line.size();
}

// The finished line goes to the log, or to the backlog before Start.
void Commit(AnalyticsState& s) {
  s.line += "}\n";
  // The mode is read again under the lock, as Start or Stop may have changed it since Record's
  // first check.
  if (s.mode == Mode::On) {
    WriteLine(s, s.line);
  } else if (s.mode == Mode::BeforeStart) {
    if (s.backlog.size() < Analytics::kMaxBacklog) s.backlog.push_back(s.line);
    else ++s.dropped;
  }
}

bool Wanted(const AnalyticsState& s) { return s.mode.load(std::memory_order_relaxed) != Mode::Off; }

// The fill callback runs with the lock held, and the mutex is not recursive, so it must not log
// anything through Analytics itself.
template <class Fill>
void Record(std::string_view kind, std::string_view name, Fill fill) {
  AnalyticsState& s = State();
  if (!Wanted(s)) return;
  std::lock_guard<std::mutex> guard(s.lock);
  BeginRecord(s.line, kind, name);
  fill(s.line);
  Commit(s);
}

bool& StartedOnce() {
  static bool started = false;
  return started;
}

}  // namespace

void Analytics::Value::AppendJson(std::string& out) const {
  char number[32];
  switch (kind_) {
    case Kind::Text: AppendJsonText(out, text_); return;
    case Kind::Flag: out += whole_ ? "true" : "false"; return;
    case Kind::Whole: {
      auto [end, ec] = std::to_chars(number, number + sizeof number, whole_);
      out.append(number, end);
      return;
    }
    case Kind::Real: {
      // JSON has no way to write NaN or infinity.
      if (!std::isfinite(real_)) {
        out += "null";
        return;
      }
      auto [end, ec] = std::to_chars(number, number + sizeof number, real_);
      out.append(number, end);
      return;
    }
  }
}

void Analytics::Start(const std::string& dataFolder, bool commandLineSwitch) {
  AnalyticsState& s = State();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    CloseLog(s);
    bool on = commandLineSwitch || eng::Settings::GetInt(kSettingKey, 0) == 1;
    s.path = dataFolder.empty() ? std::string() : dataFolder + "/" + kLogFileName;
    bool open = on && !s.path.empty() && OpenLog(s);
    s.mode = open ? Mode::On : Mode::Off;
    if (open) {
      eng::Log::Info("Analytics: recording to " + s.path);
      // The lock is still held, so the early records land ahead of new ones. If an append fails
      // midway, WriteLine closes the log and returns early for the lines that remain.
      for (const std::string& line : s.backlog) WriteLine(s, line);
      if (s.dropped > 0)
        eng::Log::Info("Analytics: " + std::to_string(s.dropped) + " early records were dropped");
    }
    s.backlog.clear();
    s.backlog.shrink_to_fit();
    s.dropped = 0;
  }
  // Raised after the lock is released, so a listener can log events without a deadlock, and raised
  // even when recording is off.
  if (!std::exchange(StartedOnce(), true)) OnRemoteConfigReady().Raise();
}

// Back in BeforeStart, new records queue again and the next Start raises the signal once more.
void Analytics::Stop() {
  AnalyticsState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  CloseLog(s);
  s.mode = Mode::BeforeStart;
  s.backlog.clear();
  s.dropped = 0;
  s.path.clear();
  StartedOnce() = false;
}

bool Analytics::Ready() { return StartedOnce(); }

bool Analytics::Recording() { return State().mode == Mode::On; }

void Analytics::LogEvent(std::string_view name) {
  Record("event", name, [](std::string&) {});
}

void Analytics::LogEvent(std::string_view name, const Parameter& first) {
  Record("event", name, [&](std::string& line) {
    line += ", \"parameters\": {";
    AppendParameter(line, first);
    line += '}';
  });
}

void Analytics::LogEvent(std::string_view name, const Parameter& first, const Parameter& second) {
  Record("event", name, [&](std::string& line) {
    line += ", \"parameters\": {";
    AppendParameter(line, first);
    line += ", ";
    AppendParameter(line, second);
    line += '}';
  });
}

void Analytics::LogScreenView(std::string_view screen) {
  Record("screen", screen, [](std::string&) {});
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
  Record("property", name, [&](std::string& line) {
    line += ", \"value\": ";
    AppendJsonText(line, value);
  });
}

eng::Event<>& Analytics::OnRemoteConfigReady() {
  static eng::Event<> ready;
  return ready;
}

void Analytics::WhenRemoteConfigReady(const std::function<void()>& action, const void* owner) {
  if (Ready()) action();
  else OnRemoteConfigReady().Add(action, owner);
}
