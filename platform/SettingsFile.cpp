/*
 * Turns a map of settings into checked text and back. Encode writes the header and one escaped
 * line per entry in key order, then takes the CRC of those bytes before adding the end line.
 * Decode works from the outside in: it normalises line ends, checks the header, finds the last
 * line, compares the CRC and only then parses entries. The escaping in AppendEscaped and Unescape
 * must change together, since splitting into lines and fields relies on line feeds and tabs never
 * standing raw inside a key or value.
 */
#include "platform/Settings.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>

namespace eng {
namespace {

constexpr std::string_view kHeaderLine = "mandala-settings 1";
constexpr std::string_view kEndWord = "end";

uint32_t Crc32(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
  size_t left = bytes.size();
  while (left > 0) {
    // zlib takes the length as a uInt, narrower than size_t on 64-bit platforms, so the input goes
    // in chunks of at most 1 GiB, each call carrying on from the last crc. Empty input skips the
    // loop and keeps the initial value.
    uInt chunk = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
    crc = crc32(crc, data, chunk);
    data += chunk;
    left -= chunk;
  }
  return static_cast<uint32_t>(crc);
}

void AppendEscaped(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  // Read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and pass for control
  // bytes; they are copied as they are. Byte 0x1b comes out as \x1b.
  for (unsigned char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(std::string_view field, std::string& out) {
  out.clear();
  for (size_t i = 0; i < field.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(field[i]);
    if (c < 0x20 || c == 0x7f) return false;  // the writer escapes every control byte
    if (c != '\\') {
      out += static_cast<char>(c);
      continue;
    }
    if (++i == field.size()) return false;
    switch (field[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'x': {
        // Both digits must lie inside the field: for "\x1f" i is 1 and the size 4, so i + 2 = 3
        // still fits, while "\x1" is refused.
        if (i + 2 >= field.size()) return false;
        int hi = HexDigit(field[i + 1]), lo = HexDigit(field[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

// The whole text must be one number within the range of T: "12x", " 12" and, for an int,
// "99999999999" all fail.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string FormatFloat(float value) {
  // Shortest text that reads back to the same bits, independent of the locale.
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Pads to the eight digits DecodeEndLine demands: 0x1a2b becomes "00001a2b".
std::string FormatHex32(uint32_t value) {
  char buffer[9];
  auto result = std::to_chars(buffer, buffer + 8, value, 16);
  std::string digits(buffer, result.ptr);
  return std::string(8 - digits.size(), '0') + digits;
}

bool DecodeEntry(std::string_view line, SettingsEntries& entries, std::string& reason) {
  size_t tab1 = line.find('\t');
  // A missing first tab is carried on as npos, since npos + 1 would wrap to 0 and search from the
  // start. Exactly two tabs are accepted, because those inside a key or value are escaped.
  size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos) {
    reason = "malformed entry";
    return false;
  }
  std::string_view type = line.substr(0, tab1);
  std::string key, text;
  if (!Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), key) || !Unescape(line.substr(tab2 + 1), text)) {
    reason = "bad escape in an entry";
    return false;
  }
  SettingValue value;
  if (type == "i") {
    int n;
    if (!ParseNumber(std::string_view(text), n)) {
      reason = "bad integer";
      return false;
    }
    value = n;
  } else if (type == "f") {
    float f;
    if (!ParseNumber(std::string_view(text), f)) {
      reason = "bad float";
      return false;
    }
    value = f;
  } else if (type == "s") {
    value = std::move(text);
  } else {
    reason = "unknown entry type";
    return false;
  }
  if (!entries.emplace(std::move(key), std::move(value)).second) {
    reason = "duplicate key";
    return false;
  }
  return true;
}

// The CRC does not cover this line, so its form is checked strictly: the end word, a count that
// parses in full, and exactly eight hex digits with nothing after them.
bool DecodeEndLine(std::string_view line, size_t& count, uint32_t& crc) {
  size_t tab1 = line.find('\t');
  size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos || line.substr(0, tab1) != kEndWord) return false;
  std::string_view countText = line.substr(tab1 + 1, tab2 - tab1 - 1);
  std::string_view crcText = line.substr(tab2 + 1);
  if (crcText.size() != 8) return false;
  auto [end, ec] = std::from_chars(crcText.data(), crcText.data() + crcText.size(), crc, 16);
  return ec == std::errc() && end == crcText.data() + crcText.size() && ParseNumber(countText, count);
}

// The writer escapes every CR inside a value, so a CR before a line feed can only be an editor's
// line end.
std::string WithLineFeeds(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
  return out;
}

}  // namespace

std::string SettingsFile::Encode(const SettingsEntries& entries) {
  std::string out(kHeaderLine);
  out += '\n';
  for (const auto& [key, value] : entries) {
    std::string text;
    char type = 's';
    if (const int* n = std::get_if<int>(&value)) {
      type = 'i';
      text = std::to_string(*n);
    } else if (const float* f = std::get_if<float>(&value)) {
      type = 'f';
      text = FormatFloat(*f);
    } else {
      text = std::get<std::string>(value);
    }
    out += type;
    out += '\t';
    AppendEscaped(out, key);
    out += '\t';
    AppendEscaped(out, text);
    out += '\n';
  }
  uint32_t crc = Crc32(out);
  out += std::string(kEndWord) + '\t' + std::to_string(entries.size()) + '\t' + FormatHex32(crc) + '\n';
  return out;
}

bool SettingsFile::Decode(std::string_view bytes, SettingsEntries& entries, std::string& reason) {
  entries.clear();
  auto fail = [&](std::string why) {
    entries.clear();
    reason = std::move(why);
    return false;
  };
  // Declared outside the if because bytes, and the views cut from it, point into this string until
  // the function returns.
  std::string lineFeedForm;
  if (bytes.find('\r') != std::string_view::npos) {
    lineFeedForm = WithLineFeeds(bytes);
    bytes = lineFeedForm;
  }
  while (bytes.ends_with("\n\n")) bytes.remove_suffix(1);  // blank lines an editor added at the end
  if (bytes.empty()) return fail("empty file");
  if (bytes.substr(0, kHeaderLine.size() + 1) != std::string(kHeaderLine) + '\n')
    return fail("not a settings file of this version");
  if (bytes.back() != '\n') return fail("truncated: no final line");
  // The search starts at size - 2 to step over the final line feed. With a lone header line rfind
  // gives npos, + 1 makes that 0, and the header is then refused as an end line.
  size_t lastStart = bytes.rfind('\n', bytes.size() - 2) + 1;
  std::string_view body = bytes.substr(0, lastStart);
  size_t count;
  uint32_t crc;
  if (!DecodeEndLine(bytes.substr(lastStart, bytes.size() - 1 - lastStart), count, crc))
    return fail("truncated: no final line");
  if (Crc32(body) != crc) return fail("checksum mismatch");
  size_t at = kHeaderLine.size() + 1;
  while (at < body.size()) {
    // body ends just after a line feed, so this finds one for each line the loop reaches.
    size_t end = body.find('\n', at);
    if (!DecodeEntry(body.substr(at, end - at), entries, reason)) return fail(reason);
    at = end + 1;
  }
  // Duplicate keys have already failed, so the map's size equals the number of entry lines read.
  if (entries.size() != count) return fail("entry count mismatch");
  return true;
}

}  // namespace eng
