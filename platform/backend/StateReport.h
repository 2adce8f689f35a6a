// Named facts about the running app for headless checks: `dump` writes them all as one JSON object
// and `expect` compares one. Values are JSON texts. "frame", "time", "screenSize" and "buttons" (the
// controls a user can tap, as VisibleControls lists them) are built in and read the current engine;
// the layers above register the rest (screen, drawing mode, colour, ...).
// Built on the standard library, Engine.h and ui/VisibleControls.h.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class StateReport {
 public:
  // Returns the current value as JSON text: a number, "a string", true, [1, 2], ...
  using Reader = std::function<std::string()>;

  // Adds or replaces a key; false (and a log line) for a built-in key.
  static bool Register(const std::string& key, Reader reader);
  static void Unregister(const std::string& key);
  // The built-in keys, then the registered ones by name.
  static std::vector<std::string> Keys();
  // False for an unknown key.
  static bool Read(const std::string& key, std::string& json);
  // Every key as one JSON object, a key a line.
  static std::string Dump();

  // Numbers match within this distance.
  static constexpr double kNumberTolerance = 1e-3;
  // Whether a value matches the text of an `expect` line: a number numerically, a string by its
  // content, anything else by its JSON text.
  static bool Matches(std::string_view json, std::string_view expected);
  // The value as a message shows it: a string's content, anything else its JSON text.
  static std::string Display(std::string_view json);

  // JSON texts for readers. Text that is not valid UTF-8 (a file name from disk may be anything)
  // still gives valid JSON: each byte that does not start a well-formed sequence becomes U+FFFD.
  static std::string JsonString(std::string_view text);
  static std::string JsonNumber(double value);  // null when not finite
};

}  // namespace eng
