/*
 * Turns script text into a list of checked commands and stops at the first bad line. Each line is
 * split by Tokenize, its first token is looked up through ScriptParser::Signature, and ConvertArg
 * checks the remaining tokens one by one against that signature. The helpers return false with a
 * message in `reason`, and Parse adds the line number. The lookup happens while parsing and tries
 * the built-in table before the registered commands, so a registered command has to exist before
 * Parse is called.
 */
#include "platform/backend/Script.h"

#include <charconv>
#include <cmath>
#include <map>

#include "platform/backend/ScriptCommands.h"

namespace eng {
namespace {

using K = ScriptArgKind;

// The engine's own commands; the layers above add theirs through ScriptCommands.
const std::map<std::string, ScriptSignature>& BuiltIns() {
  // The number after an argument list is `optional`, counted from the end: tap-button takes one or
  // two arguments, expect-pixel five or six. Every name here needs an action of the same name in
  // ScriptRunner::Execute. Without one the runner would look among the registered commands, and
  // Register refuses built-in names.
  static const std::map<std::string, ScriptSignature> table = {
      {"frames", {{{K::Count, "N"}}}},
      {"wait", {{{K::Seconds, "SECONDS"}}}},
      {"down", {{{K::Count, "ID"}, {K::Number, "X"}, {K::Number, "Y"}}}},
      {"move", {{{K::Count, "ID"}, {K::Number, "X"}, {K::Number, "Y"}}}},
      {"up", {{{K::Count, "ID"}}}},
      {"tap", {{{K::Number, "X"}, {K::Number, "Y"}}}},
      {"tap-button", {{{K::Word, "NAME"}, {K::Count, "N"}}, 1}},
      {"drag", {{{K::Number, "X1"}, {K::Number, "Y1"}, {K::Number, "X2"}, {K::Number, "Y2"}, {K::Seconds, "SECONDS"}}}},
      {"pinch",
       {{{K::Number, "X"}, {K::Number, "Y"}, {K::Distance, "D1"}, {K::Distance, "D2"}, {K::Seconds, "SECONDS"}}}},
      {"key", {{{K::KeyName, "NAME"}}}},
      {"type", {{{K::Word, "TEXT"}}}},
      {"pause", {}},
      {"resume", {}},
      {"quit", {}},
      {"fail-writes", {{{K::CountOrOff, "N"}}}},
      {"slow-writes", {{{K::CountOrOff, "MS"}}}},
      {"screenshot", {{{K::Path, "FILE"}}}},
      {"dump", {{{K::Path, "FILE"}}}},
      {"expect-pixel",
       {{{K::Count, "X"},
         {K::Count, "Y"},
         {K::Channel, "R"},
         {K::Channel, "G"},
         {K::Channel, "B"},
         {K::Channel, "TOLERANCE"}},
        1}},
      {"expect-log", {{{K::Word, "TEXT"}}}},
      {"expect", {{{K::Word, "STATE-KEY"}, {K::Word, "VALUE"}}}},
  };
  return table;
}

const std::map<std::string_view, Key>& KeyNames() {
  // ConvertArg's message for a bad key repeats these names by hand, so a change here has to be
  // made there too. The string_view keys point at literals, which outlive the map.
  static const std::map<std::string_view, Key> names = {
      {"back", Key::Back},
      {"undo", Key::Undo},
      {"enter", Key::Enter},
      {"backspace", Key::Backspace},
      {"delete", Key::Delete},
      {"escape", Key::Escape},
      {"left", Key::Left},
      {"right", Key::Right},
      {"home", Key::Home},
      {"end", Key::End},
      {"tab", Key::Tab},
      {"redo", Key::Redo},
      {"zoom-in", Key::ZoomIn},
      {"zoom-out", Key::ZoomOut},
      {"zoom-reset", Key::ZoomReset},
      {"up", Key::Up},
      {"down", Key::Down},
      {"f1", Key::Help},
      {"f11", Key::FullScreen},
      {"digit1", Key::Digit1},
      {"digit2", Key::Digit2},
      {"digit3", Key::Digit3},
      {"digit4", Key::Digit4},
      {"digit5", Key::Digit5},
      {"digit6", Key::Digit6},
      {"digit7", Key::Digit7},
      {"digit8", Key::Digit8},
      {"digit9", Key::Digit9},
  };
  return names;
}

struct Token {
  std::string text;
  // Quoting changes the meaning: a quoted first token is never a command, a quoted "5" is no
  // number and a quoted "off" is not kScriptOff.
  bool quoted = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads a quoted text starting at line[i] == '"'; i ends after the closing quote.
bool ReadQuoted(std::string_view line, size_t& i, std::string& out, std::string& reason) {
  // The first step skips the opening quote, on which i still stands.
  for (++i; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      ++i;
      return true;
    }
    if (c == '\\') {
      // A backslash at the end of the line has nothing to escape, so it is reported as an
      // unterminated quote.
      if (i + 1 >= line.size()) break;
      char next = line[++i];
      if (next != '"' && next != '\\') {
        reason = std::string("unknown escape '\\") + next + "' in a quoted text (only \\\" and \\\\)";
        return false;
      }
      out += next;
    } else {
      out += c;
    }
  }
  reason = "unterminated quote";
  return false;
}

bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& reason) {
  for (char c : line) {
    // The cast matters where char is signed: the bytes of non-ASCII UTF-8 text would be negative
    // there and pass for control characters. The check also covers comments and quoted texts,
    // since it runs before the line is split.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
      reason = "control character in the line";
      return false;
    }
  }
  size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    // A '#' ends the line even right after a word, so `tap 1 2#x` gives the arguments 1 and 2.
    // Inside quotes it is plain text, because ReadQuoted consumes it.
    if (i >= line.size() || line[i] == '#') return true;
    Token token;
    if (line[i] == '"') {
      token.quoted = true;
      if (!ReadQuoted(line, i, token.text, reason)) return false;
      // `"a"b` is refused rather than split into two arguments, while `"a"#note` is a text
      // followed by a comment.
      if (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
        reason = "text right after a closing quote";
        return false;
      }
    } else {
      while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
        if (line[i] == '"') {
          reason = "quote inside the word '" + token.text + "'";
          return false;
        }
        token.text += line[i++];
      }
    }
    tokens.push_back(std::move(token));
  }
}

