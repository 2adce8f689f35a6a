/*
 * Checks how DeviceInfo turns an engine's screen into density, inches and a size class, and how
 * QuorvelDevice finds an app in the stored settings. A test builds an eng::Engine on a made-up
 * screen and then calls DeviceInfo's static methods, which are not handed that engine. Density is
 * kept from its first reading and a weak-device verdict sticks, so the fixture resets DeviceInfo
 * before and after a test. Settings are shared as well, so the tests that write a key delete it
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chrome/DeviceInfo.h"
#include "chrome/QuorvelDevice.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

using Size = DeviceInfo::ScreenSize;

// The dpi at which a screen of this many pixels measures `inches` across its diagonal.
float DpiFor(int width, int height, float inches) { return std::hypot(float(width), float(height)) / inches; }

eng::ScreenFacts Screen(int width, int height, float dpi) {
  return {width, height, dpi, {0, 0, float(width), float(height)}};
}

class DeviceInfoTest : public ::testing::Test {
 protected:
  DeviceInfoTest() { DeviceInfo::ResetForTests(); }
  ~DeviceInfoTest() override { DeviceInfo::ResetForTests(); }
};

TEST_F(DeviceInfoTest, ScreenSizeClassAndDensityFollowTheScreen) {
  struct Case {
    int width, height;
    float dpi;
    float expectedDpi;
    Size size;
  };
  // Inches alone do not decide the class: 900 x 980 at 100 dpi is about 13.3 inches, yet small.
  // Densities of 24 and 1001 give way to 160, which makes 1080 x 1920 about 13.8 inches, while
  // 1000 is still accepted.
  const Case cases[] = {
      {1080, 1920, DpiFor(1080, 1920, 5.5f), DpiFor(1080, 1920, 5.5f), Size::LARGE},
      {720, 1280, DpiFor(720, 1280, 5.2f), DpiFor(720, 1280, 5.2f), Size::MEDIUM},
      {720, 1280, DpiFor(720, 1280, 4.8f), DpiFor(720, 1280, 4.8f), Size::SMALL},
      {900, 980, 100, 100, Size::SMALL},                // big, but under 1000 pixels high
      {1080, 1920, 0, 160, Size::LARGE},               // no density reported
      {1080, 1920, 24, 160, Size::LARGE},              // implausibly low
      {1080, 1920, 1001, 160, Size::LARGE},            // implausibly high
      {1440, 2560, 1000, 1000, Size::SMALL},           // plausible, and under 5 inches
  };
  for (const Case& c : cases) {
    // Without this reset the second row would still read the first row's density, about 400 dpi.
    DeviceInfo::ResetForTests();
    eng::Engine engine(Screen(c.width, c.height, c.dpi));

    EXPECT_FLOAT_EQ(DeviceInfo::DPI(), c.expectedDpi) << c.width << " x " << c.height << " at " << c.dpi;
    EXPECT_EQ(DeviceInfo::DeviceScreenSize(), c.size) << c.width << " x " << c.height << " at " << c.dpi;
  }
}

TEST_F(DeviceInfoTest, PhysicalSizeIsPixelsOverDensity) {
  eng::Engine engine(Screen(1080, 1920, 160));

  EXPECT_FLOAT_EQ(DeviceInfo::Width(), 6.75f);
  EXPECT_FLOAT_EQ(DeviceInfo::Height(), 12.0f);
  EXPECT_NEAR(DeviceInfo::Diagonal(), std::hypot(6.75f, 12.0f), 1e-4f);
}

TEST_F(DeviceInfoTest, FactsAreKeptFromTheFirstUse) {
  eng::Engine engine(Screen(1080, 1920, 480));
  float first = DeviceInfo::DPI();

  engine.SetScreen(Screen(1080, 1920, 240));

  EXPECT_FLOAT_EQ(DeviceInfo::DPI(), first);
}

TEST_F(DeviceInfoTest, ANarrowScreenIsAWeakDeviceForTheRestOfTheRun) {
  eng::Engine engine(Screen(1080, 1920, 480));
  EXPECT_FALSE(DeviceInfo::IsBadDevice());

  // The earlier false was not kept, so this screen is looked at afresh. The true is kept: the
  // third screen equals the first, yet the answer does not go back.
  engine.SetScreen(Screen(600, 1024, 240));
  EXPECT_TRUE(DeviceInfo::IsBadDevice());

  engine.SetScreen(Screen(1080, 1920, 480));
  EXPECT_TRUE(DeviceInfo::IsBadDevice());
}

TEST_F(DeviceInfoTest, TheInternetIsReachableUnlessTheOfflineSettingIsOne) {
  eng::Engine engine;
  EXPECT_TRUE(DeviceInfo::HasInternetConnection());
  eng::Settings::SetInt("Offline", 1);
  EXPECT_FALSE(DeviceInfo::HasInternetConnection());
  eng::Settings::SetInt("Offline", 0);
  EXPECT_TRUE(DeviceInfo::HasInternetConnection());
  eng::Settings::DeleteKey("Offline");
}

TEST_F(DeviceInfoTest, LogDeviceInfoWritesTheFourFacts) {
  eng::Engine engine(Screen(1080, 1920, 160));
  std::vector<std::string> lines;
  int listener = eng::Log::AddListener([&](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });

  DeviceInfo::LogDeviceInfo();
  eng::Log::RemoveListener(listener);

  // Numbers carry up to six significant digits and no trailing zeros: 1920 / 160 is written 12,
  // and the diagonal of 6.75 by 12 is 13.7682.
  std::vector<std::string> expected{"Screen Width: 6.75", "Screen Height: 12", "DPI: 160",
                                    "Screen diag in inches: 13.7682"};
  EXPECT_EQ(lines, expected);
}

TEST(QuorvelDeviceTest, AnAppIsInstalledWhenTheStoredListNamesItExactly) {
  eng::Settings::SetString("InstalledApps", "com.tintrell.puzzle, com.example.paint,org.other");
  struct Case {
    const char* appID;
    bool installed;
  };
  // `com.example` is only the start of a stored name and must not match, nor may a name in
  // capitals. The blank after the first comma in the list is not part of the second name.
  const Case cases[] = {{"com.tintrell.puzzle", true}, {"com.example.paint", true}, {"org.other", true},
                        {"com.example", false},        {"COM.EXAMPLE.PAINT", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(QuorvelDevice::IsAppInstalled(c.appID), c.installed) << c.appID;

  eng::Settings::DeleteKey("InstalledApps");
  EXPECT_FALSE(QuorvelDevice::IsAppInstalled("org.other"));
}

}  // namespace
