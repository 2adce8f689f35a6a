// Feeds arbitrary bytes to the headless script parser, with the app's commands registered. A script
// it accepts names only known commands, with as many arguments as their signatures allow, numbers in their ranges and
// paths that stay in the output folder; written back with every text quoted, it parses to the same commands.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/backend/Script.h"
#include "scenes/MainScene.h"
#include "scenes/UiTestScene.h"

namespace {

using eng::ScriptArgKind;

bool InRange(const eng::ScriptValue& value, ScriptArgKind kind) {
  double n = value.number;
  bool whole = std::floor(n) == n;
  switch (kind) {
    case ScriptArgKind::Count: return whole && n >= 0 && n <= eng::kMaxScriptCount;
    case ScriptArgKind::CountOrOff: return n == -1 || (whole && n >= 0 && n <= eng::kMaxScriptCount);
    case ScriptArgKind::Seconds: return n >= 0 && n <= eng::kMaxScriptSeconds;
    case ScriptArgKind::Number: return std::isfinite(n);
    case ScriptArgKind::Distance: return std::isfinite(n) && n >= 0;
    case ScriptArgKind::Channel: return whole && n >= 0 && n <= 255;
    case ScriptArgKind::Path:
      return !value.text.empty() && value.text[0] != '/' && value.text.find("..") == std::string::npos;
    default: return true;
  }
}

bool Numeric(ScriptArgKind kind) { return kind != ScriptArgKind::Word && kind != ScriptArgKind::Path; }

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// One command a line, texts quoted, numbers and key names as written.
std::string WrittenBack(const eng::Script& script) {
  std::string text;
  for (const eng::ScriptCommand& command : script.commands) {
    text += command.name;
    const eng::ScriptSignature* signature = eng::ScriptParser::Signature(command.name);
    for (size_t i = 0; i < command.args.size(); ++i)
      text += " " + (Numeric(signature->args[i].kind) ? command.args[i].text : Quoted(command.args[i].text));
    text += "\n";
  }
  return text;
}

bool SameCommands(const eng::Script& a, const eng::Script& b) {
  if (a.commands.size() != b.commands.size()) return false;
  for (size_t i = 0; i < a.commands.size(); ++i) {
    const eng::ScriptCommand &x = a.commands[i], &y = b.commands[i];
    if (x.name != y.name || x.args.size() != y.args.size()) return false;
    for (size_t j = 0; j < x.args.size(); ++j)
      if (x.args[j].text != y.args[j].text || x.args[j].number != y.args[j].number) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The app's own commands are known before a script is read, as in the app.
  static const bool registered = [] {
    MainScene::Register();
    RegisterUiTestScene();
    return true;
  }();
  (void)registered;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  eng::Script script;
  eng::ScriptError error;
  if (!eng::ScriptParser::Parse(text, script, error)) {
    if (error.line < 1 || error.reason.empty()) std::abort();
    return 0;
  }
  int line = 0;
  for (const eng::ScriptCommand& command : script.commands) {
    const eng::ScriptSignature* signature = eng::ScriptParser::Signature(command.name);
    if (!signature || command.line <= line) std::abort();
    line = command.line;
    size_t most = signature->args.size(), least = most - signature->optional;
    if (command.args.size() < least || command.args.size() > most) std::abort();
    for (size_t i = 0; i < command.args.size(); ++i)
      if (!InRange(command.args[i], signature->args[i].kind)) std::abort();
  }
  eng::Script again;
  if (!eng::ScriptParser::Parse(WrittenBack(script), again, error) || !SameCommands(script, again)) std::abort();
  return 0;
}
