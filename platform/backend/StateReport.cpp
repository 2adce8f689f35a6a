/*
 * Answers state queries as JSON text, joining a fixed table of readers with a map that other code
 * fills through Register. A key is looked up in the table first and then in the map, and its
 * reader runs afresh on every Read, so no value is cached here. Dump walks the copy of the key
 * list that Keys makes and pastes the readers' texts into one object, while Matches and Display
 * turn such text back into plain form for comparing. Table and map are function-local statics,
 * built on first use.
 */
#include "platform/backend/StateReport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/VisibleControls.h"

namespace eng {
namespace {

std::string RectJson(const Rect& r) {
  auto number = [](float v) { return StateReport::JsonNumber(std::round(v * 100) / 100); };
  return "[" + number(r.x) + ", " + number(r.y) + ", " + number(r.width) + ", " + number(r.height) + "]";
}

std::string ButtonsJson() {
  std::string out = "[";
  for (const VisibleControl& c : VisibleControls()) {
    // A size above 1 means an entry already follows the opening bracket, so the first control gets
    // no comma.
    out += out.size() > 1 ? ", " : "";
    out += "{\"name\": " + StateReport::JsonString(c.name) + ", \"kind\": " + StateReport::JsonString(c.kind) +
           ", \"rect\": " + RectJson(c.rect) + "}";
  }
  return out + "]";
}

struct BuiltInKey {
  const char* key;
  StateReport::Reader reader;
};

const std::vector<BuiltInKey>& BuiltInKeys() {
  static const std::vector<BuiltInKey> keys = {
      {"frame",
       [] {
         // The engine is looked up at read time, so a read made while there is none gives JSON
         // null instead of following a null pointer.
         Engine* engine = Engine::Current();
         return engine ? std::to_string(engine->frameCount()) : std::string("null");
       }},
      {"time",
       [] {
         Engine* engine = Engine::Current();
         return engine ? StateReport::JsonNumber(engine->time()) : std::string("null");
       }},
      {"screenSize",
       [] {
         Engine* engine = Engine::Current();
         if (!engine) return std::string("null");
         const ScreenFacts& s = engine->screen();
         // Gives a quoted string such as "1920x1080"; Display strips the quotes again, so an
         // expected text is written without them.
         return StateReport::JsonString(std::to_string(s.width) + "x" + std::to_string(s.height));
       }},
      {"buttons", [] { return Engine::Current() ? ButtonsJson() : std::string("null"); }},
  };
  return keys;
}

// The pointer refers into the constant static table and therefore stays valid; nullptr means the
// key is not built in.
const BuiltInKey* FindBuiltIn(std::string_view key) {
  for (const BuiltInKey& b : BuiltInKeys())
    if (key == b.key) return &b;
  return nullptr;
}

// Being a std::map it iterates in key order, which is what makes Keys and Dump list registered
// keys by name.
std::map<std::string, StateReport::Reader>& Registry() {
  static std::map<std::string, StateReport::Reader> registry;
  return registry;
}

// Strips spaces, tabs and newlines but not carriage returns. The result is a view into the
// caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

bool ParseNumber(std::string_view text, double& out) {
  // from_chars rejects a leading plus, so it is dropped first; a lone "+" is left in place and
  // fails to parse.
  if (text.size() > 1 && text[0] == '+') text.remove_prefix(1);
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out,
                                   std::chars_format::fixed | std::chars_format::scientific);
  // The whole text must be used up, so "12px" is no number, and the finite test turns away "inf"
  // and "nan", which from_chars accepts. `out` may have been written even when this returns false.
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// Writes the lead byte with the top bits, then six bits per following byte: U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The length of the well-formed UTF-8 sequence starting at text[at], or 0 when there is none:
// overlong forms, surrogates, code points above U+10FFFF and cut-off sequences are not.
size_t Utf8SequenceLength(std::string_view text, size_t at) {
  // Positions past the end read as 0, which lies outside every continuation range, so a cut-off
  // sequence fails without a length check of its own.
  auto byte = [&](size_t k) { return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u; };
  auto continuation = [&](size_t k, unsigned low = 0x80, unsigned high = 0xBF) {
    return byte(k) >= low && byte(k) <= high;
  };
  unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // The second byte carries the limits: after E0 it starts at A0 to shut out overlong forms, and
    // after ED it stops at 9F to shut out surrogates.
    unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    return continuation(1, low, high) && continuation(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
  }
  return 0;
}

// One ASCII character as it stands in a JSON string.
void AppendAscii(std::string& out, char c) {
  static const char* hex = "0123456789abcdef";
  auto u = static_cast<unsigned char>(c);
  if (c == '"' || c == '\\') {
    out += '\\';
    out += c;
  } else if (c == '\n') {
    out += "\\n";
  } else if (c == '\t') {
    out += "\\t";
  } else if (u < 0x20) {
    out += "\\u00";
    out += hex[u >> 4];
    out += hex[u & 15];
  } else {
    out += c;
  }
}

bool ReadHex4(std::string_view text, size_t at, uint32_t& out) {
  if (at + 4 > text.size()) return false;
  auto [ptr, ec] = std::from_chars(text.data() + at, text.data() + at + 4, out, 16);
  // from_chars stops quietly at the first non-hex character, so the end pointer proves that all
  // four digits were read.
  return ec == std::errc() && ptr == text.data() + at + 4;
}

// The content of a JSON string literal; false when `json` is not exactly one.
bool DecodeString(std::string_view json, std::string& out) {
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (json.size() < 2 || json.front() != '"' || json.back() != '"') return false;
  for (size_t i = 1; i + 1 < json.size(); ++i) {
    char c = json[i];
    // A bare quote inside means the text holds more than one literal, as in "a", "b".
    if (c == '"') return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    // Steps onto the escaped character; if that is the final quote, the backslash has escaped the
    // terminator and the literal never closes.
    if (++i + 1 >= json.size()) return false;
    switch (json[i]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        uint32_t cp = 0;
        if (!ReadHex4(json, i + 1, cp)) return false;
        // Stops on the last hex digit, because the loop's own increment moves past it.
        i += 4;
        uint32_t low = 0;
        if (cp >= 0xD800 && cp < 0xDC00 && i + 6 < json.size() && json[i + 1] == '\\' && json[i + 2] == 'u' &&
            ReadHex4(json, i + 3, low) && low >= 0xDC00 && low < 0xE000) {
          // Joins a surrogate pair into one code point: d83d and de00 give 0x10000 + 0xF400 +
          // 0x200 = 0x1F600.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          i += 6;
        }
        AppendUtf8(out, cp);
        break;
      }
      default: return false;
    }
  }
  return true;
}

}  // namespace

