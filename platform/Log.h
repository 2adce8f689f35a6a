// Logging: info, warning and error lines to stderr and to a log file in the data folder.
// Listeners see every line (the headless runner uses one for `expect-log`).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, None = 3 };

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

  // Appends to this file from now on; an empty path closes it.
  static void SetFile(const std::string& path);
  static void SetStderr(bool enabled);

  using Listener = std::function<void(LogLevel, std::string_view)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

}  // namespace eng
