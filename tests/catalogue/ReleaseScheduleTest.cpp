/*
 * Replays app starts and resumes on simulated days and checks which daily pages are released and
 * whether a batched page shows, then checks how day codes are read, written and compared. Each
 * table case clears the settings, stores the installation date, and lets Run carry out its steps;
 * Released and Shown then read the result from the index that the last Start built. SetDay moves
 * the clock value now, so no test waits for a real day. Release dates live in the settings and
 * drawn mandalas in a folder under root, so both have to be cleared between cases.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/DayCode.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/SettingsTheme.h"
#include "persistence/AppSettings.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace {

using namespace std::chrono_literals;
using C = ColoringPageCategoryType;
using Pages = InitColoringpageIndex::Pages;

// Also stored as the installation date, so the day number of a step equals the days since
// installation.
constexpr const char* kFirstDay = "2026-03-01";

// A start of the app, or a return from the background, on a day counted from kFirstDay (at noon).
struct Step {
  enum Action { Start, Resume } action;
  // Day 4, for example, is 2026-03-05, which is where the expected name daily_20260305 comes from.
  int day;
};

struct Case {
  const char* what;
  std::vector<Step> steps;
  // The released daily pages after the last step, newest first; the first batched page's visibility.
  std::vector<std::string> released;
  bool batchedPageShown;
  // Settings written once before the first step, on top of the installation date, as if an earlier
  // run had left them.
  std::vector<std::pair<std::string, std::string>> stored = {};
  // Empty for the two-entry batch table: the first catalogue page in batch 1 (3 days after
  // installation), the second in batch 2 (10 days).
  std::vector<std::pair<std::string, int>> pagesInBatch = {};
};

// The bounds-checked at() throws if the theme has fewer pages than a test needs.
std::string FirstCataloguePage(size_t position) { return SettingsTheme::ColoringPagesInCategory().at(position).first; }

// The index built as at a start, with the test theme's daily series A, B, C and its batch tables; once
// the series has run out, the day's mandala is drawn into a data folder of the test's own.
class ReleaseSchedule : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    eng::Application::SetDataPath(root);
    eng::Settings::Open("");
    eng::Settings::DeleteAll();
    eng::Settings::SetString(AppSettings::APP_INSTALL_DATE_KEY, std::string(kFirstDay) + " 12:00:00");
  }
  void TearDown() override {
    InitColoringpageIndex::ResetForTests();
    eng::Settings::DeleteAll();
    // A write still running could put files back under root after its removal, so the pending ones
    // finish first.
    eng::fs::WaitForBackgroundWrites();
    eng::Application::SetDataPath("");
    std::filesystem::remove_all(root);
    CatalogueTest::TearDown();
  }

  // Day 2 gives 2026-03-03 12:00. The parse result is dereferenced unchecked, so kFirstDay has to
  // stay readable.
  void SetDay(int day) { now = *day_code::Parse(kFirstDay) + 12h + std::chrono::days(day); }

  void StartIndex(const Case& c) {
    // The cases of one test share the fixture, so the first Start of a case also destroys the
    // index that the case before left behind.
    if (index) {
      eng::GameObject::Destroy(index->gameObject());
      engine.Frame(1.0 / 60);
    }
    InitColoringpageIndex::ResetForTests();
    index = eng::GameObject::CreateIn(scene, "Index")->AddComponent<InitColoringpageIndex>();
    ReleaseTables tables;
    tables.dailyPages = {"A", "B", "C"};
    tables.pagesInBatch = c.pagesInBatch.empty() ? std::vector<std::pair<std::string, int>>{{FirstCataloguePage(0), 1},
                                                                                            {FirstCataloguePage(1), 2}}
                                                 : c.pagesInBatch;
    // Batch 1 opens on day 3 and batch 2 on day 10. Batch 7 must stay out of this table, as one
    // case uses it as a batch without a release day.
    tables.daysBeforeBatch = {{1, 3}, {2, 10}};
    // The tables and the drawing source are handed over before the next frame, so the index has
    // them when that frame runs.
    index->SetReleaseTables(tables);
    index->SetSavedDrawingSource(
        {[] { return SavedDrawingSource::Listing{}; }, {}, [] { return SavedDrawingSource::Listing{}; }});
    engine.Frame(1.0 / 60);
  }

  // Each step lasts until a day's drawn mandala has landed.
  void Run(const Case& c) {
    // Without this a mandala drawn in an earlier case would still be on disk. The settings are not
    // cleared here; that is up to the caller.
    std::filesystem::remove_all(root);
    for (const auto& [key, value] : c.stored) eng::Settings::SetString(key, value);
    for (const Step& step : c.steps) {
      SetDay(step.day);
      // A Resume acts on the index that is already there, so a case has to begin with a Start.
      if (step.action == Step::Start) StartIndex(c);
      else index->OnApplicationPause(false);
      // First the background writes end, then one frame lets the engine act on what they finished.
      eng::fs::WaitForBackgroundWrites();
      engine.Frame(1.0 / 60);
    }
  }

  // Keeps the order of the Daily category and skips hidden pages, so comparing the result checks
  // the order as well as the visibility.
  std::vector<std::string> Released() const {
    std::vector<std::string> names;
    for (const auto& page : index->GetColoringPagesSpecialCategory(C::Daily))
      if (page->IsVisible()) names.push_back(page->Name);
    return names;
  }
  // Gives false for a name that is not in the index as well as for a hidden page.
  bool Shown(const std::string& name) const {
    for (const auto& page : index->ColoringPagesIndex)
      if (page->Name == name) return page->IsVisible();
    return false;
  }

  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::string root =
      (std::filesystem::temp_directory_path() / ("mandala-release-" + std::to_string(::getpid()))).string();
  eng::Engine engine;
  // Has to be declared after engine: members are initialised in the order of declaration, and this
  // one calls into it.
  eng::Scene& scene = engine.CreateScene("Index");
  // Not owned here: the object lives in the scene, and StartIndex destroys it before it builds the
  // next.
  InitColoringpageIndex* index = nullptr;
};

// Starts on days 0, 1 and 2 release C, B and A. A start on day 4 then finds the series used up and
// adds that day's mandala, while day 3, without a start, gets no page.
TEST_F(ReleaseSchedule, DailyPagesComeOneADayFromTheEndOfTheListAndBatchesOnTheirDay) {
  using S = Step;
  const std::string p1 = FirstCataloguePage(0), p2 = FirstCataloguePage(1);
  // In the cases with stored days, "March 02, 2026" counts as C's release on day 1: a start on day
  // 2 adds B, and one on day 1 adds nothing because that day has had its page. If C's stored day
  // cannot be read, C counts as not yet released and is picked again.
  const Case cases[] = {
      {"the first start releases C", {{S::Start, 0}}, {"C"}, false},
      {"the next day B", {{S::Start, 0}, {S::Start, 1}}, {"B", "C"}, false},
      {"then A", {{S::Start, 0}, {S::Start, 1}, {S::Start, 2}}, {"A", "B", "C"}, false},
      {"then the day's mandala",
       {{S::Start, 0}, {S::Start, 1}, {S::Start, 2}, {S::Start, 4}},
       {"daily_20260305", "A", "B", "C"},
       true},
      {"two starts a day release one", {{S::Start, 0}, {S::Start, 0}}, {"C"}, false},
      {"a night in the background releases on resume", {{S::Start, 0}, {S::Resume, 1}}, {"B", "C"}, false},
      {"a resume on the same day releases nothing", {{S::Start, 0}, {S::Resume, 0}}, {"C"}, false},
      {"an unreadable stored day leaves the page pickable",
       {{S::Start, 1}},
       {"C"},
       false,
       {{"Daily_Date_C", "the 2nd of March"}, {"DateTodayCoded", "2026-03-01"}}},
      {"the old day form reads",
       {{S::Start, 2}},
       {"B", "C"},
       false,
       {{"Daily_Date_C", "March 02, 2026"}, {"DateTodayCoded", "March 02, 2026"}}},
      {"the old day form on the same day releases nothing",
       {{S::Start, 1}},
       {"C"},
       false,
       {{"Daily_Date_C", "March 02, 2026"}, {"DateTodayCoded", "March 02, 2026"}}},
      {"a batched page is hidden before its day", {{S::Start, 2}}, {"C"}, false},
      {"a 3-day batch appears on day 3 at start", {{S::Start, 3}}, {"C"}, true},
      {"a 3-day batch appears on day 3 on resume", {{S::Start, 2}, {S::Resume, 3}}, {"B", "C"}, true},
      {"one batch entry means no batch", {{S::Start, 0}}, {"C"}, true, {}, {{p1, 1}}},
      {"a batch without a release day means no batch", {{S::Start, 0}}, {"C"}, true, {}, {{p1, 7}, {p2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp clears only for the first case. The release days of one case would otherwise count in
    // the next, and the clearing removes the installation date too, so it is stored again.
    eng::Settings::DeleteAll();
    eng::Settings::SetString(AppSettings::APP_INSTALL_DATE_KEY, std::string(kFirstDay) + " 12:00:00");
    Run(c);
    EXPECT_EQ(Released(), c.released);
    EXPECT_EQ(Shown(p1), c.batchedPageShown);
    EXPECT_TRUE(index->GetCategoryByType(C::Daily)->IsVisible());
  }
}

TEST_F(ReleaseSchedule, TheDayCodesAreStoredInTheInvariantForm) {
  // Run uses only the steps, the stored settings and the batch table, so the expectations are left
  // blank.
  Run({"", {{Step::Start, 0}, {Step::Start, 1}}, {}, false});
  EXPECT_EQ(eng::Settings::GetString("Daily_Date_C"), "2026-03-01");
  EXPECT_EQ(eng::Settings::GetString("Daily_Date_B"), "2026-03-02");
  EXPECT_EQ(eng::Settings::GetString("DateTodayCoded"), "2026-03-02");
  EXPECT_EQ(index->DateTodayCoded, "2026-03-02");
  EXPECT_EQ(index->GetColoringPageByName("B", index->GetCategoryByType(C::Daily))->ReleaseTime(),
            *day_code::Parse("2026-03-02"));
}

struct CodeCase {
  const char* text;
  const char* readAs;  // the "yyyy-MM-dd HH:mm:ss" form of the moment read, or null for unreadable
};

// Day and month need two digits, the date has to exist (30 February is refused), and nothing may
// follow the text. The month name is matched without regard to case. Formatting with seconds gives
// one form to compare, whichever form was read.
TEST(DayCode, ReadsTheInvariantAndTheOldFormAndRefusesTheRest) {
  const CodeCase cases[] = {
      {"2026-03-02", "2026-03-02 00:00:00"},
      {"2026-03-02 13:05:09", "2026-03-02 13:05:09"},
      {"March 02, 2026", "2026-03-02 00:00:00"},
      {"december 31, 2025", "2025-12-31 00:00:00"},
      {"March 02, 2026 01:05:09", "2026-03-02 01:05:09"},
      {"", nullptr},
      {"2026-3-2", nullptr},
      {"2026-02-30", nullptr},
      {"2026-03-02 25:00:00", nullptr},
      {"2026-03-02x", nullptr},
      {"Maart 02, 2026", nullptr},
      {"March 2, 2026", nullptr},
  };
  for (const CodeCase& c : cases) {
    std::optional<day_code::Clock::time_point> read = day_code::Parse(c.text);
    if (!c.readAs) {
      EXPECT_FALSE(read) << c.text;
      continue;
    }
    // Ends the test here, before an empty optional would be dereferenced below.
    ASSERT_TRUE(read) << c.text;
    EXPECT_EQ(day_code::Format(*read, true), c.readAs) << c.text;
  }
}

TEST(DayCode, TheSecondsFormCountsHoursToTwentyFourAndDaysCompareAsDates) {
  auto afternoon = *day_code::Parse("2026-03-02 13:05:09");
  EXPECT_EQ(day_code::Format(afternoon, false), "2026-03-02");
  EXPECT_EQ(day_code::Format(afternoon, true), "2026-03-02 13:05:09");
  // With false only the date counts, whichever form it is written in; with true, one second of
  // difference is enough to tell two moments apart.
  EXPECT_TRUE(day_code::SameDay("2026-03-02", "March 02, 2026", false));
  EXPECT_FALSE(day_code::SameDay("2026-03-02", "2026-03-03", false));
  EXPECT_FALSE(day_code::SameDay("2026-03-02 13:05:09", "2026-03-02 13:05:10", true));
  EXPECT_FALSE(day_code::SameDay("", "", false));
}

}  // namespace