bool ParseWhole(const std::string& text, long long& out) {
  // std::from_chars takes no leading '+', so it is skipped here. A lone "+" is left in place and
  // fails.
  const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  // Requiring ptr == end refuses trailing characters: "12px" reads 12 but stops at the 'p'. A
  // value too large for long long comes back as an error code.
  return ec == std::errc() && ptr == end;
}

bool ParseDecimal(const std::string& text, double& out) {
  const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out, std::chars_format::fixed | std::chars_format::scientific);
  // from_chars also reads "inf" and "nan", which isfinite turns away.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool IsSafeRelativePath(const std::string& path) {
  // ".." is refused anywhere in the path, so "a..b.png" fails as "../a.png" does. A trailing '/'
  // would leave no file name to write to.
  return !path.empty() && path[0] != '/' && path.find("..") == std::string::npos && path.back() != '/';
}

std::string Describe(const Token& token) { return "'" + token.text + "'"; }

// The cast keeps decimals out of the message: std::to_string on a double would print
// 1000000.000000.
std::string CountWords() { return "a whole number from 0 to " + std::to_string(static_cast<long>(kMaxScriptCount)); }

// Checks one argument against what its place expects; fills `value` or `reason`.
bool ConvertArg(const Token& token, const ScriptArgSpec& expected, ScriptValue& value, std::string& reason) {
  // The text is kept for every kind, numeric ones too. The runner recognises kScriptOff by it and
  // uses it in log lines.
  value.text = token.text;
  auto fail = [&](const std::string& what) {
    reason = Describe(token) + " is not " + what + " (" + expected.name + ")";
    return false;
  };
  // CountOrOff is left out because its message must also offer the word "off"; its own case does
  // the quote check.
  bool numeric = expected.kind == K::Count || expected.kind == K::Number || expected.kind == K::Seconds ||
                 expected.kind == K::Distance || expected.kind == K::Channel;
  if (numeric && token.quoted) return fail("a number");
  switch (expected.kind) {
    case K::CountOrOff: {
      long long whole = 0;
      if (!token.quoted && token.text == kScriptOff) {
        // No written count can give -1, since negative numbers are refused below.
        value.number = -1;
        return true;
      }
      if (token.quoted || !ParseWhole(token.text, whole) || whole < 0 || static_cast<double>(whole) > kMaxScriptCount)
        return fail(CountWords() + " or " + std::string(kScriptOff));
      value.number = static_cast<double>(whole);
      return true;
    }
    case K::Count:
    case K::Channel: {
      long long whole = 0;
      // The TOLERANCE of expect-pixel is a Channel as well, so it shares the limit of 255.
      double limit = expected.kind == K::Count ? kMaxScriptCount : 255;
      std::string what = expected.kind == K::Count ? CountWords() : "a colour channel from 0 to 255";
      if (!ParseWhole(token.text, whole) || whole < 0 || static_cast<double>(whole) > limit) return fail(what);
      value.number = static_cast<double>(whole);
      return true;
    }
    case K::Number:
      if (!ParseDecimal(token.text, value.number)) return fail("a number");
      return true;
    case K::Seconds:
      if (!ParseDecimal(token.text, value.number) || value.number < 0 || value.number > kMaxScriptSeconds)
        return fail("a number of seconds from 0 to " + std::to_string(static_cast<int>(kMaxScriptSeconds)));
      return true;
    case K::Distance:
      if (!ParseDecimal(token.text, value.number) || value.number < 0) return fail("a distance from 0");
      return true;
    case K::KeyName: {
      Key key;
      if (!ScriptParser::ParseKeyName(token.text, key))
        return fail("a key (back, undo, enter, backspace, delete, escape, left, right, home, end, tab, redo, zoom-in, zoom-out, zoom-reset, up, down, f1, f11, digit1 to digit9)");
      // Stored as a number so that ScriptValue::AsKey can turn it back into the Key.
      value.number = static_cast<int>(key);
      return true;
    }
    case K::Word: return true;
    case K::Path:
      if (!IsSafeRelativePath(token.text)) return fail("a relative file path without \"..\"");
      return true;
  }
  return false;
}

