// The release schedule of the index: the daily series hands out one page per calendar day, the last
// unreleased page of the theme's list first and, once the list has nothing left, the day's drawn
// mandala; release batches show groups of catalogue pages a number of days after installation. Both
// are checked at start and on each return from the background, against today's day code.
#include <algorithm>
#include <ctime>

#include "catalogue/DayCode.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/SettingsTheme.h"
#include "persistence/AppSettings.h"
#include "persistence/DayTool.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"

using C = ColoringPageCategoryType;

namespace {

// Holds the code of the last day on which CheckForANewDay took its step, so the check still knows
// it after a restart.
constexpr const char* kDateTodayCodedKey = "DateTodayCoded";
// Fewer batch entries than this mean the pages are not batched at all.
constexpr size_t kMinBatchEntries = 2;

// Searches the components that exist instead of asking DayTool::Instance(), and gives null when
// there is none.
DayTool* ExistingDayTool() {
  std::vector<DayTool*> found = eng::Engine::Current()->FindComponents<DayTool>(true);
  return found.empty() ? nullptr : found.front();
}

// A local date-time of the stored settings as a point of the system clock.
std::optional<ColoringPageModel::Clock::time_point> FromLocal(DateTimeUtil::DateTime local) {
  // The minimum date stands for no date at all and gives an empty result, as does a time that
  // mktime cannot convert.
  if (local == DateTimeUtil::MIN_DATE_TIME) return std::nullopt;
  auto days = std::chrono::floor<std::chrono::days>(local);
  std::chrono::year_month_day ymd{days};
  std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::seconds>(local - days)};
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so 5 March 2024 becomes tm_year 124, tm_mon
  // 2 and tm_mday 5.
  tm.tm_year = static_cast<int>(ymd.year()) - 1900;
  tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
  tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
  tm.tm_hour = static_cast<int>(time.hours().count());
  tm.tm_min = static_cast<int>(time.minutes().count());
  tm.tm_sec = static_cast<int>(time.seconds().count());
  // A negative value lets mktime find out whether daylight saving time applies on that date; 0
  // would shift summer times by an hour in zones that have it.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return ColoringPageModel::Clock::from_time_t(t);
}

}  // namespace

// The values are matched to the struct's fields by position, so their order here must follow the
// declaration.
ReleaseTables ReleaseTables::FromTheme() {
  return {SettingsTheme::DailyPages(), SettingsTheme::ColoringPagesInBatch(),
          SettingsTheme::DaysBeforeReleaseBatchOffColoringPages()};
}

const ReleaseTables& InitColoringpageIndex::Releases() const {
  // Read from the theme on the first call and then shared by all instances for the rest of the
  // run. Tables set in releaseTables_ take precedence on every call.
  static const ReleaseTables theme = ReleaseTables::FromTheme();
  return releaseTables_ ? *releaseTables_ : theme;
}

// Needs both the switch on the DayTool and a beta run, so the switch alone changes nothing in a
// normal release.
bool InitColoringpageIndex::UseSecondsAsDays() const {
  DayTool* days = ExistingDayTool();
  return days && days->testWithSecondsInsteadOfDays && AppSettings::IsRunningAsBeta();
}

std::string InitColoringpageIndex::GetCurrentDayStringCoded() const {
  return day_code::Format(ColoringPageModel::Now(), UseSecondsAsDays());
}

// Restores the day that ReleaseNextDailyPage stored under the same key in an earlier run. With no
// stored day, or one that cannot be parsed, the release time is left alone.
void InitColoringpageIndex::ApplyStoredDailyDate(const Page& page) {
  std::string stored = eng::Settings::GetString(DAILY_DATE_PREFIX + page->Name);
  if (stored.empty()) return;
  std::optional<Clock::time_point> released = day_code::Parse(stored);
  if (!released) {
    eng::Log::Warning("InitColor: unreadable release day \"" + stored + "\" of daily page " + page->Name +
                      ", so it counts as not released");
    return;
  }
  page->SetReleaseTime(*released);
  eng::Log::Info("Daily Page releaseDate: " + page->Name + " " + day_code::Format(*released, false));
}

void InitColoringpageIndex::CreateDataListOfDailyPages() {
  // The theme's list holds only names, so each page's release day is put back from the settings as
  // soon as the page is in the index.
  CreateSpecialCategory(C::Daily);
  for (const std::string& name : Releases().dailyPages)
    ApplyStoredDailyDate(AddColoringPageToIndex(name, C::Daily, "", ColoringPageTypes::None));
  LoadDailyMandalasIntoIndex();
}

// Takes the step for a new day: release the next page of the list, or have the day's mandala drawn
// when none is left. Nothing happens without a daily category or while DateTodayCoded is still
// empty.
void InitColoringpageIndex::CheckForANewDay() {
  Category daily = GetCategoryByType(C::Daily);
  if (!daily || DateTodayCoded.empty()) return;
  std::string today = GetCurrentDayStringCoded();
  // The day's drawn page, there or on its way, means the day has had its step.
  if (HasDailyMandalaOf(today)) return;
  Pages pages = GetColoringPagesSpecialCategory(C::Daily);
  std::string stored = eng::Settings::GetString(kDateTodayCodedKey);
  bool seconds = UseSecondsAsDays();
  if (day_code::SameDay(today, stored, seconds) && !ExcludeVisiblePages(pages).empty()) return;
  eng::Log::Info("Check: new day: day: " + DateTodayCoded);
  eng::Log::Info("Check: new day: get current: " + today);
  eng::Log::Info("Check: we have a new day!");
  // Set before the release, because ReleaseNextDailyPage takes the page's release day from this
  // member.
  DateTodayCoded = today;
  eng::Settings::SetString(kDateTodayCodedKey, DateTodayCoded);
  if (!ReleaseNextDailyPage(pages)) {
    DrawDailyMandala(DateTodayCoded);
    return;
  }
  // Fetched again because the release has just changed a page's time. Taking the front relies on
  // the list not being empty, which holds since ReleaseNextDailyPage returned true only after
  // finding a page in it.
  Pages newestFirst = GetColoringPagesSpecialCategory(C::Daily);
  daily->SetThumbnail(newestFirst.front()->GetThumbnailImmediately(false));
}

