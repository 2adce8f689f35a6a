/*
 * Turns colour lists into comma-separated hex text and back. Format writes each colour through
 * FormatColor; Parse cuts the text at commas and hands each piece to ParseEntry, dropping bad
 * pieces so that one damaged entry does not lose the rest.
 */
#include "colour/ColorHistoryFormat.h"

#include <algorithm>

#include "platform/Log.h"

namespace {

// Malformed entries can be arbitrarily long; the log shows their start.
constexpr size_t kLoggedEntryLength = 40;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The start of a malformed entry, printable, for the log.
std::string Shown(std::string_view entry) {
  // The cast to unsigned below keeps bytes above 0x7F from comparing as negative and being
  // replaced.
  std::string out(entry.substr(0, kLoggedEntryLength));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

bool ParseEntry(std::string_view entry, eng::Color& color) {
  if (entry.size() != 8) return false;
  float channels[4];
  for (int i = 0; i < 4; ++i) {
    int high = HexDigit(entry[2 * i]), low = HexDigit(entry[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  // Assigned only once all eight digits are read, so a failed entry leaves `color` as it was.
  // "FF8000FF" gives 1, 128/255, 0 and 1.
  color = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace

std::string ColorHistoryFormat::FormatColor(const eng::Color& color) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (float channel : {color.r, color.g, color.b, color.a}) {
    // 0.5 becomes 127.5, is cut to 127 and is written as "7F".
    int value = static_cast<int>(eng::Clamp01(channel) * 255.0f);
    out += hex[value >> 4];
    out += hex[value & 15];
  }
  return out;
}

std::string ColorHistoryFormat::Format(const std::vector<eng::Color>& colors) {
  std::string out;
  for (const eng::Color& color : colors) {
    if (!out.empty()) out += ',';
    out += FormatColor(color);
  }
  return out;
}

std::vector<eng::Color> ColorHistoryFormat::Parse(std::string_view stored) {
  std::vector<eng::Color> colors;
  while (!stored.empty()) {
    // Without a comma, find returns npos; the minimum turns that into the end of the text.
    size_t comma = std::min(stored.find(','), stored.size());
    std::string_view entry = stored.substr(0, comma);
    stored.remove_prefix(std::min(comma + 1, stored.size()));
    // Doubled or leading commas are passed over without a log line.
    if (entry.empty()) continue;
    eng::Color color;
    if (ParseEntry(entry, color))
      colors.push_back(color);
    else
      eng::Log::Warning("Colorbar: ignored a stored history colour that is not eight hex digits: \"" +
                        Shown(entry) + "\"");
  }
  return colors;
}
