// Commands that the layers above the engine register for headless scripts, so a script can reach
// the app's operations without tapping through screens. Register before the script is parsed: the
// parser knows only the built-in commands and these, and checks each line against the signature.
// Built on Script.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/Script.h"

namespace eng {

class Engine;

// What a registered command's handler may use while the script runs.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual Engine& engine() = 0;
  // Runs frames on the virtual clock (fewer when the app quits meanwhile).
  virtual void RunFrames(int count) = 0;
};

// A command's result: exit code 0 to go on, otherwise the run ends with this code and reason.
struct ScriptOutcome {
  int exitCode = 0;
  std::string reason;

  static ScriptOutcome Ok() { return {}; }
  static ScriptOutcome Fail(int code, std::string why) { return {code, std::move(why)}; }
};

using ScriptHandler = std::function<ScriptOutcome(ScriptHost& host, const std::vector<ScriptValue>& args)>;

class ScriptCommands {
 public:
  struct Entry {
    ScriptSignature signature;
    ScriptHandler handler;
  };

  // Adds or replaces a command; false (and a log line) for the name of a built-in command or a name
  // a script line cannot spell. The runner runs one frame after the handler succeeds.
  static bool Register(const std::string& name, ScriptSignature signature, ScriptHandler handler);
  static void Unregister(const std::string& name);
  // Null when nothing is registered under the name.
  static const Entry* Find(const std::string& name);
};

}  // namespace eng