// The result tells whether the list still had an unreleased page, not whether one was released: an
// unreadable day code also gives true, so no mandala is drawn in its place. The search runs from
// the back, so with A, B and C all unreleased, C goes first and B the next time.
bool InitColoringpageIndex::ReleaseNextDailyPage(const Pages& dailyPages) {
  auto unreleased = std::find_if(dailyPages.rbegin(), dailyPages.rend(),
                                 [](const Page& page) { return page->ReleaseTime() == ColoringPageModel::kNotSet; });
  if (unreleased == dailyPages.rend()) return false;
  const Page& page = *unreleased;
  std::optional<Clock::time_point> day = day_code::Parse(DateTodayCoded);
  if (!day) {
    eng::Log::Warning("InitColor: today's day code \"" + DateTodayCoded + "\" cannot be read; nothing released");
    return true;
  }
  // Stored under the key ApplyStoredDailyDate reads at start; without this the page would count as
  // unreleased again after a restart.
  eng::Settings::SetString(DAILY_DATE_PREFIX + page->Name, DateTodayCoded);
  page->SetReleaseTime(*day);
  eng::Log::Info("InitColor: released daily page " + page->Name);
  return true;
}

// Goes from page name to batch number to days after installation. A page in batch 3, with 14 days
// set for batch 3 and an installation on 1 March at 10:00, is released on 15 March at 10:00. A
// missing link in that chain gives kNotSet, meaning the page has no batch.
InitColoringpageIndex::Clock::time_point InitColoringpageIndex::GetColoringPageBatchReleaseDate(
    const std::string& fileName) const {
  const ReleaseTables& tables = Releases();
  if (tables.pagesInBatch.size() < kMinBatchEntries) return ColoringPageModel::kNotSet;
  auto inBatch = std::find_if(tables.pagesInBatch.begin(), tables.pagesInBatch.end(),
                              [&](const auto& entry) { return entry.first == fileName; });
  if (inBatch == tables.pagesInBatch.end()) return ColoringPageModel::kNotSet;
  auto days = std::find_if(tables.daysBeforeBatch.begin(), tables.daysBeforeBatch.end(),
                           [&](const auto& entry) { return entry.first == inBatch->second; });
  if (days == tables.daysBeforeBatch.end()) {
    eng::Log::Warning("InitColor: batch " + std::to_string(inBatch->second) + " of " + fileName +
                      " has no release day, so the page has no batch");
    return ColoringPageModel::kNotSet;
  }
  std::optional<Clock::time_point> installed = FromLocal(AppSettings::AppInstallDateTime());
  if (!installed) {
    eng::Log::Warning("InitColor: no installation date, so " + fileName + " has no batch");
    return ColoringPageModel::kNotSet;
  }
  // These are days of exactly 24 hours, so a change to or from summer time in between moves the
  // local hour of the release.
  return *installed + std::chrono::days(days->second);
}

void InitColoringpageIndex::CheckAndSetAllBatchedColoringPages() {
  eng::Log::Info("Check: CheckAndSetAllBatchedColoringPages");
  // Pages without a batch date are skipped, so a release time they got elsewhere, such as that of
  // a daily page, is not overwritten.
  for (const Page& page : ColoringPagesIndex)
    if (Clock::time_point date = GetColoringPageBatchReleaseDate(page->Name); date != ColoringPageModel::kNotSet)
      page->SetReleaseTime(date);
  Category newPages = GetCategoryByType(C::New);
  // The new dates may change which pages count as new, so the panel is dropped and built afresh on
  // its next opening. A null category is accepted.
  RemoveThumbnailsOfCategory(newPages);
  SetVisibilityOfTheNewCategory();
  // A user who was looking at that panel has just lost it and is taken back to the overview.
  if (newPages && CurrentCategory == newPages) GoToCategoryOverview();
}

void InitColoringpageIndex::SetVisibilityOfTheNewCategory() {
  eng::Log::Info("Check: SetVisibilityOfTheNewCategory");
  Category newPages = GetCategoryByType(C::New);
  if (!newPages) return;
  std::optional<Pages> visible = GetVisibleColoringPages(GetColoringPagesSpecialCategory(C::New));
  // Taking the front relies on a list that is present having at least one page.
  if (visible) newPages->SetColoringPageAsThumbnail(visible->front());
  newPages->SetPreferredVisibility(visible.has_value());
}

void InitColoringpageIndex::OnApplicationPause(bool paused) {
  // Acts only on the return from the background, and only once the index is built, since both
  // checks work on its categories and pages.
  if (paused || !built_) return;
  if (DayTool* days = DayTool::Instance()) days->SetCurrentDay();
  CheckForANewDay();
  CheckAndSetAllBatchedColoringPages();
}
