/*
 * Checks the links SettingsTheme hands out: two store links against fixed text, and three page
 * links that follow a settings key and fall back to a default without it.
 */
#include <gtest/gtest.h>

#include <string>

#include "chrome/SettingsTheme.h"
#include "platform/Settings.h"

namespace {

TEST(SettingsThemeTest, StoreLinksPointAtThePackagesPage) {
  EXPECT_EQ(SettingsTheme::AppMarketUrl(), "market://details?id=com.tintrell.mandala");
  EXPECT_EQ(SettingsTheme::AppMarketWebUrl(), "https://play.google.com/store/apps/details?id=com.tintrell.mandala");
}

TEST(SettingsThemeTest, MakerPagesComeFromTheSettingsWithThePackageInTheDefault) {
  struct Case {
    const char* key;
    std::string (*link)();
  };
  const Case cases[] = {{"AppHttpUrl", &SettingsTheme::AppHttpUrl},
                        {"PrivacyPolicyLink", &SettingsTheme::PrivacyPolicyLink},
                        {"TermsAndConditionsLink", &SettingsTheme::TermsAndConditionsLink}};
  for (const Case& c : cases) {
    // Removing the key first forces the default, even when an earlier test has left a value.
    eng::Settings::DeleteKey(c.key);
    std::string fallback = c.link();
    // Searching backwards from position 0 can match only at the very start, so 0 means the scheme
    // comes first.
    EXPECT_EQ(fallback.rfind("https://", 0), 0u) << c.key;
    EXPECT_NE(fallback.find("=com.tintrell.mandala"), std::string::npos) << c.key;

    eng::Settings::SetString(c.key, "https://maker.example/page");
    EXPECT_EQ(c.link(), "https://maker.example/page") << c.key;
    eng::Settings::DeleteKey(c.key);
  }
}

}  // namespace
