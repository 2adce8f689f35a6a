// Headless scripts: one command a line, '#' starts a comment, arguments separated by blanks, texts
// in double quotes with \" and \\ escapes. A whole script is parsed and checked before any of it
// runs, so a typo on the last line fails before the first frame. Built on the standard library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"

namespace eng {

// What an argument must look like.
enum class ScriptArgKind {
  Count,       // a whole number from 0
  Number,      // a finite decimal number
  Seconds,     // a number from 0 to kMaxScriptSeconds
  Distance,    // pixels: a number from 0
  Channel,     // a colour channel: a whole number from 0 to 255
  KeyName,     // back, undo, enter, backspace, delete, escape, left, right, home, end, tab, redo,
               // zoom-in, zoom-out, zoom-reset, up, down, f1, f11, digit1 to digit9
  Word,        // a word, or any text in quotes
  Path,        // a relative file path that stays inside the output folder
  CountOrOff,  // a Count, or the word kScriptOff (its value then -1)
};

inline constexpr std::string_view kScriptOff = "off";

struct ScriptArgSpec {
  ScriptArgKind kind;
  std::string name;  // as shown in messages: "X", "FILE"
};

// A command's arguments; the last `optional` of them may be left out.
struct ScriptSignature {
  std::vector<ScriptArgSpec> args;
  size_t optional = 0;

  // "tap X Y", "expect-pixel X Y R G B [TOLERANCE]"
  std::string Usage(const std::string& command) const;
};

struct ScriptValue {
  std::string text;   // as written, quotes and escapes removed
  double number = 0;  // the value of numeric kinds; a Key's value for KeyName

  int Int() const { return static_cast<int>(number); }
  float Float() const { return static_cast<float>(number); }
  Key AsKey() const { return static_cast<Key>(Int()); }
};

struct ScriptCommand {
  int line = 0;
  std::string name;
  std::vector<ScriptValue> args;
};

struct Script {
  std::string name;  // the file name as given, used in messages
  std::vector<ScriptCommand> commands;
};

struct ScriptError {
  int line = 0;
  std::string reason;
};

// Counts and durations beyond these are refused: a typo should not run for days.
inline constexpr double kMaxScriptCount = 1'000'000;
inline constexpr double kMaxScriptSeconds = 3600;

class ScriptParser {
 public:
  // False with the first bad line's number and reason; `script.commands` is then incomplete.
  static bool Parse(std::string_view text, Script& script, ScriptError& error);

  // The signature of a built-in command or of one registered with ScriptCommands; null for an
  // unknown command.
  static const ScriptSignature* Signature(const std::string& command);
  // Whether the engine itself runs the command (frames, tap, tap-button, dump, expect, ...).
  static bool IsBuiltIn(const std::string& command);

  static bool ParseKeyName(std::string_view name, Key& key);
};

}  // namespace eng