bool ParseLine(std::string_view line, std::vector<ScriptCommand>& out, int number, std::string& reason) {
  std::vector<Token> tokens;
  if (!Tokenize(line, tokens, reason)) return false;
  // Blank lines and lines with only a comment succeed without adding a command; Parse still counts
  // them.
  if (tokens.empty()) return true;
  const Token& head = tokens[0];
  const ScriptSignature* signature = head.quoted ? nullptr : ScriptParser::Signature(head.text);
  if (!signature) {
    reason = "unknown command " + Describe(head);
    return false;
  }
  size_t given = tokens.size() - 1;
  size_t most = signature->args.size();
  // For expect-pixel this is 6 - 1 = 5. The subtraction is unsigned, so `optional` must not exceed
  // the number of arguments.
  size_t least = most - signature->optional;
  if (given < least || given > most) {
    std::string count = least == most ? std::to_string(most) : std::to_string(least) + " to " + std::to_string(most);
    reason = Describe(head) + " takes " + count + (most == 1 ? " argument" : " arguments") + " (" +
             signature->Usage(head.text) + "), found " + std::to_string(given);
    return false;
  }
  ScriptCommand command{number, head.text, {}};
  // Only the arguments given get a place, so a handler sees from args.size() whether an optional
  // one was written.
  command.args.resize(given);
  for (size_t i = 0; i < given; ++i)
    if (!ConvertArg(tokens[i + 1], signature->args[i], command.args[i], reason)) return false;
  // Reached only when every argument has passed, so a half-converted command never enters the
  // list.
  out.push_back(std::move(command));
  return true;
}

}  // namespace

std::string ScriptSignature::Usage(const std::string& command) const {
  std::string usage = command;
  for (size_t i = 0; i < args.size(); ++i) {
    // With six arguments and one optional, only index 5 gets brackets.
    bool isOptional = i >= args.size() - optional;
    usage += isOptional ? " [" + args[i].name + "]" : " " + args[i].name;
  }
  return usage;
}

// Appends to script.commands without clearing it and leaves script.name to the caller, so pass a
// Script with no commands in it.
bool ScriptParser::Parse(std::string_view text, Script& script, ScriptError& error) {
  // A UTF-8 byte order mark would otherwise become part of the first word and make its command
  // unknown.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int number = 0;
  while (!text.empty()) {
    ++number;
    size_t end = text.find('\n');
    // Without a newline `end` is npos and substr takes the rest, so a last line that lacks one is
    // still parsed.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Lines ending in CR LF keep the '\r' after the split, and Tokenize would refuse it as a
    // control character.
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::string reason;
    if (!ParseLine(line, script.commands, number, reason)) {
      error = {number, reason};
      return false;
    }
  }
  return true;
}

const ScriptSignature* ScriptParser::Signature(const std::string& command) {
  auto it = BuiltIns().find(command);
  // A pointer into the built-in table stays valid for good; one to a registered entry lasts only
  // until that command is unregistered.
  if (it != BuiltIns().end()) return &it->second;
  const ScriptCommands::Entry* entry = ScriptCommands::Find(command);
  return entry ? &entry->signature : nullptr;
}

bool ScriptParser::IsBuiltIn(const std::string& command) { return BuiltIns().contains(command); }

bool ScriptParser::ParseKeyName(std::string_view name, Key& key) {
  auto it = KeyNames().find(name);
  if (it == KeyNames().end()) return false;
  key = it->second;
  return true;
}

}  // namespace eng
