// What is known about the device: density, physical size and size class of the screen, whether it
// is a weak device, and whether the internet is reachable. Read from the current engine's screen
// facts on first use; on the desktop the internet counts as reachable unless the setting "Offline" is 1.
#pragma once

#include <cstdint>

class DeviceInfo {
 public:
  enum class ScreenSize : int32_t { SMALL = 0, MEDIUM = 1, LARGE = 2 };

  // Dots per inch; an implausible value (below 25 or above 1000) counts as 160.
  static float DPI();
  // Physical size in inches.
  static float Width();
  static float Height();
  static float Diagonal();
  static ScreenSize DeviceScreenSize();
  // Narrow screens and old API levels get lighter work; once weak, weak for the whole run.
  static bool IsBadDevice();
  static bool HasInternetConnection();
  static void LogDeviceInfo();

  // Tests only: forgets the facts computed for an earlier engine's screen.
  static void ResetForTests();
};
