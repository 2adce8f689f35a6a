// Device queries: the Android API level and whether another app is installed. On the desktop the
// level is a constant of the build and the installed apps are a stored list (setting "InstalledApps",
// package names separated by commas).
#pragma once

#include <string>

class QuorvelDevice {
 public:
  static int DeviceSDK();
  // True when one listed package name equals `appID` exactly.
  static bool IsAppInstalled(const std::string& appID);
};
