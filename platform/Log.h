// Logging: info, warning and error lines to stderr and to a log file in the data folder. The file
// is a regular file opened without following a link or waiting on a pipe (anything else is refused
// with one line on stderr), and it is rotated to "<name>.1" when full, keeping one older file.
// Listeners see every line (the headless runner uses one for `expect-log`). Built on FileSystem.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, None = 3 };

// A line that would take the log file past this size first moves it aside.
inline constexpr uint64_t kLogRotationBytes = uint64_t{1} << 20;

class Log {
 public:
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // Lines below the level are dropped from stderr and the file; listeners still see them.
  static void SetLevel(LogLevel level);
  static LogLevel Level();
  static bool ParseLevel(std::string_view text, LogLevel& out);

  // Appends to this file from now on; an empty path closes it. A file that cannot be used is
  // reported on stderr and lines then go to stderr only.
  static void SetFile(const std::string& path);
  static void SetStderr(bool enabled);

  using Listener = std::function<void(LogLevel, std::string_view)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

}  // namespace eng
