// Stored key-value settings (integers, floats, strings), kept in a file in the data folder and
// written atomically (a temporary file, flushed, then renamed over the old one). A damaged file is
// reported, kept aside under a new name, and replaced by defaults; something that is not a regular
// file (a folder, a pipe) is reported and left in place. Built on FileSystem.h and zlib's CRC-32.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

using SettingValue = std::variant<int, float, std::string>;
using SettingsEntries = std::map<std::string, SettingValue>;

class Settings {
 public:
  // Loads the settings of this file (creating none yet); later calls save pending changes of the
  // previous file and switch files. Without a file (never opened, or an empty path) the settings
  // live in memory only.
  static void Open(const std::string& path);
  static const std::string& path();

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // A key stored with another type reads as the default.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = {});
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);

  // Writes now if anything changed; false when the write failed (a log line when the failure is
  // new). The old file stays intact and the changes stay unsaved.
  static bool Save();
  // True when a save is due: changes not yet written and no failed save since the last change, so
  // the frame loop, which saves at the end of a frame when dirty, does not retry a full disk every
  // frame. An explicit Save (at shutdown) still tries.
  static bool dirty();
  // True when there are changes not yet written, due or not.
  static bool unsaved();
};

// The file: a first line "mandala-settings 1", one line per entry (type letter i, f or s, the key
// and the value, tab-separated, with backslash escapes for tabs, newlines and control bytes), and a
// last line "end", the entry count and the CRC-32 of every byte before that line. The writer uses
// LF line ends; a file edited to CRLF, or with blank lines after the last one, reads the same (the
// CRC is checked over the LF form).
class SettingsFile {
 public:
  static std::string Encode(const SettingsEntries& entries);
  // False with a short reason when the bytes fail any check; `entries` is then left empty.
  static bool Decode(std::string_view bytes, SettingsEntries& entries, std::string& reason);
};

}  // namespace eng
