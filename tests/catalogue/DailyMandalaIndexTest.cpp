/*
 * Follows the day's generated page from the start of the index, through drawing and writing it to
 * disk, to its place in the Daily category. `SetDay` fixes the date, `Start` makes a new index and
 * runs one frame, and `Land` waits for the background write and runs another frame so the index
 * takes the page in. A second `Start` acts as an app restart, because settings and data folder
 * outlive the index. Settings, data path and log listeners are shared by the whole process, so
 * every test resets them on both sides.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/DailyMandala.h"
#include "catalogue/DayCode.h"
#include "catalogue/InitColoringpageIndex.h"
#include "catalogue/mandalagen/PngFile.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace {

using namespace std::chrono_literals;
using C = ColoringPageCategoryType;

// The index as at a start, with the theme's empty daily list, its saved drawings none and its data
// folder the test's own, so the day's mandala is drawn into that folder's "daily/".
class DailyMandalaIndex : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // Clears what an earlier run with the same process id may have left, since a file for the day
    // would stop the drawing.
    std::filesystem::remove_all(root);
    eng::Application::SetDataPath(root);
    eng::Settings::Open("");
    eng::Settings::DeleteAll();
    listener = eng::Log::AddListener([this](eng::LogLevel, std::string_view line) { log.emplace_back(line); });
    SetDay("2026-03-02");
  }
  void TearDown() override {
    // Writes must be finished before the folder is removed below, or a late one could still be
    // putting its file there.
    eng::fs::WaitForBackgroundWrites();
    eng::fs::ClearFaults();
    // The listener captures this fixture, so it has to go before the fixture does.
    eng::Log::RemoveListener(listener);
    InitColoringpageIndex::ResetForTests();
    eng::Settings::DeleteAll();
    eng::Application::SetDataPath("");
    std::filesystem::remove_all(root);
    CatalogueTest::TearDown();
  }

  // Sets the clock to ten hours into the day. The page's release time is the parsed day itself, so
  // it already lies in the past. `code` must be a real date, as the result is dereferenced
  // unchecked.
  void SetDay(const char* code) { now = *day_code::Parse(code) + 10h; }

  void Start() {
    if (index) {
      eng::GameObject::Destroy(index->gameObject());
      // A frame lets the old index go before the static state is reset and a new one is created.
      engine.Frame(1.0 / 60);
    }
    InitColoringpageIndex::ResetForTests();
    index = eng::GameObject::CreateIn(scene, "Index")->AddComponent<InitColoringpageIndex>();
    // Both listings are empty, so no saved work gets into the index.
    index->SetSavedDrawingSource(
        {[] { return SavedDrawingSource::Listing{}; }, {}, [] { return SavedDrawingSource::Listing{}; }});
    // The component starts in this frame, which also begins the drawing of the day's page.
    engine.Frame(1.0 / 60);
  }
  // Until the page being drawn has landed.
  void Land() {
    // Wait first, then run the frame: the index adds the finished page during a frame, so the
    // other order could miss it.
    eng::fs::WaitForBackgroundWrites();
    engine.Frame(1.0 / 60);
  }

  std::vector<std::string> Daily() const {
    std::vector<std::string> names;
    for (const auto& page : index->GetColoringPagesSpecialCategory(C::Daily)) names.push_back(page->Name);
    return names;
  }
  // Matches part of a line, so tests can leave out the prefix or the changing folder path.
  bool Logged(const std::string& text) const {
    for (const std::string& line : log)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  void PutFile(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    // The "daily" folder does not exist until something is written there, and opening the file
    // would fail without it.
    std::filesystem::create_directories(std::filesystem::path(root + "/" + relative).parent_path());
    std::ofstream(root + "/" + relative, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A blank page in the generator's own form, standing for a page drawn on an earlier day.
  static std::vector<uint8_t> BlankPage() {
    // One zero byte per pixel. The cast to `size_t` makes the multiplication run in that type and
    // not in `int`.
    pagegen::AlphaImage image{pagegen::kPageSize, pagegen::kPageSize,
                              std::vector<uint8_t>(static_cast<size_t>(pagegen::kPageSize) * pagegen::kPageSize, 0)};
    return pagegen::EncodeLineArtPng(image);
  }

  // The process id keeps test processes running side by side out of each other's folder.
  const std::string root =
      (std::filesystem::temp_directory_path() / ("mandala-daily-index-" + std::to_string(::getpid()))).string();
  eng::Engine engine;
  // Declared after `engine`, as members are initialised in this order and the scene comes from the
  // engine.
  eng::Scene& scene = engine.CreateScene("Index");
  InitColoringpageIndex* index = nullptr;
  std::vector<std::string> log;
  int listener = 0;
};

TEST_F(DailyMandalaIndex, TheFirstStartDrawsTheDaysPageWhichLandsInDailyReleasedOnItsDay) {
  Start();
  EXPECT_TRUE(index->DrawingDailyMandala());
  EXPECT_TRUE(Daily().empty());
  // Its tile waits in place while the page is drawn, so the overview does not move when it lands.
  EXPECT_TRUE(index->GetCategoryByType(C::Daily)->IsVisible());

  Land();
  // Hyphens are dropped between day and name: 2026-03-02 becomes daily_20260302.
  ASSERT_EQ(Daily(), std::vector<std::string>{"daily_20260302"});
  InitColoringpageIndex::Page page = index->GetColoringPagesSpecialCategory(C::Daily).front();
  EXPECT_EQ(page->ReleaseTime(), *day_code::Parse("2026-03-02"));
  EXPECT_TRUE(page->IsVisible());
  // The release day is stored under a key made of a fixed prefix and the page name, and is read
  // back on later starts.
  EXPECT_EQ(eng::Settings::GetString("Daily_Date_daily_20260302"), "2026-03-02");
  EXPECT_TRUE(index->GetCategoryByType(C::Daily)->IsVisible());
  EXPECT_EQ(index->GetCategoryByType(C::Daily)->ThumbColoringPage(), page);
  std::string reason;
  std::vector<uint8_t> written;
  eng::fs::FileError error;
  ASSERT_TRUE(eng::fs::ReadFile(root + "/daily/daily_20260302.png", written, error));
  // Drawing the same name again must give the same bytes, so the picture may depend on nothing but
  // the name.
  EXPECT_EQ(written, daily_mandala::DrawPage("daily_20260302", reason));
}

TEST_F(DailyMandalaIndex, TheSameDayDrawsNothingMoreAndTheNextDayPutsItsPageFirst) {
  Start();
  Land();
  Start();
  EXPECT_FALSE(index->DrawingDailyMandala());
  EXPECT_EQ(Daily(), std::vector<std::string>{"daily_20260302"});

  SetDay("2026-03-03");
  // Coming back from a pause checks the day too, so an app left open overnight gets its new page
  // without a restart.
  index->OnApplicationPause(false);
  EXPECT_TRUE(index->DrawingDailyMandala());
  Land();
  EXPECT_EQ(Daily(), (std::vector<std::string>{"daily_20260303", "daily_20260302"}));

  // The day's file there means the same day, whatever the stored day says.
  eng::Settings::SetString("DateTodayCoded", "2026-02-01");
  Start();
  EXPECT_FALSE(index->DrawingDailyMandala());
  EXPECT_EQ(Daily(), (std::vector<std::string>{"daily_20260303", "daily_20260302"}));
}

TEST_F(DailyMandalaIndex, ForeignAndDamagedFilesInTheDailyFolderAreSkippedAndLogged) {
  std::vector<uint8_t> page = BlankPage();
  // The start of the picture stays intact and just the last 20 bytes are missing, so this file is
  // reported as cut short while the text file is no PNG at all.
  std::vector<uint8_t> cut(page.begin(), page.end() - 20);
  std::vector<uint8_t> text = {'n', 'o', 't', 'e', 's'};
  PutFile("daily/daily_20260301.png", page);
  PutFile("daily/daily_20260228.png", cut);
  PutFile("daily/daily_20260227.png", text);
  // The picture is good but February has no 31st, so the name alone must rule the file out.
  PutFile("daily/daily_20260231.png", page);
  PutFile("daily/flower_01.png", page);
  PutFile("daily/daily_20260226.png.tmp", page);
  // A folder with a well-formed page name must not be listed as a page either.
  std::filesystem::create_directories(root + "/daily/daily_20260225.png");
  // The stored day already equals today while today's file is absent. The page is drawn all the
  // same, as the list below shows.
  eng::Settings::SetString("DateTodayCoded", "2026-03-02");
  SetDay("2026-03-02");
  Start();
  Land();

  EXPECT_EQ(Daily(), (std::vector<std::string>{"daily_20260302", "daily_20260301"}));
  EXPECT_TRUE(Logged("skipped " + root + "/daily/daily_20260228.png in daily/: cut short"));
  EXPECT_TRUE(Logged("daily_20260227.png in daily/: not a PNG picture"));
  EXPECT_TRUE(Logged("daily_20260231.png in daily/: not named"));
  EXPECT_TRUE(Logged("flower_01.png in daily/: not named"));
  EXPECT_TRUE(Logged("daily_20260226.png.tmp in daily/: not named"));
  // Without a stored release day a listed page is released on the day of its name.
  EXPECT_EQ(index->GetColoringPagesSpecialCategory(C::Daily).back()->ReleaseTime(), *day_code::Parse("2026-03-01"));
}

TEST_F(DailyMandalaIndex, AFailedWriteAddsNoPageAndTheNextStepDrawsAgain) {
  // Set before the start, because the first frame already begins the page.
  eng::fs::FailWritesAfter(0);
  Start();
  Land();
  EXPECT_TRUE(Daily().empty());
  EXPECT_TRUE(Logged("the daily page daily_20260302 could not be made"));
  EXPECT_FALSE(std::filesystem::exists(root + "/daily/daily_20260302.png"));
  // With no page and no drawing under way, the category's tile no longer holds its place.
  EXPECT_FALSE(index->GetCategoryByType(C::Daily)->IsVisible());

  eng::fs::ClearFaults();
  // Still the same day, so a failed attempt must not count as that day's drawing.
  index->OnApplicationPause(false);
  Land();
  EXPECT_EQ(Daily(), std::vector<std::string>{"daily_20260302"});
}

}  // namespace
