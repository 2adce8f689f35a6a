/*
 * Tests how the index turns the theme's page list and a listing of saved drawings into categories
 * and pages, and how it looks them up, sorts, filters, copies and picks at random. Most tests call
 * `Build()` directly and need no frame; one lets the engine start the component instead. The saved
 * drawings come from the `listing` member, which a test may change between two loads to act as
 * newly saved work. Log lines are collected as well, so a failed lookup can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/InitColoringpageIndex.h"
#include "chrome/DeviceInfo.h"
#include "chrome/SettingsTheme.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace {

using namespace std::chrono_literals;
using C = ColoringPageCategoryType;
using K = ColoringPageTypes;
using Pages = InitColoringpageIndex::Pages;

std::vector<std::string> Names(const Pages& pages) {
  std::vector<std::string> names;
  for (const auto& page : pages) names.push_back(page->Name);
  return names;
}

// The index on its own scene object, with a saved-drawing listing the test controls.
class IndexBuilderTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // Drops the static state first, so `Instance()` gives each test an index without pages from
    // the test before.
    InitColoringpageIndex::ResetForTests();
    DeviceInfo::ResetForTests();
    index = InitColoringpageIndex::Instance();
    // The lambda reads `listing` on every call, so changes made after setup are seen by the next
    // load.
    index->SetSavedDrawingSource({[this] { return listing; },
                                  [](std::string_view path) {
                                    return path.starts_with("mystery/") ? K::LoadedMysteryPage : K::LoadedColoringPage;
                                  }});
    // No daily pages are listed and none can be drawn, which keeps the page counts equal to the
    // theme's.
    index->SetDailyMandalaSource({[] { return std::vector<std::string>{}; }, nullptr});
    logListener = eng::Log::AddListener([this](eng::LogLevel, std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    // The listener captures this fixture and must not outlive it.
    eng::Log::RemoveListener(logListener);
    CatalogueTest::TearDown();
  }

  void Build() { index->InitializeColoringPagesAtAppStart(); }
  Pages Gallery() const { return index->GetColoringPagesSpecialCategory(C::Saved); }

  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Index");
  InitColoringpageIndex* index = nullptr;
  SavedDrawingSource::Listing listing;
  std::vector<std::string> logLines;
  int logListener = 0;
};

TEST_F(IndexBuilderTest, SpecialCategoriesComeFirstThenContentCategoriesInFirstPageOrder) {
  int finished = 0;
  // Subscribed before building, as the event is raised during the build.
  index->OnInitialisationFinished.Add([&] { ++finished; });
  Build();

  std::vector<std::string> expected = {"Daily", "Saved", "Popular", "OwnDesign", "Empty"};
  // Content categories stand in the order of their first page in the theme list. Names already
  // expected are skipped, so the five special ones keep their places in front.
  for (const auto& [page, category] : SettingsTheme::ColoringPagesInCategory())
    if (std::find(expected.begin(), expected.end(), category) == expected.end()) expected.push_back(category);
  std::vector<std::string> names;
  for (const auto& category : index->CategoriesIndex) names.push_back(category->Name);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(finished, 1);

  std::map<std::string, int> perCategory;
  for (const auto& [page, category] : SettingsTheme::ColoringPagesInCategory()) ++perCategory[category];
  for (const auto& [category, count] : perCategory) {
    EXPECT_EQ(index->GetNumberOfColoringPagesOfCategory(category), count) << category;
    EXPECT_EQ(index->GetColoringPagesOfCategory(index->GetCategoryByName(category)).front()->Category->Name, category);
  }
  // One page per row of the theme list. The saved listing is empty here, so nothing else adds to
  // the count.
  EXPECT_EQ(index->ColoringPagesIndex.size(), SettingsTheme::ColoringPagesInCategory().size());
  EXPECT_FALSE(index->GetCategoryByType(C::Saved)->IsVisible()) << "the gallery has its own screen";
  EXPECT_FALSE(index->GetCategoryByType(C::EmptyPage)->IsVisible());
  EXPECT_TRUE(index->GetCategoryByName("Simple")->IsVisible());
}

TEST_F(IndexBuilderTest, PopularPagesFollowTheThemeListInIndexOrder) {
  Build();
  std::vector<std::string> expected;
  // Walks the page list and not the popular list, because the index order is the one expected.
  for (const auto& [page, category] : SettingsTheme::ColoringPagesInCategory()) {
    const auto& popular = SettingsTheme::popularColoringPages();
    if (std::find(popular.begin(), popular.end(), page) != popular.end()) expected.push_back(page);
  }
  EXPECT_EQ(Names(index->GetColoringPagesSpecialCategory(C::Popular)), expected);
  EXPECT_EQ(index->GetNumberOfColoringPagesInCategory(*index->GetCategoryByType(C::Popular)),
            static_cast<int>(expected.size()));
}

TEST_F(IndexBuilderTest, ThumbnailWidthIsAFractionOfTheScreenWithinBounds) {
  struct Case {
    int width;
    bool weak;
    int size;
  };
  // Normal devices get two thirds of the width, weak ones 40 percent, held between 350 and 700. So
  // 900 gives 600, and 1080 gives 720, cut to 700. On weak devices 1080 gives 432, and 480 gives
  // 192, raised to 350.
  const Case cases[] = {
      {1080, false, 700}, {1080, true, 432}, {480, true, 350},  {480, false, 350},
      {900, false, 600},  {2160, true, 700}, {1000, true, 400},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InitColoringpageIndex::ThumbnailSizeFor(c.width, c.weak), c.size) << c.width << (c.weak ? " weak" : "");
}

TEST_F(IndexBuilderTest, StartingTheComponentSizesThumbnailsAndBuildsOnce) {
  int finished = 0;
  index->OnInitialisationFinished.Add([&] { ++finished; });
  // The default size, still in place because no frame has run and the component has not started.
  EXPECT_EQ(index->ThumbnailSize, 300);
  engine.Frame(1.0 / 60);
  // A second frame proves that the build belongs to the start and does not repeat.
  engine.Frame(1.0 / 60);
  EXPECT_EQ(index->ThumbnailSize, InitColoringpageIndex::ThumbnailSizeFor(1080, DeviceInfo::IsBadDevice()));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(index->ColoringPagesIndex.empty());
}

TEST_F(IndexBuilderTest, OpeningTheGalleryAgainAddsOnlyNewDrawingsAtTheFront) {
  listing = {{"a_share.png", now - 2h}, {"mystery/b_share.raw", now - 1h}};
  Build();
  // Folder, "_share" mark and extension are stripped: "mystery/b_share.raw" becomes "b". It is the
  // newer of the two, so it comes first.
  EXPECT_EQ(Names(Gallery()), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(Gallery().front()->ColoringPageType, K::LoadedMysteryPage);
  EXPECT_EQ(Gallery().front()->ReleaseTime(), now - 1h);

  listing.push_back({"c_share.raw", now});
  // Returns the pages added by this call, while the gallery itself holds all three.
  Pages added = index->LoadAndUpdateSavedColoringPagesToIndex();
  EXPECT_EQ(Names(added), (std::vector<std::string>{"c"}));
  EXPECT_EQ(Names(Gallery()), (std::vector<std::string>{"c", "b", "a"}));
  // With an unchanged listing nothing is new, so names already in the gallery are not added twice.
  EXPECT_TRUE(index->LoadAndUpdateSavedColoringPagesToIndex().empty());
  EXPECT_EQ(index->GetNumberOfColoringPagesOfCategory("Saved"), 3);
  EXPECT_TRUE(index->GetCategoryByType(C::Saved)->EnableDeleteShareButton);
}

TEST_F(IndexBuilderTest, ASavedDrawingNameLosesOnlyATrailingShareMark) {
  Build();
  // Just the last mark is cut: "x_shared_share.png" becomes "x_shared", although "_share" also
  // occurs earlier in the name.
  ASSERT_NE(index->AddSavedColoringPageToIndex("x_shared_share.png"), nullptr);
  EXPECT_EQ(Gallery().front()->Name, "x_shared");
  // The extension plays no part in identity, so this is the same drawing again.
  EXPECT_EQ(index->AddSavedColoringPageToIndex("x_shared_share.raw"), nullptr) << "already in the gallery";
  EXPECT_EQ(index->AddSavedColoringPageToIndex("blank/_share.png"), nullptr) << "nothing left of the name";
  EXPECT_EQ(Gallery().size(), 1u);
}

TEST_F(IndexBuilderTest, ARandomPageIsUniformOverEveryPageIncludingTheLast) {
  Build();
  // A fixed seed makes the draws the same in every run, so the bounds below cannot fail by chance
  // now and then.
  index->SeedRandom(1234);
  Pages popular = index->GetColoringPagesSpecialCategory(C::Popular);
  ASSERT_GE(popular.size(), 3u);
  // Gives every page an expected count of 200. The standard deviation is about 14 at most, so the
  // bounds of 140 and 260 lie more than four deviations away, while a page left out would count 0.
  const int draws = 200 * static_cast<int>(popular.size());
  std::map<std::string, int> seen;
  for (int i = 0; i < draws; ++i) ++seen[index->GetRandomCleanColoringPage(C::Popular)->Name];
  for (const auto& page : popular) {
    EXPECT_GT(seen[page->Name], 140) << page->Name;
    EXPECT_LT(seen[page->Name], 260) << page->Name;
  }

  listing = {{"first_share.png", now - 1h}, {"second_share.png", now}};
  index->LoadAndUpdateSavedColoringPagesToIndex();
  std::map<std::string, int> two;
  // With two pages, leaving out the last would make every draw the same, the clearest form of that
  // mistake.
  for (int i = 0; i < 100; ++i) ++two[index->GetRandomCleanColoringPage(C::Saved)->Name];
  EXPECT_GT(two["first"], 0);
  EXPECT_GT(two["second"], 0);
  EXPECT_EQ(index->GetRandomCleanColoringPage(C::New), nullptr) << "the theme has no new pages";
}

TEST_F(IndexBuilderTest, AnUnknownCategoryNameGivesNoneAndALogLine) {
  Build();
  // Drops the lines logged while building, so the lookup's own line can be counted.
  logLines.clear();
  EXPECT_EQ(index->GetCategoryByName("Nope"), nullptr);
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("Nope"), std::string::npos);
  EXPECT_EQ(index->GetNumberOfColoringPagesOfCategory("Nope"), 0);
  // A null category, such as a failed lookup returns, is accepted and finds nothing.
  EXPECT_EQ(index->GetColoringPageByName("mandala_simple_01", nullptr), nullptr);
  EXPECT_NE(index->GetColoringPageByName("mandala_simple_01", index->GetCategoryByName("Simple")), nullptr);
}

TEST_F(IndexBuilderTest, ACopyForSavingKeepsNameCategoryAndKindOnly) {
  Build();
  auto original = index->GetColoringPagesSpecialCategory(C::Popular).front();
  // Thumbnail, release time and tile are set on the original so that their absence in the copy
  // means something.
  original->SetThumbnail(Picture());
  original->SetReleaseTime(now - 1h);
  eng::GameObject* tile = eng::GameObject::Create("tile");
  original->AddLinkedUIInstance(tile);

  auto copy = InitColoringpageIndex::CopyCleanColoringPageForSaving(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->Name, original->Name);
  EXPECT_EQ(copy->Category, original->Category);
  EXPECT_EQ(copy->ColoringPageType, original->ColoringPageType);
  EXPECT_FALSE(copy->PopularPage);
  EXPECT_EQ(copy->Thumbnail(), nullptr);
  EXPECT_EQ(copy->ReleaseTime(), ColoringPageModel::kNotSet);
  EXPECT_TRUE(copy->UIInstances.empty());
  // No release time is set and the category is a content one, so the copy shows.
  EXPECT_TRUE(copy->IsVisible());
  EXPECT_EQ(InitColoringpageIndex::CopyCleanColoringPageForSaving(nullptr), nullptr);
}

TEST_F(IndexBuilderTest, TheBlankSheetIsAnEmptyPageOutsideTheIndex) {
  Build();
  // Counted before the sheet is made, to prove that creating it does not add it to the index.
  size_t pages = index->ColoringPagesIndex.size();
  auto sheet = index->CreateNewClearEmptyColoringSheet();
  EXPECT_EQ(sheet->Name, "ClearColoring");
  EXPECT_EQ(sheet->ColoringPageType, K::CleanClearPage);
  EXPECT_EQ(sheet->Category, index->GetCategoryByType(C::EmptyPage));
  EXPECT_EQ(index->ColoringPagesIndex.size(), pages);
}

TEST_F(IndexBuilderTest, SortsAndVisibilityFilters) {
  auto page = [&](const char* name, Clock::time_point released) {
    auto p = std::make_shared<ColoringPageModel>(name, Category(C::NormalContent), K::CleanColoringPage);
    p->SetReleaseTime(released);
    return p;
  };
  // Deliberately out of time order, so neither sort direction can pass by leaving the list alone.
  Pages pages = {page("mid", now - 1h), page("future", now + 1h), page("old", now - 2h)};
  // True sorts oldest first, false newest first.
  EXPECT_EQ(Names(InitColoringpageIndex::SortByStoredTime(pages, true)),
            (std::vector<std::string>{"old", "mid", "future"}));
  EXPECT_EQ(Names(InitColoringpageIndex::SortByStoredTime(pages, false)),
            (std::vector<std::string>{"future", "mid", "old"}));
  // The name says what is dropped: excluding visible pages leaves the one whose release is still
  // to come.
  EXPECT_EQ(Names(InitColoringpageIndex::ExcludeVisiblePages(pages)), (std::vector<std::string>{"future"}));
  EXPECT_EQ(Names(InitColoringpageIndex::ExcludeInVisiblePages(pages)), (std::vector<std::string>{"mid", "old"}));
  // A list holding a single page gives no value, even though "mid" was released an hour ago and is
  // visible.
  EXPECT_FALSE(InitColoringpageIndex::GetVisibleColoringPages({pages[0]}).has_value());
  // Valid positions are 0 to 2, so 3 is the first one past the end. It gives null, as does a
  // negative position.
  EXPECT_EQ(InitColoringpageIndex::GetColoringPageAtIndex(pages, 3), nullptr);
  EXPECT_EQ(InitColoringpageIndex::GetColoringPageAtIndex(pages, -1), nullptr);
}

TEST_F(IndexBuilderTest, CategoriesCountPagesOnlyWhileTheIndexExists) {
  Build();
  // The shared pointer keeps the category alive after the index is gone, so it can still be asked.
  auto simple = index->GetCategoryByName("Simple");
  EXPECT_TRUE(simple->AutoVisiblityStatus());
  eng::GameObject::Destroy(index->gameObject());
  engine.Frame(1.0 / 60);
  // The category asks the index for its pages, and without an index it must come out as not
  // visible.
  EXPECT_FALSE(simple->AutoVisiblityStatus());
}

}  // namespace
