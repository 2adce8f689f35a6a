/*
 * Drops lines below the set level, writes the rest to stderr and to an appended file that is
 * rotated by size, then passes the line to the listeners whatever its level. One process-wide
 * LogState holds the settings, the open file and the listeners, and its mutex guards them. The
 * helpers that take a LogState expect the caller to hold that mutex and do not lock it themselves.
 * Problems with the file go straight to stderr, since logging them would lock the mutex again.
 */
#include "platform/Log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "platform/FileSystem.h"

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;
  LogLevel level = LogLevel::Info;
  bool toStderr = true;
  std::string path;
  // Negative while no file is open; Write and AppendLine then skip the file.
  int file = -1;
  uint64_t fileBytes = 0;  // the file's size, for rotation
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
};

LogState& State() {
  // Built on first use, so code that logs during static initialisation finds it ready.
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}

// The log cannot report its own failures through itself; they go to stderr, one line each.
void ReportToStderr(const std::string& what, const fs::FileError& error) {
  std::fprintf(stderr, "warning: Log: %s (%s).\n", what.c_str(), error.message.c_str());
}

void OpenFile(LogState& s) {
  fs::FileError error;
  s.file = fs::OpenForAppend(s.path, error);
  if (s.file < 0) {
    ReportToStderr("cannot write the log file " + s.path + "; logging to stderr only", error);
    return;
  }
  // The file is appended to, so counting starts at what earlier runs left; an unknown size counts
  // as 0.
  s.fileBytes = fs::SizeOf(s.path).value_or(0);
}

void CloseFile(LogState& s) {
  fs::Close(s.file);
  s.file = -1;
}

// The full file becomes "<name>.1", replacing the older one, and a fresh file is started.
void Rotate(LogState& s) {
  CloseFile(s);
  fs::FileError error;
  if (!fs::Rename(s.path, s.path + ".1", true, error)) ReportToStderr("cannot rotate the log file " + s.path, error);
  OpenFile(s);
  s.fileBytes = 0;  // after a failed rotation, the next try waits for another full file
}

void AppendLine(LogState& s, const std::string& text) {
  // An empty file is not rotated, so a single oversized line is still written. With 1048500 bytes
  // in the file, a 76-byte line just fits and a 77-byte one rotates first.
  if (s.fileBytes > 0 && s.fileBytes + text.size() > kLogRotationBytes) Rotate(s);
  // Rotate leaves no file open when reopening fails.
  if (s.file < 0) return;
  fs::FileError error;
  if (!fs::Append(s.file, text, error)) {
    ReportToStderr("cannot write the log file " + s.path + "; logging to stderr only", error);
    // Closing here means later lines skip the file until SetFile is called, so the failure is
    // reported once.
    CloseFile(s);
    return;
  }
  s.fileBytes += text.size();
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::map<int, Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    if (level >= s.level) {
      if (s.toStderr) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
      if (s.file >= 0) AppendLine(s, Prefix(level) + std::string(line) + '\n');
    }
    // Copied so that listeners run without the mutex and may themselves log or remove a listener.
    // One removed meanwhile by another thread can still get this line.
    listeners = s.listeners;
  }
  for (auto& [id, fn] : listeners) fn(level, line);
}

void Log::SetLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().level = level;
}

LogLevel Log::Level() {
  std::lock_guard lock(State().mutex);
  return State().level;
}

// The match is exact and case-sensitive; on false, out keeps its old value.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
  if (text == "info") out = LogLevel::Info;
  else if (text == "warning") out = LogLevel::Warning;
  else if (text == "error") out = LogLevel::Error;
  else if (text == "none") out = LogLevel::None;
  else return false;
  return true;
}

void Log::SetFile(const std::string& path) {
  std::lock_guard lock(State().mutex);
  LogState& s = State();
  CloseFile(s);
  s.path = path;
  if (!path.empty()) OpenFile(s);
}

void Log::SetStderr(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().toStderr = enabled;
}

int Log::AddListener(Listener listener) {
  std::lock_guard lock(State().mutex);
  int id = State().nextId++;
  State().listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  std::lock_guard lock(State().mutex);
  State().listeners.erase(id);
}

}  // namespace eng
