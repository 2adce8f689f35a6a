/*
 * Answers device queries from the build's constant and a stored list.
 */
#include "chrome/QuorvelDevice.h"

#include <string_view>

#include "core/BuildFlags.h"
#include "platform/Settings.h"

namespace {

std::string_view Trimmed(std::string_view s) {
  size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

}  // namespace

int QuorvelDevice::DeviceSDK() { return DeviceSdkLevel(); }

bool QuorvelDevice::IsAppInstalled(const std::string& appID) {
  if (appID.empty()) return false;
  std::string installed = eng::Settings::GetString("InstalledApps");
  std::string_view rest = installed;
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    // Whole entries are compared, so "com.a" does not match a listed "com.a.b"; without a comma,
    // substr(0, npos) takes the rest as the last entry.
    if (Trimmed(rest.substr(0, comma)) == appID) return true;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return false;
}
