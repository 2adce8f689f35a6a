// The build's theme: fixed switches of the index and tools, the app's links and the tables of the
// catalogue pages packed with the app. The store links follow the store's app-page pattern; the
// maker's privacy, terms and store-redirect pages are stored settings with placeholder defaults.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class SettingsTheme {
 public:
  static constexpr const char* packageName = "com.tintrell.mandala";

  static constexpr bool isSimpleTheme = true;
  static constexpr bool useVanesBoy = false;
  static constexpr bool useSun = false;
  static constexpr bool useClouds = false;
  static constexpr bool useSky = false;
  static constexpr bool SunCloudsInFrontOfBackground = false;
  static constexpr bool doShowZoomExplain = true;
  static constexpr bool use_design_button_on_index = true;
  static constexpr int DaysNewNotifierVisible = 5;
  static constexpr bool UseCategories = true;
  static constexpr bool EnableNewCategory = false;
  static constexpr bool EnableAllCategory = false;
  static constexpr bool EnableAddButtonInCreateMyDesignsCategory = true;

  static std::string PackageName() { return packageName; }
  static bool IsSimpleTheme() { return isSimpleTheme; }
  static bool DoShowZoomExplain() { return doShowZoomExplain; }

  // The store app's page of the package, and the same page on the web (for platforms without the store app).
  static std::string AppMarketUrl();
  static std::string AppMarketWebUrl();
  // A package id: at least two dot-separated segments, each a letter followed by letters, digits or
  // '_', and at most kMaxPackageIdLength characters in all.
  static constexpr size_t kMaxPackageIdLength = 255;
  static bool IsPackageId(std::string_view name);
  // The store's web page of another app, with this app's more-apps popup as the referrer; empty for
  // a name that is not a package id.
  static std::string AppStoreWebPageOf(std::string_view packageName);
  // The settings "AppHttpUrl", "PrivacyPolicyLink" and "TermsAndConditionsLink"; by default a
  // placeholder page with the package as query value.
  static std::string AppHttpUrl();
  static std::string PrivacyPolicyLink();
  static std::string TermsAndConditionsLink();

  // The term credited at the foot of the panels of the content categories adapted from outside art.
  static constexpr const char* OUTLINE_ART_CREDITS_TERM = "Credits.OpenMoji";
  static bool CreditsOutlineArt(std::string_view categoryName);

  // Catalogue tables, in the order the index lists them.
  static const std::vector<std::string>& popularColoringPages();
  static const std::vector<std::string>& DailyPages();
  // Page name and its category name.
  static const std::vector<std::pair<std::string, std::string>>& ColoringPagesInCategory();
  // Batch number and the days after installation it is released.
  static const std::vector<std::pair<int, int>>& DaysBeforeReleaseBatchOffColoringPages();
  // Page name and its batch number.
  static const std::vector<std::pair<std::string, int>>& ColoringPagesInBatch();
};
