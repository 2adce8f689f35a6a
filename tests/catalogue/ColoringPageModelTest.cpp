/*
 * Checks a single page model in isolation: how newness and visibility follow from category, kind
 * and release time, which change events it raises, what a copy carries over, and when it asks the
 * thumbnail source for a picture. Times are offsets from the fixture's `now`, so limits can be
 * tested to the second. Tests with tiles create an engine and a scene first, because a tile is a
 * game object. The thumbnail tests install a fake through a static setter, so the source belongs
 * to the class and not to one page.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/CategoryModel.h"
#include "catalogue/ColoringPageModel.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace {

using namespace std::chrono_literals;
using C = ColoringPageCategoryType;
using K = ColoringPageTypes;

using ColoringPageModelTest = CatalogueTest;

// Both limits are inclusive: a normal page aged exactly 5 * 24h is still new and one second more
// ends it, while a daily page has the same edge at 24h. A release time in the future also counts
// as new, and an unset one does not.
TEST_F(ColoringPageModelTest, IsNewWithinFiveDaysOrOneDayForDailyPagesAndNeverForSavedWork) {
  struct Case {
    C category;
    std::optional<std::chrono::seconds> age;  // none: release time not set
    bool isNew;
  };
  const Case cases[] = {
      {C::NormalContent, 5 * 24h, true},      {C::NormalContent, 5 * 24h + 1s, false},
      {C::NormalContent, 0s, true},           {C::NormalContent, -1h, true},
      {C::NormalContent, std::nullopt, false}, {C::Popular, 4 * 24h, true},
      {C::Daily, 24h, true},                  {C::Daily, 24h + 1s, false},
      {C::Daily, 25h, false},                 {C::OwnDesign, 0s, false},
      {C::Saved, 0s, false},
  };
  for (const Case& c : cases) {
    ColoringPageModel page("mandala_simple_01", Category(c.category), K::CleanColoringPage);
    // An age of -1h gives `now + 1h`, a release still to come. Without an age the setter is not
    // called, so the page keeps its unset release time.
    if (c.age) page.SetReleaseTime(now - *c.age);
    EXPECT_EQ(page.IsNew(), c.isNew) << "category " << static_cast<int>(c.category) << ", age "
                                     << (c.age ? c.age->count() : -1) << " s";
  }
}

// A clean page is hidden until its release time, with the exact moment already counting as
// released. When no time is set the category decides: normal content shows, Daily and New stay
// hidden. Loaded and created kinds show whatever the time or category, as the drawing saved with a
// time 24h ahead proves.
TEST_F(ColoringPageModelTest, VisibilityFollowsKindCategoryAndReleaseTime) {
  struct Case {
    K kind;
    C category;
    std::optional<std::chrono::seconds> releasedIn;  // none: not set; positive: in the future
    bool visible;
  };
  const Case cases[] = {
      {K::CleanColoringPage, C::NormalContent, std::nullopt, true},
      {K::CleanColoringPage, C::NormalContent, -1s, true},
      {K::CleanColoringPage, C::NormalContent, 0s, true},
      {K::CleanColoringPage, C::NormalContent, 1s, false},
      {K::CleanColoringPage, C::Daily, std::nullopt, false},
      {K::CleanColoringPage, C::New, std::nullopt, false},
      {K::CleanColoringPage, C::Daily, -24h, true},
      {K::None, C::Daily, std::nullopt, false},
      {K::CleanMysteryPage, C::Daily, std::nullopt, false},
      {K::CleanClearPage, C::EmptyPage, 1h, false},
      {K::LoadedColoringPage, C::Saved, 24h, true},
      {K::LoadedClearPage, C::Daily, std::nullopt, true},
      {K::LoadedMysteryPage, C::Saved, 24h, true},
      {K::ColoredLoadedMandala, C::Saved, 24h, true},
      {K::CleanCreatedMandala, C::OwnDesign, 24h, true},
      {K::CleanLoadedMandala, C::New, std::nullopt, true},
  };
  for (const Case& c : cases) {
    ColoringPageModel page("page", Category(c.category), c.kind);
    // Setting the time derives the visibility again. The cases without a time therefore test what
    // the constructor derived.
    if (c.releasedIn) page.SetReleaseTime(now + *c.releasedIn);
    EXPECT_EQ(page.IsVisible(), c.visible) << "kind " << static_cast<int>(c.kind) << ", category "
                                           << static_cast<int>(c.category);
  }
}

TEST_F(ColoringPageModelTest, AFutureReleaseShowsOnlyWhenVisibilityIsDerivedAgain) {
  eng::Engine engine;
  engine.CreateScene("Index");
  auto page = std::make_shared<ColoringPageModel>("page", Category(C::NormalContent), K::CleanColoringPage);
  page->SetReleaseTime(now + 1h);
  eng::GameObject* tile = eng::GameObject::Create("tile");
  // The page is already hidden when the tile is linked, and the tile must be inactive without a
  // further change to the page.
  page->AddLinkedUIInstance(tile);
  ASSERT_FALSE(page->IsVisible());
  ASSERT_FALSE(tile->activeSelf());

  // The release was set to one hour after the old `now`, so moving on two hours puts it one hour
  // in the past.
  now += 2h;
  EXPECT_FALSE(page->IsVisible()) << "visibility is stored, not read from the clock";
  // This works out what the visibility would be at the present time but does not store it, so it
  // can differ from `IsVisible()`.
  EXPECT_TRUE(page->GetAutoVisiblityStatus());

  // Stores the derived value and passes it on to the linked tiles.
  page->SetAutoVisibilityStatus();
  EXPECT_TRUE(page->IsVisible());
  EXPECT_TRUE(tile->activeSelf());
}

TEST_F(ColoringPageModelTest, TilesFollowVisibilityAndDestroyedOnesAreLeftAlone) {
  eng::Engine engine;
  engine.CreateScene("Index");
  auto page = std::make_shared<ColoringPageModel>("page", Category(C::NormalContent), K::CleanColoringPage);
  eng::GameObject* kept = eng::GameObject::Create("kept");
  eng::GameObject* destroyed = eng::GameObject::Create("destroyed");
  page->AddLinkedUIInstance(kept);
  page->AddLinkedUIInstance(destroyed);
  eng::GameObject::Destroy(destroyed);
  // The frame lets the destruction take effect, so the model meets a dead tile in the next step.
  engine.Frame(1.0 / 60);

  // One second ahead is enough to hide the page, which makes the model go through its tiles, the
  // destroyed one included.
  page->SetReleaseTime(now + 1s);

  EXPECT_FALSE(kept->activeSelf());
  // The entry of a destroyed tile stays in the list, so code that walks `UIInstances` must check
  // each entry before using it.
  ASSERT_EQ(page->UIInstances.size(), 2u);
  EXPECT_FALSE(page->UIInstances[1]) << "a destroyed tile reads as empty";
}

TEST_F(ColoringPageModelTest, EachChangeRaisesItsKind) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below cannot capture. That is why they call the
    // static `Now()` and `Picture()` and do not read the fixture's members.
    void (*act)(ColoringPageModel&);
    std::vector<DataObjectChange> raised;
  };
  // A new release time raises `UI`, yet deriving the visibility by itself raises nothing, and
  // neither does linking a null tile.
  const Case cases[] = {
      {"release time", [](ColoringPageModel& p) { p.SetReleaseTime(ColoringPageModel::Now()); }, {DataObjectChange::UI}},
      {"thumbnail", [](ColoringPageModel& p) { p.SetThumbnail(CatalogueTest::Picture()); }, {DataObjectChange::Update}},
      {"move to top", [](ColoringPageModel& p) { p.MoveToTopOfPage(); }, {DataObjectChange::MoveToTopOfPage}},
      {"visibility", [](ColoringPageModel& p) { p.SetAutoVisibilityStatus(); }, {}},
      {"tile", [](ColoringPageModel& p) { p.AddLinkedUIInstance(nullptr); }, {}},
  };
  for (const Case& c : cases) {
    ColoringPageModel page("page", K::CleanColoringPage);
    std::vector<DataObjectChange> raised;
    // Subscribed after construction, so the list holds just what the action raises.
    page.OnColoringPageDataChanged.Add([&](DataObjectChange change) { raised.push_back(change); });
    c.act(page);
    // Comparing the whole list also catches a kind raised twice or an extra one beside the
    // expected kind.
    EXPECT_EQ(raised, c.raised) << c.what;
  }
}

TEST_F(ColoringPageModelTest, ACopyKeepsThePagesDataButNotItsSubscribersOrTiles) {
  eng::Engine engine;
  engine.CreateScene("Index");
  auto category = Category(C::NormalContent);
  ColoringPageModel original("mandala_medium_03", category, K::CleanColoringPage);
  original.PopularPage = true;
  original.SetReleaseTime(now - 1h);
  original.AddLinkedUIInstance(eng::GameObject::Create("tile"));
  int originalEvents = 0;
  // Added after the original's own changes, so the counter starts at zero and could rise only
  // through a later change.
  original.OnColoringPageDataChanged.Add([&](DataObjectChange) { ++originalEvents; });

  auto copy = std::make_shared<ColoringPageModel>(original);
  // Setting a thumbnail raises an event. Had the copy taken over the subscriber list,
  // `originalEvents` would become 1.
  copy->SetThumbnail(Picture());

  EXPECT_EQ(copy->Name, "mandala_medium_03");
  EXPECT_EQ(copy->Category, category);
  EXPECT_EQ(copy->ColoringPageType, K::CleanColoringPage);
  EXPECT_TRUE(copy->PopularPage);
  EXPECT_EQ(copy->ReleaseTime(), now - 1h);
  EXPECT_TRUE(copy->UIInstances.empty());
  EXPECT_EQ(originalEvents, 0);
  // The picture given to the copy must not reach the page it was copied from.
  EXPECT_EQ(original.Thumbnail(), nullptr);
}

TEST_F(ColoringPageModelTest, ANewPageStartsBlackWithNoReleaseTimeAndNoThumbnail) {
  ColoringPageModel page("mandala_simple_02", Category(C::NormalContent), K::CleanColoringPage);
  EXPECT_EQ(page.ThumbnailColor, eng::Color::Black());
  // An unset release time is a marker value of the same type, so callers compare with `kNotSet`
  // before they calculate with it.
  EXPECT_EQ(page.ReleaseTime(), ColoringPageModel::kNotSet);
  EXPECT_EQ(page.Thumbnail(), nullptr);
  EXPECT_TRUE(page.UIInstances.empty());
  EXPECT_EQ(page.YOffsetThumbail, 0);
}

// Records what the model asks of the thumbnail loader.
struct FakeThumbnailSource : ThumbnailSource {
  // Holding the shared pointer keeps a queued page alive until the queue entry goes.
  void Queue(std::shared_ptr<ColoringPageModel> page, bool priority) override {
    queued.push_back({std::move(page), priority});
  }
  // Hands back `loaded` without touching the page, so storing the result is left to the model. A
  // null `loaded` plays a failed load.
  std::shared_ptr<eng::Sprite> LoadNow(ColoringPageModel&) override {
    ++loads;
    return loaded;
  }
  struct Queued {
    std::shared_ptr<ColoringPageModel> page;
    bool priority;
  };
  std::vector<Queued> queued;
  std::shared_ptr<eng::Sprite> loaded;
  int loads = 0;
};

TEST_F(ColoringPageModelTest, BatchedThumbnailsAreQueuedOnceMissingWithNewPagesFirst) {
  struct Case {
    std::chrono::hours age;
    bool priority;
  };
  // Priority goes with newness: one hour is within the five days of normal content, ten days are
  // not.
  const Case cases[] = {{1h, true}, {10 * 24h, false}};
  for (const Case& c : cases) {
    // A new source for each case, so the queue starts empty and the size checks hold.
    FakeThumbnailSource source;
    ColoringPageModel::SetThumbnailSource(&source);
    auto page = std::make_shared<ColoringPageModel>("page", Category(C::NormalContent), K::CleanColoringPage);
    page->SetReleaseTime(now - c.age);

    // The first request returns at once with nothing and leaves an entry in the queue.
    EXPECT_EQ(page->GetThumbnailBatched(), nullptr);
    ASSERT_EQ(source.queued.size(), 1u);
    EXPECT_EQ(source.queued[0].page, page);
    EXPECT_EQ(source.queued[0].priority, c.priority) << c.age.count() << " h old";

    auto thumb = Picture();
    // The fake never delivers a picture, so the test does it here in the loader's place.
    page->SetThumbnail(thumb);
    EXPECT_EQ(page->GetThumbnailBatched(), thumb);
    EXPECT_EQ(source.queued.size(), 1u) << "a loaded thumbnail is not queued again";
  }
}

TEST_F(ColoringPageModelTest, QueueingWithoutASourceOrAnOwnerDoesNothing) {
  // Must come before the source is set below, as these calls test the case of no source.
  auto shared = std::make_shared<ColoringPageModel>("page", K::CleanColoringPage);
  EXPECT_EQ(shared->GetThumbnailBatched(), nullptr);
  EXPECT_EQ(shared->GetThumbnailImmediately(true), nullptr);

  FakeThumbnailSource source;
  ColoringPageModel::SetThumbnailSource(&source);
  // Lives on the stack with no shared pointer owning it. The queue takes shared pointers, so there
  // is nothing it could be given.
  ColoringPageModel unowned("page", K::CleanColoringPage);
  unowned.LoadThumbnailBatched(true);
  EXPECT_TRUE(source.queued.empty());
}

TEST_F(ColoringPageModelTest, ImmediateThumbnailsLoadWhenMissingOrAskedAndKeepAGoodOneOnFailure) {
  FakeThumbnailSource source;
  ColoringPageModel::SetThumbnailSource(&source);
  ColoringPageModel page("page", K::LoadedColoringPage);
  int events = 0;
  page.OnColoringPageDataChanged.Add([&](DataObjectChange) { ++events; });

  source.loaded = Picture();
  auto first = source.loaded;
  EXPECT_EQ(page.GetThumbnailImmediately(false), first) << "nothing loaded yet, so it loads";
  // The stored picture answers the second request, which is why the load count stays at 1.
  EXPECT_EQ(page.GetThumbnailImmediately(false), first);
  EXPECT_EQ(source.loads, 1);

  source.loaded = Picture();
  // Passing true forces a load although a picture is present, and the result replaces the stored
  // one.
  EXPECT_EQ(page.GetThumbnailImmediately(true), source.loaded);
  EXPECT_EQ(page.Thumbnail(), source.loaded);
  EXPECT_EQ(source.loads, 2);

  auto good = source.loaded;
  // The forced load now fails, and the page must return and keep its earlier picture.
  source.loaded = nullptr;
  EXPECT_EQ(page.GetThumbnailImmediately(true), good);
  EXPECT_EQ(events, 0) << "loading at once tells no tile";
}

}  // namespace
