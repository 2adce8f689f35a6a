#include "chrome/SettingsTheme.h"

#include "platform/Settings.h"

namespace {

constexpr const char* kStoreAppPagePrefix = "market://details?id=";
constexpr const char* kStoreWebPagePrefix = "https://play.google.com/store/apps/details?id=";
// Neutral placeholders until the maker's pages are configured through the settings.
constexpr const char* kDefaultAppHttpPrefix = "https://tintrell.example/app?id=";
constexpr const char* kDefaultPrivacyPrefix = "https://tintrell.example/privacy?source=";
constexpr const char* kDefaultTermsPrefix = "https://tintrell.example/terms?source=";

std::string WithPackage(const char* prefix) { return prefix + SettingsTheme::PackageName(); }

}  // namespace

std::string SettingsTheme::AppMarketUrl() { return WithPackage(kStoreAppPagePrefix); }

std::string SettingsTheme::AppMarketWebUrl() { return WithPackage(kStoreWebPagePrefix); }

std::string SettingsTheme::AppHttpUrl() {
  return eng::Settings::GetString("AppHttpUrl", WithPackage(kDefaultAppHttpPrefix));
}

std::string SettingsTheme::PrivacyPolicyLink() {
  return eng::Settings::GetString("PrivacyPolicyLink", WithPackage(kDefaultPrivacyPrefix));
}

std::string SettingsTheme::TermsAndConditionsLink() {
  return eng::Settings::GetString("TermsAndConditionsLink", WithPackage(kDefaultTermsPrefix));
}

const std::vector<std::string>& SettingsTheme::DailyPages() {
  static const std::vector<std::string> pages;
  return pages;
}

const std::vector<std::pair<int, int>>& SettingsTheme::DaysBeforeReleaseBatchOffColoringPages() {
  static const std::vector<std::pair<int, int>> batches;
  return batches;
}

const std::vector<std::pair<std::string, int>>& SettingsTheme::ColoringPagesInBatch() {
  static const std::vector<std::pair<std::string, int>> pages;
  return pages;
}
