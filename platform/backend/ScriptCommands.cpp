/*
 * Keeps the registered commands in one map for the whole process, where the parser finds their
 * signatures and the runner their handlers.
 */
#include "platform/backend/ScriptCommands.h"

#include <map>

#include "platform/Log.h"

namespace eng {
namespace {

std::map<std::string, ScriptCommands::Entry>& Registry() {
  static std::map<std::string, ScriptCommands::Entry> registry;
  return registry;
}

}  // namespace

bool ScriptCommands::Register(const std::string& name, ScriptSignature signature, ScriptHandler handler) {
  // Tokenize splits or refuses a word holding one of these characters, so no line could call the
  // command.
  if (name.empty() || name.find_first_of(" \t#\"") != std::string::npos) {
    Log::Warning("ScriptCommands: '" + name + "' cannot be written as a script command.");
    return false;
  }
  if (ScriptParser::IsBuiltIn(name)) {
    Log::Warning("ScriptCommands: '" + name + "' is a built-in command and cannot be registered.");
    return false;
  }
  Registry()[name] = {std::move(signature), std::move(handler)};
  return true;
}

void ScriptCommands::Unregister(const std::string& name) { Registry().erase(name); }

// The pointer is valid until the name is unregistered.
const ScriptCommands::Entry* ScriptCommands::Find(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

}  // namespace eng
