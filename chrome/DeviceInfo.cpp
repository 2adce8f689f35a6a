/*
 * Works out the screen's inches and size class from its pixels and density once, and serves the
 * getters from that cached result. The weak-device flag is kept apart from it and sticks only once
 * it is true.
 */
#include "chrome/DeviceInfo.h"

#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "chrome/QuorvelDevice.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

constexpr float kFallbackDpi = 160;
constexpr float kMinPlausibleDpi = 25;
constexpr float kMaxPlausibleDpi = 1000;
constexpr int kSmallBelowHeightPixels = 1000;
constexpr float kSmallBelowDiagonalInches = 5;
constexpr int kLargeFromHeightPixels = 1900;
constexpr int kWeakBelowWidthPixels = 700;
constexpr int kWeakUpToSdkLevel = 23;

struct Facts {
  float dpi;
  float width;
  float height;
  float diagonal;
  DeviceInfo::ScreenSize screenSize;
};

std::optional<Facts> facts;
bool isBadDevice = false;

Facts Compute() {
  float dpi = eng::Screen::dpi();
  // The fallback also keeps a reported density of 0 out of the divisions below.
  if (dpi < kMinPlausibleDpi || dpi > kMaxPlausibleDpi) dpi = kFallbackDpi;
  int widthPixels = eng::Screen::width();
  int heightPixels = eng::Screen::height();
  float width = widthPixels / dpi;
  float height = heightPixels / dpi;
  float diagonal = std::sqrt(width * width + height * height);
  DeviceInfo::ScreenSize size = DeviceInfo::ScreenSize::MEDIUM;
  // Small is tested first and wins over large: 1080 by 1920 pixels at 480 dpi is 2.25 by 4 inches,
  // a diagonal of about 4.6, so it is small despite its 1920 pixels of height.
  if (heightPixels < kSmallBelowHeightPixels || diagonal < kSmallBelowDiagonalInches)
    size = DeviceInfo::ScreenSize::SMALL;
  else if (heightPixels >= kLargeFromHeightPixels)
    size = DeviceInfo::ScreenSize::LARGE;
  return {dpi, width, height, diagonal, size};
}

const Facts& Get() {
  // A later change of the screen goes unnoticed until ResetForTests clears the facts.
  if (!facts) facts = Compute();
  return *facts;
}

std::string Text(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

float DeviceInfo::DPI() { return Get().dpi; }
float DeviceInfo::Width() { return Get().width; }
float DeviceInfo::Height() { return Get().height; }
float DeviceInfo::Diagonal() { return Get().diagonal; }
DeviceInfo::ScreenSize DeviceInfo::DeviceScreenSize() { return Get().screenSize; }

bool DeviceInfo::IsBadDevice() {
  // A false answer is worked out again on the next call, so a window that shrinks below 700 pixels
  // later still turns the device weak.
  if (!isBadDevice)
    isBadDevice = eng::Screen::width() < kWeakBelowWidthPixels || QuorvelDevice::DeviceSDK() <= kWeakUpToSdkLevel;
  return isBadDevice;
}

bool DeviceInfo::HasInternetConnection() { return eng::Settings::GetInt("Offline", 0) != 1; }

void DeviceInfo::LogDeviceInfo() {
  eng::Log::Info("Screen Width: " + Text(Width()));
  eng::Log::Info("Screen Height: " + Text(Height()));
  eng::Log::Info("DPI: " + Text(DPI()));
  eng::Log::Info("Screen diag in inches: " + Text(Diagonal()));
}

void DeviceInfo::ResetForTests() {
  facts.reset();
  isBadDevice = false;
}
