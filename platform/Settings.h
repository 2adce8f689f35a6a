// Stored key-value settings (integers, floats, strings), kept in a file in the data folder and
// written atomically (a temporary file, flushed, then renamed over the old one). A file that cannot
// be read is reported, kept aside under a new name, and replaced by defaults.
#pragma once

#include <string>

namespace eng {

class Settings {
 public:
  // Loads the settings of this file (creating none yet); later calls switch files.
  static void Open(const std::string& path);
  static const std::string& path();

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = {});
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);

  // Writes now if anything changed; false (and a log line) when the write failed.
  static bool Save();
  // True when there are changes not yet written (the frame loop saves them at the end of a frame).
  static bool dirty();
};

}  // namespace eng
