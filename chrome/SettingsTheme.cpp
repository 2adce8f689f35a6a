/*
 * Builds the app's links, checks package ids and hands out catalogue tables. Store links join a
 * fixed prefix with a package, and another app's name goes into one here only after IsPackageId
 * has accepted it. The maker's pages come from stored settings, with a default built around the
 * package.
 */
#include "chrome/SettingsTheme.h"

#include <algorithm>

#include "platform/Settings.h"

namespace {

constexpr const char* kStoreAppPagePrefix = "market://details?id=";
constexpr const char* kStoreWebPagePrefix = "https://play.google.com/store/apps/details?id=";
// The referrer's value "utm_source=MoreAppsPopup_<package>", its '=' encoded; package ids hold only
// characters that need no encoding.
constexpr const char* kStoreReferrerPrefix = "&referrer=utm_source%3DMoreAppsPopup_";
// Neutral placeholders until the maker's pages are configured through the settings.
constexpr const char* kDefaultAppHttpPrefix = "https://tintrell.example/app?id=";
constexpr const char* kDefaultPrivacyPrefix = "https://tintrell.example/privacy?source=";
constexpr const char* kDefaultTermsPrefix = "https://tintrell.example/terms?source=";

std::string WithPackage(const char* prefix) { return prefix + SettingsTheme::PackageName(); }

// Plain ranges keep the test to ASCII, whatever the locale.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsPackageIdCharacter(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

bool IsPackageIdSegment(std::string_view segment) {
  return !segment.empty() && IsAsciiLetter(segment.front()) &&
         std::all_of(segment.begin(), segment.end(), IsPackageIdCharacter);
}

}  // namespace

bool SettingsTheme::CreditsOutlineArt(std::string_view categoryName) {
  return categoryName == "Flowers" || categoryName == "Animals";
}

std::string SettingsTheme::AppMarketUrl() { return WithPackage(kStoreAppPagePrefix); }

// The package must stay last: the promo code recovers the prefix by cutting the package's length
// off the finished address.
std::string SettingsTheme::AppMarketWebUrl() { return WithPackage(kStoreWebPagePrefix); }

// "com.tintrell.mandala" passes with three segments, "mandala" fails with one, and "com.tintrell."
// fails because the part after the last dot is empty.
bool SettingsTheme::IsPackageId(std::string_view name) {
  if (name.size() > kMaxPackageIdLength) return false;
  int segments = 0;
  while (true) {
    size_t dot = name.find('.');
    if (!IsPackageIdSegment(name.substr(0, dot))) return false;
    ++segments;
    if (dot == std::string_view::npos) return segments >= 2;
    name.remove_prefix(dot + 1);
  }
}

std::string SettingsTheme::AppStoreWebPageOf(std::string_view packageName) {
  // The check also keeps characters such as '&' or '/' out of the address, since the name is
  // joined in unencoded.
  if (!IsPackageId(packageName)) return {};
  return kStoreWebPagePrefix + std::string(packageName) + kStoreReferrerPrefix + PackageName();
}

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
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid.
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
