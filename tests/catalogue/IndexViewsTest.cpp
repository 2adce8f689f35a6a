/*
 * Drives the index screen through category openings, returns, taps and screen changes and checks
 * what the player would see. A typical test opens a category through the index, lets frames or
 * seconds pass, and then reads active flags, anchors, tile names and log lines. Slides, thumbnail
 * loading and destruction are spread over frames, so where a wait stands between two checks is
 * part of what is tested. Raw tile pointers hold only while their panel exists; after a step that
 * may destroy it, the tile is looked up again or held by a reference that turns null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/catalogue/IndexSceneFixture.h"

namespace index_test {
namespace {

using namespace std::chrono_literals;

// Hidden categories have a tile too, only inactive, so tile i belongs to category i and the two
// lists can be compared by position.
TEST_F(IndexScene, TheOverviewHasATileForEveryCategoryShownWhileItIsVisible) {
  const std::vector<Transform*>& tiles = index->CategoryOverviewLayoutGroup->children();
  ASSERT_EQ(tiles.size(), index->CategoriesIndex.size());
  for (size_t i = 0; i < tiles.size(); ++i) {
    const Category& category = index->CategoriesIndex[i];
    EXPECT_EQ(tiles[i]->gameObject()->name(), category->Name);
    EXPECT_EQ(tiles[i]->gameObject()->activeSelf(), category->IsVisible()) << category->Name;
  }
  EXPECT_TRUE(Simple()->IsVisible());
  EXPECT_FALSE(index->GetCategoryByType(ColoringPageCategoryType::OwnDesign)->IsVisible()) << "no designs to show yet";
}

TEST_F(IndexScene, OpeningACategorySlidesItsTilesInAndTheOverviewOut) {
  std::vector<std::pair<ScreenName, ScreenName>> animationsEnded;
  // The event passes the names of the screen left and the screen entered, and the handler keeps
  // them in order of arrival, so a second ending would show as a second entry.
  WindowManager::OnAfterScreenChangeAnimation.Add(
      [&](ScreenName from, ScreenName to) { animationsEnded.emplace_back(from, to); }, this);
  Category simple = Simple();
  index->OpenCategory(simple);

  GameObject* panel = Panel(simple);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->name(), "Simple");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(Names(Tiles(simple)), Names(index->GetColoringPagesOfCategory(simple)));
  EXPECT_TRUE(index->IsCategoryOpen());
  EXPECT_TRUE(index->categoryBackButton->activeSelf());
  // Anchors run from 0 to 1 across the parent, so an x of 2 puts the panel's left edge two parent
  // widths to the right of the parent's own.
  EXPECT_EQ(panel->transform()->anchorMin(), (eng::Vec2{2, 0})) << "a new panel waits outside";

  Seconds(0.25);
  float halfway = panel->transform()->anchorMin().x;
  // Only the open range between the start at 2 and the end at 0 is required, which leaves the
  // curve of the slide free.
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 2.0f);
  EXPECT_TRUE(animationsEnded.empty());

  // With the earlier 0.25 this makes 0.55 seconds, by which time the slide has to be over.
  Seconds(0.3);
  EXPECT_EQ(panel->transform()->anchorMin(), (eng::Vec2{0, 0}));
  EXPECT_EQ(panel->transform()->anchorMax(), (eng::Vec2{1, 1}));
  CategoryPanel* slides = panel->GetComponent<CategoryPanel>();
  ASSERT_TRUE(slides);
  EXPECT_TRUE(slides->slider->activeSelf());
  // The overview is switched off as well as moved: both its x anchors end on the same outside
  // value.
  EXPECT_FALSE(overview->activeSelf());
  EXPECT_EQ(overview->transform()->anchorMin().x, CategoryOverviewPanel::OUTSIDE_ANCHOR_X);
  EXPECT_EQ(overview->transform()->anchorMax().x, CategoryOverviewPanel::OUTSIDE_ANCHOR_X);
  WindowManager* windows = WindowManager::Instance();
  ASSERT_EQ(animationsEnded.size(), 1u);
  EXPECT_EQ(animationsEnded[0], std::make_pair(windows->LastScreenName(), windows->CurrentScreenName()));
  // The handler refers to the local vector, so it is removed while that vector still exists.
  WindowManager::OnAfterScreenChangeAnimation.Remove(this);
}

// Whichever slide ends last, the panel ends off and the overview on, where it was.
TEST_F(IndexScene, OpeningAndReturningAtOnceEndsOnTheOverview) {
  // The waits put the return at different points of the opening, from before it has moved at all
  // to late. The panel outlives the return, so the second and third rounds also cover opening a
  // category whose panel already exists.
  for (double before : {0.0, 0.2, 0.45}) {
    Category simple = Simple();
    index->OpenCategory(simple);
    Seconds(before);
    index->GoToCategoryOverview();
    // Longer than the 0.55 seconds in which an opening slide is seen to finish, so both slides are
    // over before anything is checked.
    Seconds(0.6);
    GameObject* panel = Panel(simple);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->activeSelf()) << before;
    EXPECT_TRUE(overview->activeSelf()) << before;
    EXPECT_EQ(overview->transform()->anchorMin(), (eng::Vec2{0, 0})) << before;
    EXPECT_EQ(overview->transform()->anchorMax(), (eng::Vec2{1, 1})) << before;
    EXPECT_FALSE(index->IsCategoryOpen());
    EXPECT_FALSE(index->categoryBackButton->activeSelf());
  }
}

TEST_F(IndexScene, TwoQuickTapsOnATileOpenItsPageOnce) {
  Category simple = Simple();
  Page page = SimplePage(0);
  index->OpenCategory(simple);
  ColoringPageThumbnail* tile = TileOf(page);
  ASSERT_TRUE(tile);
  tile->OnClick();
  // The second tap falls in the same frame as the first, before the session has had a frame to
  // open the page.
  tile->OnClick();
  EXPECT_TRUE(tile->waitImage->activeSelf());
  Frames(1);
  // Entering the canvas destroys the tiles, so the tile is looked up afresh; if it still exists,
  // it gets a third tap, which must not open the page again either.
  if (TileOf(page)) TileOf(page)->OnClick();
  Frames(6);
  // Whole lines are compared, so a longer line that merely contains these words does not count.
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "Start coloring"), 1) << "the session is asked once";
  EXPECT_EQ(canvasOpenings, 1);
  EXPECT_EQ(Coloring::Instance()->CurrentDrawing()->ColoringPage->Name, page->Name);
  EXPECT_EQ(index->CurrentActiveThumbnail, page);
}

// The second of two tiles tapped in one frame finds the session busy with the first.
TEST_F(IndexScene, ARefusedOpeningLeavesTheTileReadyForAnotherTap) {
  Category simple = Simple();
  Page first = SimplePage(0), second = SimplePage(1);
  index->OpenCategory(simple);
  // Both tiles are fetched before the first tap, so that the two taps follow each other without a
  // frame between them.
  ColoringPageThumbnail* opened = TileOf(first);
  ColoringPageThumbnail* refused = TileOf(second);
  opened->OnClick();
  refused->OnClick();
  Frames(1);
  EXPECT_TRUE(opened->userClickedAtThisColoringPage);
  // The flag marks a tile whose tap is being carried out. If a refusal left it set, the tile would
  // still count as tapped; here it is back to false after one frame.
  EXPECT_FALSE(refused->userClickedAtThisColoringPage);
  // The thumbnail may or may not have loaded by now, so the wait mark is checked against that: on
  // while there is no thumbnail, off once there is one.
  EXPECT_EQ(refused->waitImage->activeSelf(), second->Thumbnail() == nullptr);
  Frames(6);
  EXPECT_EQ(canvasOpenings, 1);
  EXPECT_EQ(Coloring::Instance()->CurrentDrawing()->ColoringPage->Name, first->Name);
}

TEST_F(IndexScene, TilesGoAFrameAfterEnteringTheCanvasAndComeBackOnTheNextOpening) {
  Category simple = Simple();
  index->OpenCategory(simple);
  Seconds(0.6);
  // A reference turns null when its object is destroyed, so it can still be tested after the panel
  // has gone, which a raw pointer could not.
  eng::Ref<GameObject> panel = Panel(simple);
  Page page = index->GetColoringPagesOfCategory(simple).front();
  ASSERT_EQ(page->UIInstances.size(), 1u);

  WindowManager::Instance()->SwitchToPage(ScreenType::canvas);
  // The switch itself leaves the panel standing; it goes during the frame that follows.
  EXPECT_TRUE(panel);
  Frames(1);
  EXPECT_FALSE(panel);
  EXPECT_FALSE(simple->CategoryContainer);
  // The page outlives its tiles, so its list of them has to be emptied, or the next opening would
  // leave it with more than the one tile expected below.
  EXPECT_TRUE(page->UIInstances.empty());

  WindowManager::Instance()->SwitchToPage(ScreenType::index);
  index->OpenCategory(simple);
  ASSERT_TRUE(Panel(simple));
  EXPECT_EQ(Names(Tiles(simple)), Names(index->GetColoringPagesOfCategory(simple)));
  EXPECT_EQ(page->UIInstances.size(), 1u);
}

TEST_F(IndexScene, OpeningTheGalleryAgainAddsTilesOnlyForNewDrawingsAtTheFront) {
  // A fixed start time makes the ages of the drawings, and with them the order of the tiles, the
  // same in every run.
  auto start = ColoringPageModel::Clock::time_point(std::chrono::seconds(1'700'000'000));
  // The listing runs from oldest to newest while the tiles run from newest to oldest, and the
  // names lose their `_share.png`: `a_share.png` followed by `b_share.png` gives the tiles b, a.
  SavedDrawingSource::Listing listing = {{"a_share.png", start}, {"b_share.png", start + 1h}};
  // The source reads the local listing by reference, so drawings added to it later turn up the
  // next time the gallery is opened.
  index->SetSavedDrawingSource(
      {[&] { return listing; }, [](std::string_view) { return ColoringPageTypes::LoadedColoringPage; }});
  index->OpenCategory(Gallery());
  std::vector<GameObject*> before = Tiles(Gallery());
  EXPECT_EQ(Names(before), (std::vector<std::string>{"b", "a"}));

  index->GoToCategoryOverview();
  Seconds(0.6);
  listing.push_back({"c_share.png", start + 2h});
  listing.push_back({"d_share.png", start + 3h});
  index->OpenCategory(Gallery());
  std::vector<GameObject*> after = Tiles(Gallery());
  EXPECT_EQ(Names(after), (std::vector<std::string>{"d", "c", "b", "a"}));
  // The objects themselves are compared, not their names: d and c take positions 0 and 1, so b's
  // old tile moves from 0 to 2 and a's from 1 to 3.
  EXPECT_EQ(after[2], before[0]) << "the tiles already there stay";
  EXPECT_EQ(after[3], before[1]);
}

TEST_F(IndexScene, TheEmptyGalleryTextShowsHalfASecondAfterOpeningAndGoesOnReturn) {
  index->SetSavedDrawingSource({[] { return SavedDrawingSource::Listing{}; }, {}});
  index->OpenCategory(Gallery());
  // 0.45 seconds stop just short of the half second, and the 0.1 that follow bring the total to
  // 0.55, just past it.
  Seconds(0.45);
  EXPECT_FALSE(index->MyWorkEmptyText->activeSelf());
  Seconds(0.1);
  EXPECT_TRUE(index->MyWorkEmptyText->activeSelf());
  index->GoToCategoryOverview();
  // No frame runs in between, so the return has to hide the text at once.
  EXPECT_FALSE(index->MyWorkEmptyText->activeSelf());

  index->OpenCategory(Gallery());
  // The gallery's half second is still running when Simple opens. Waiting a whole second then
  // shows that the delayed text was dropped and not merely late.
  index->OpenCategory(Simple());
  Seconds(1);
  EXPECT_FALSE(index->MyWorkEmptyText->activeSelf()) << "opening another category cancels it";
}

TEST_F(IndexScene, APageWithoutItsPictureShowsTheMissingMarkAndOpensNothing) {
  Category simple = Simple();
  // Pages count from 0 and the first two have pictures, so position 2 is the first page without
  // one.
  Page page = SimplePage(kPagesWithPicture);
  index->OpenCategory(simple);
  ColoringPageThumbnail* tile = TileOf(page);
  ASSERT_TRUE(tile);
  EXPECT_TRUE(tile->waitImage->activeSelf());
  // The missing mark depends on the failed load, so the queue has to run empty before the marks
  // can be checked.
  DrainThumbnails();
  EXPECT_TRUE(Logged("Error loading coloringPage: " + page->Name));
  EXPECT_TRUE(tile->missingImage->activeSelf());
  EXPECT_FALSE(tile->waitImage->activeSelf());
  EXPECT_FALSE(tile->thumbImage->activeSelf());

  tile->OnClick();
  Frames(4);
  EXPECT_EQ(canvasOpenings, 0);
  // The tap is turned down and the flag cleared, as with a refused opening.
  EXPECT_FALSE(tile->userClickedAtThisColoringPage);
  EXPECT_TRUE(Logged("not opening " + page->Name));
}

TEST_F(IndexScene, ADestroyedTileLeavesTheThumbnailItSharedAlone) {
  Category simple = Simple();
  Page page = SimplePage(0);
  index->OpenCategory(simple);
  DrainThumbnails();
  ASSERT_TRUE(page->Thumbnail());
  // Holding the texture and a copy of its pixels lets the test tell apart a thumbnail that was
  // replaced and one whose content was changed.
  std::shared_ptr<eng::Texture2D> texture = page->Thumbnail()->texture();
  std::vector<eng::Color32> pixels = texture->GetPixels32();
  // Taken while the page has a single tile, so `kept` is certain to be the one that is not
  // destroyed below.
  ColoringPageThumbnail* kept = TileOf(page);
  GameObject* second = index->AddColoringPageToCategoryContainer(simple, page);
  ASSERT_TRUE(second);
  // Counted with the second tile already listening, so exactly one listener has to go with it.
  int listeners = page->OnColoringPageDataChanged.Count();

  GameObject::Destroy(second);
  Frames(1);
  EXPECT_EQ(page->OnColoringPageDataChanged.Count(), listeners - 1);
  ASSERT_TRUE(page->Thumbnail());
  EXPECT_EQ(page->Thumbnail()->texture(), texture);
  EXPECT_EQ(texture->GetPixels32(), pixels);
  EXPECT_EQ(kept->thumbnail->sprite(), page->Thumbnail());
  EXPECT_TRUE(kept->thumbImage->activeSelf());
}

TEST_F(IndexScene, ScreenButtonsFollowTheScreenName) {
  struct Case {
    ScreenName button;
    ScreenName shown;
    bool selected;
  };
  // Each button name is paired with its own screen and with the other one, so both a wrong
  // selection and a missed deselection would show.
  const Case cases[] = {{ScreenName::Index, ScreenName::Index, true},
                        {ScreenName::Gallery, ScreenName::Index, false},
                        {ScreenName::Gallery, ScreenName::Gallery, true},
                        {ScreenName::Index, ScreenName::Gallery, false}};
  const eng::Color selected{1, 0, 0, 1}, unselected{0, 0, 1, 1};
  for (const Case& c : cases) {
    GameObject* object = Child("Button", overview);
    auto* button = object->AddComponent<IndexButtons>();
    button->screenName = c.button;
    button->_Background = object->AddComponent<eng::Image>();
    button->_SelectedColor = selected;
    button->_UnselectedColor = unselected;
    // The new button gets a frame to start before the screen name is set, since it is that change
    // it has to follow.
    Frames(1);
    WindowManager::Instance()->SetCurrentScreenName(c.shown);
    EXPECT_EQ(button->Selected(), c.selected);
    EXPECT_EQ(button->_Background->color(), c.selected ? selected : unselected);
    GameObject::Destroy(object);
    Frames(1);
  }
}

TEST_F(IndexScene, TheLayoutKeepsBelowTheTopInsetAndShowsThePackedBackgroundIfThereIsOne) {
  // The safe area starts at 60 and is kHeight - 160 high, so it ends at kHeight - 100 and leaves
  // 100 pixels at the top and 60 at the bottom.
  engine.SetScreen({kWidth, kHeight, 160, {0, 60, kWidth, kHeight - 160}});
  std::filesystem::path background = resources / (std::string(IndexLayout::IMG_BACKGROUND_FILE_NAME) + ".png");
  std::filesystem::create_directories(background.parent_path());
  // The first round writes the picture and the second removes it, so the same path is tried with
  // and without a file.
  for (bool picture : {true, false}) {
    std::vector<uint8_t> png = eng::Texture2D::Create(4, 4)->EncodeToPNG();
    if (picture)
      std::ofstream(background, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    else std::filesystem::remove(background);
    eng::Resources::SetRoot(resources.string());
    GameObject* screen = Stretched("Layout", ui->transform());
    GameObject* container = Stretched("Container", screen->transform());
    auto* layout = screen->AddComponent<IndexLayout>();
    layout->indexContainer = container->transform();
    layout->imgSafeArea = Child("SafeArea", screen)->transform();
    // The width of 10 is a starting value that the layout has to replace with the screen's width.
    layout->imgSafeArea->SetSizeDelta({10, 100});
    layout->imgBackground = Child("Background", screen)->AddComponent<eng::Image>();
    Frames(1);
    EXPECT_EQ(container->transform()->offsetMax(), (eng::Vec2{0, -100})) << "the top 100 pixels are the inset";
    EXPECT_EQ(layout->imgSafeArea->sizeDelta(), (eng::Vec2{kWidth, 100}));
    EXPECT_EQ(layout->imgSafeArea->position().xy(), container->transform()->GetWorldCorners()[1].xy());
    EXPECT_EQ(layout->imgBackground->sprite() != nullptr, picture);
    GameObject::Destroy(screen);
    Frames(1);
  }
}

}  // namespace
}  // namespace index_test
