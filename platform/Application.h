// Application services with a desktop form: the app id, the data folder (`--data DIR`, else
// $XDG_DATA_HOME/<app id>, else ~/.local/share/<app id>), start-up of the settings and log files,
// opening https links and picture files with the desktop's handler (xdg-open, started without a
// shell), the clipboard's text, the platform, and the build's version. Built on POSIX (fork, exec),
// SDL2's clipboard and FileSystem.h.
#pragma once

#include <string>

namespace eng {

// Code 0 is the desktop, the platform the system treats as its development platform.
enum class RuntimePlatform { Desktop = 0, Android = 1 };

class Application {
 public:
  static constexpr const char* kIdentifier = "com.tintrell.mandala";
  static constexpr const char* kVersion = "1.0.0";
  // Even: an odd code marks a beta build.
  static constexpr int kVersionCode = 100;
  static constexpr const char* kSettingsFileName = "settings.txt";
  static constexpr const char* kLogFileName = "mandala.log";

  static const char* identifier() { return kIdentifier; }
  static const char* version() { return kVersion; }
  static int versionCode() { return kVersionCode; }
  static RuntimePlatform platform() { return RuntimePlatform::Desktop; }

  // Chooses the data folder; an empty path goes back to the default one.
  static void SetDataPath(const std::string& path);
  // The data folder, created on first use (a log line when it cannot be created).
  static const std::string& persistentDataPath();

  // Sets the data folder (empty: the default) and the resources folder (empty: unchanged), then
  // opens "settings.txt" and the log file "mandala.log" in the data folder.
  static void Initialise(const std::string& dataPath, const std::string& resourcesPath);

  // Opens an https:// link with the desktop's handler; anything else (other schemes, control bytes)
  // is refused with a log line. False when refused or when the handler could not be started.
  static bool OpenURL(const std::string& url);
  // Opens one existing regular file with the desktop's handler, the absolute path as its only
  // argument; anything else (a relative path, a folder, a link, control bytes) is refused with a
  // log line. False when refused or when the handler could not be started.
  static bool OpenFile(const std::string& path);

  // Puts text on the desktop's clipboard when a window runs (SDL's clipboard holds text only); the
  // last text is kept either way, so a headless run can tell what was copied.
  static bool SetClipboardText(const std::string& text);
  static const std::string& ClipboardText();
};

}  // namespace eng