bool StateReport::Register(const std::string& key, Reader reader) {
  // Read tries built-in keys first, so a registered reader of the same name would never run and
  // Keys would list the name twice.
  if (FindBuiltIn(key)) {
    Log::Warning("StateReport: '" + key + "' is a built-in state key and cannot be registered.");
    return false;
  }
  Registry()[key] = std::move(reader);
  return true;
}

void StateReport::Unregister(const std::string& key) { Registry().erase(key); }

std::vector<std::string> StateReport::Keys() {
  std::vector<std::string> keys;
  for (const BuiltInKey& b : BuiltInKeys()) keys.emplace_back(b.key);
  for (auto& [key, reader] : Registry()) keys.push_back(key);
  return keys;
}

bool StateReport::Read(const std::string& key, std::string& json) {
  if (const BuiltInKey* b = FindBuiltIn(key)) {
    json = b->reader();
    return true;
  }
  auto it = Registry().find(key);
  if (it == Registry().end()) return false;
  // The reader must hold a callable, since calling an empty std::function throws
  // std::bad_function_call.
  json = it->second();
  return true;
}

std::string StateReport::Dump() {
  std::string out = "{";
  bool first = true;
  for (const std::string& key : Keys()) {
    std::string json;
    // The result can be ignored: if an earlier reader unregistered this key, `json` stays empty
    // and is written as null below, which keeps the object valid.
    Read(key, json);
    out += first ? "\n  " : ",\n  ";
    out += JsonString(key) + ": " + (Trim(json).empty() ? std::string("null") : json);
    first = false;
  }
  out += "\n}\n";
  return out;
}

bool StateReport::Matches(std::string_view json, std::string_view expected) {
  json = Trim(json);
  double actual = 0, wanted = 0;
  // Only unquoted values compare as numbers: 5 matches "5.0", but the JSON string "5" goes on to
  // the text comparison and matches just 5.
  if (ParseNumber(json, actual) && ParseNumber(expected, wanted)) return std::fabs(actual - wanted) <= kNumberTolerance;
  return Display(json) == expected;
}

std::string StateReport::Display(std::string_view json) {
  json = Trim(json);
  std::string text;
  // A failed decode may leave part of the content in `text`, so the fallback returns the trimmed
  // input instead.
  if (DecodeString(json, text)) return text;
  return std::string(json);
}

std::string StateReport::JsonString(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    size_t length = Utf8SequenceLength(text, i);
    if (length > 1)
      out.append(text, i, length);
    else if (length == 1)
      AppendAscii(out, text[i]);
    else
      out += "\\ufffd";
    // A bad byte has length 0 but must still advance by one, or the loop would never end.
    i += std::max<size_t>(length, 1);
  }
  return out + "\"";
}

std::string StateReport::JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  // to_chars writes the shortest text that reads back as the same double, independent of locale
  // and well within 32 characters. It adds no terminator, hence the string built from the pointer
  // pair.
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string("null");
}

}  // namespace eng
