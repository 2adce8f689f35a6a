/*
 * Reads and maintains the app's stored facts through static functions over eng::Settings. Awake
 * records the first start, counts the session, fills in the install data if absent and finally
 * runs the clean-up steps for older builds. The getters read the settings anew on each call; only
 * the version code is cached in memory. The install data needs DayTool, so it can also be filled
 * in later, by the first BuildVersionFirstInstall call that finds one.
 */
#include "persistence/AppSettings.h"

#include <climits>
#include <utility>
#include <vector>

#include "persistence/DayTool.h"
#include "persistence/QuorvelIO.h"
#include "persistence/SaveLoad.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Settings.h"

int AppSettings::SessionNumber() { return eng::Settings::GetInt(SESSION_NR_KEY, 1); }

int AppSettings::BuildVersionFirstInstall() {
  // Without a DayTool nothing gets stored; the current build is then answered for this call only,
  // and the next call tries again.
  if (!eng::Settings::HasKey(BUILD_VERSION_FIRST_INSTALL_KEY)) SetFirstInstallData();
  return eng::Settings::GetInt(BUILD_VERSION_FIRST_INSTALL_KEY, CURRENT_BUILD_VERSION);
}

// Code 153 is odd and so a beta, 152 is not; a name that gives code 0 counts as no beta.
bool AppSettings::IsRunningAsBeta() { return GetCurrentVersionCode() % 2 != 0; }

std::string AppSettings::AppInstallDate() { return eng::Settings::GetString(APP_INSTALL_DATE_KEY); }

DateTimeUtil::DateTime AppSettings::AppInstallDateTime() {
  return DateTimeUtil::ParseStoredSetting(AppInstallDate()).value_or(DateTimeUtil::MIN_DATE_TIME);
}

std::string AppSettings::TimeFirstStartUpDateFormat() { return eng::Settings::GetString(TIME_FIRST_START_UP_KEY); }

int AppSettings::TotalColoringPagesStarted() { return eng::Settings::GetInt(TOTAL_COLORING_PAGES_STARTED_KEY); }

int AppSettings::TotalColoringPagesFinished() { return eng::Settings::GetInt(TOTAL_COLORING_PAGES_FINISHED_KEY); }

int AppSettings::GetCurrentVersionCode() {
  // Both the initial -1 and a failed result of 0 lead to a new calculation.
  if (versionCode <= 0) versionCode = VersionCodeFromName(versionNameForTests.value_or(eng::Application::version()));
  return versionCode;
}

int AppSettings::VersionCodeFromName(std::string_view versionName) {
  long long code = 0;
  for (char c : versionName) {
    if (c < '0' || c > '9') continue;
    code = code * 10 + (c - '0');
    // Checked after each digit, so the value multiplied by 10 never exceeds INT_MAX and the long
    // long cannot overflow, however long the name is. "2147483648" gives 0.
    if (code > INT_MAX) return 0;
  }
  return static_cast<int>(code);
}

void AppSettings::SetVersionNameForTests(std::optional<std::string> versionName) {
  versionNameForTests = std::move(versionName);
  // Drops the cached code; otherwise the previous name's number would stay in use.
  versionCode = -1;
}

void AppSettings::Awake() {
  StoreTimeFirstStartUp();
  CountSession();
  if (!eng::Settings::HasKey(BUILD_VERSION_FIRST_INSTALL_KEY)) SetFirstInstallData();
  eng::Log::Info(std::string("IsRunningAsBeta? ") + (IsRunningAsBeta() ? "True" : "False"));
  RunUpgradeSteps();
}

void AppSettings::StoreTimeFirstStartUp() {
  // Written once: later starts find the text and keep the first time.
  if (TimeFirstStartUpDateFormat().empty())
    eng::Settings::SetString(TIME_FIRST_START_UP_KEY, std::to_string(DateTimeUtil::ToBinary(DateTimeUtil::Now())));
}

void AppSettings::CountSession() {
  eng::Settings::SetInt(SESSION_NR_KEY,
                        eng::Settings::HasKey(SESSION_NR_KEY) ? eng::Settings::GetInt(SESSION_NR_KEY) + 1 : 1);
}

// On a fresh installation the day counter's first-start day is taken in this moment, so no day
// has passed; an installation that already had one comes from an older build.
void AppSettings::SetFirstInstallData() {
  DayTool* dayTool = DayTool::Instance();
  // Leaves both keys unset, so a later call can still fill them in.
  if (!dayTool) return;
  eng::Settings::SetString(APP_INSTALL_DATE_KEY, DateTimeUtil::DateTimeToStringStoredSetting(DateTimeUtil::Now()));
  eng::Settings::SetInt(BUILD_VERSION_FIRST_INSTALL_KEY, dayTool->NumberOfDaysSinceFirstStart() > 0
                                                             ? BUILD_VERSION_BEFORE_FIRST_INSTALL
                                                             : CURRENT_BUILD_VERSION);
}

void AppSettings::RunUpgradeSteps() {
  int lastSession = eng::Settings::GetInt(BUILD_VERSION_LAST_SESSION_KEY);
  // Each step below has its own limit. Coming from build 16, the categories key is deleted (16 <=
  // 17) but the pictures are left alone (16 > 15); from build 15 both steps run.
  if (lastSession == CURRENT_BUILD_VERSION) return;
  if (lastSession <= LAST_BUILD_WITH_USE_CATEGORIES && eng::Settings::HasKey(USE_CATEGORIES_KEY))
    eng::Settings::DeleteKey(USE_CATEGORIES_KEY);
  if (lastSession <= LAST_BUILD_WITH_JPEG_DESIGNS) {
    eng::Log::Info("Delete files...");
    // The steps are marked done only when they all succeeded, so the next start tries again.
    if (!DeleteCreatedMandalaJpegs()) {
      eng::Log::Warning("AppSettings: Not every old design picture could be deleted; the next start tries again");
      // The categories step may run again on the next start; its HasKey test makes that harmless.
      return;
    }
  }
  eng::Settings::SetInt(BUILD_VERSION_LAST_SESSION_KEY, CURRENT_BUILD_VERSION);
}

bool AppSettings::DeleteCreatedMandalaJpegs() {
  const std::string& folder = SaveLoad::SUB_DIRECTORY_CREATED_MANDALA_CLEAN;
  // No folder means nothing to delete, which counts as success; the upgrade would otherwise never
  // be marked done.
  if (!QuorvelIO::DirectoryExists(folder)) return true;
  std::optional<std::vector<std::string>> names = QuorvelIO::GetFileList(folder, "*" + QuorvelIO::FILE_EXTENSION_JPG);
  if (!names) return false;
  bool deleted = true;
  // Delete stands left of &&, so the remaining files are still tried after one fails, while a
  // single failure keeps the result false.
  for (const std::string& name : *names) deleted = QuorvelIO::Delete(QuorvelIO::GetCombinedPath(folder, name)) && deleted;
  return deleted;
}
