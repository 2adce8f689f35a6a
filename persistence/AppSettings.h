// The app's long-lived facts in the stored settings: how many times it started, the build first
// installed and the one that ran last (so an update can clean up after older builds), when it was
// installed, and whether this is a beta build. The start steps run when the component's scene
// object is created; the facts are static.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "persistence/DateTimeUtil.h"
#include "platform/Component.h"

class AppSettings : public eng::Component {
 public:
  // The build number of this version of the app, independent of the version name.
  static constexpr int CURRENT_BUILD_VERSION = 20;
  // "BuildVersionFirstInstall" of an installation made by a build older than that key.
  static constexpr int BUILD_VERSION_BEFORE_FIRST_INSTALL = 1;
  static constexpr int LAST_BUILD_WITH_USE_CATEGORIES = 17;
  static constexpr int LAST_BUILD_WITH_JPEG_DESIGNS = 15;

  static inline const std::string SESSION_NR_KEY = "SessionNr";
  static inline const std::string TIME_FIRST_START_UP_KEY = "TimeFirstStartUp";
  static inline const std::string APP_INSTALL_DATE_KEY = "AppInstallDate";
  static inline const std::string BUILD_VERSION_FIRST_INSTALL_KEY = "BuildVersionFirstInstall";
  static inline const std::string BUILD_VERSION_LAST_SESSION_KEY = "BuildVersionLastSession";
  static inline const std::string TOTAL_COLORING_PAGES_STARTED_KEY = "TotalColoringPagesStarted";
  static inline const std::string TOTAL_COLORING_PAGES_FINISHED_KEY = "TotalColoringPagesFinished";
  static inline const std::string USE_CATEGORIES_KEY = "UseCategories";

  static int SessionNumber();
  // Worked out and stored first when absent.
  static int BuildVersionFirstInstall();
  // An odd version code marks a beta build.
  static bool IsRunningAsBeta();
  static std::string AppInstallDate();
  // MIN_DATE_TIME when absent or unreadable.
  static DateTimeUtil::DateTime AppInstallDateTime();
  // The first start's local date-time in its binary form, as decimal text; empty when absent.
  static std::string TimeFirstStartUpDateFormat();
  static int TotalColoringPagesStarted();
  static int TotalColoringPagesFinished();

  // Worked out from the version name on first use, and again on every use while it is 0.
  static int GetCurrentVersionCode();
  // The version name's digits read as one number ("1.5.3" gives 153); 0 without digits or when
  // the number does not fit an int.
  static int VersionCodeFromName(std::string_view versionName);
  // Tests only: the version name in place of the app's; empty goes back to it.
  static void SetVersionNameForTests(std::optional<std::string> versionName);

  void Awake() override;
  bool WantsUpdate() const override { return false; }

 private:
  static void StoreTimeFirstStartUp();
  static void CountSession();
  static void SetFirstInstallData();
  static void RunUpgradeSteps();
  static bool DeleteCreatedMandalaJpegs();

  static inline int versionCode = -1;
  static inline std::optional<std::string> versionNameForTests;
};
