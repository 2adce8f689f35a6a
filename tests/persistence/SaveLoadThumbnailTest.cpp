/*
 * Checks how thumbnails are made, cached, queued and cleaned up, and how the share and puzzle
 * pictures are cut. Catalogue pages are scaled from their source picture and kept in a cache
 * folder, while saved drawings use their finished picture. Queued requests do nothing until frames
 * run, so the queue tests advance the scene frame by frame and look at which page has its
 * thumbnail.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/Sprite.h"
#include "tests/persistence/SaveLoadSceneFixture.h"

namespace saving_test {
namespace {

// A page released an hour ago, or one released in an hour (not visible yet).
std::shared_ptr<ColoringPageModel> CataloguePage(const std::string& name, bool visible) {
  auto page = std::make_shared<ColoringPageModel>(name, ColoringPageTypes::CleanColoringPage);
  page->SetReleaseTime(ColoringPageModel::Now() + std::chrono::hours(visible ? -1 : 1));
  return page;
}

class ThumbnailTest : public SavingScene {
 protected:
  ThumbnailTest() {
    // The pages are only written to disk; a test that needs an open drawing calls OpenRing itself.
    for (const char* name : {"a", "b", "c"}) WriteRingPage(name);
  }
};

TEST_F(ThumbnailTest, ACataloguePictureIsScaledOnceAndThenReadFromTheCache) {
  auto page = CataloguePage("a", true);
  std::shared_ptr<eng::Sprite> made = saving->LoadOriginalThumbnail(*page, 50);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->texture()->width(), 50);
  EXPECT_EQ(made->texture()->height(), 50);
  // The cache file is written in the background, so it has to be complete before the folder is
  // listed and the source removed.
  QuorvelIO::WaitForPendingWrites();
  EXPECT_EQ(Files("cache"), (std::vector<std::string>{"a.raw"}));
  // With the source picture gone, the second thumbnail cannot be scaled from it again.
  std::filesystem::remove(resources / "ColoringPages" / "1024" / "a.png");
  eng::Resources::SetRoot(resources.string());
  std::shared_ptr<eng::Sprite> cached = saving->LoadOriginalThumbnail(*page, 50);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->texture()->GetPixel32(10, 10), made->texture()->GetPixel32(10, 10));
}

TEST_F(ThumbnailTest, AMissingPageGivesNoThumbnailAndALine) {
  auto page = CataloguePage("none", true);
  EXPECT_FALSE(saving->LoadOriginalThumbnail(*page, 50));
  EXPECT_TRUE(Logged("Error loading coloringPage: none"));
}

// One thumbnail a frame: a visible page first, then the queue's order, a priority page at its front.
TEST_F(ThumbnailTest, TheQueueMakesOneAFrameVisiblePagesFirst) {
  auto a = CataloguePage("a", false), b = CataloguePage("b", false), c = CataloguePage("c", true);
  a->GetThumbnailBatched();
  // The priority flag puts b ahead of a, so the queue is b, a, c. Only c is visible and is made
  // first, then b, then a.
  b->LoadThumbnailBatched(true);
  c->LoadThumbnailBatched(false);
  c->LoadThumbnailBatched(false);  // already queued
  EXPECT_EQ(saving->QueuedThumbnails(), 3u);
  EXPECT_FALSE(a->Thumbnail() || b->Thumbnail() || c->Thumbnail()) << "nothing is made while asking";
  Frames(1);
  EXPECT_TRUE(c->Thumbnail());
  EXPECT_FALSE(a->Thumbnail() || b->Thumbnail());
  Frames(1);
  EXPECT_TRUE(b->Thumbnail());
  EXPECT_FALSE(a->Thumbnail());
  Frames(1);
  EXPECT_TRUE(a->Thumbnail());
  // One more frame lets the loader find the queue empty and end.
  Frames(1);
  EXPECT_FALSE(saving->ThumbBatchLoaderRunning());
  EXPECT_TRUE(Logged("End of batched thumb loader"));
}

// The queue looks at the pause after each thumbnail it made, so the one already due still comes.
TEST_F(ThumbnailTest, ATouchPausesTheQueueForFourTenthsOfASecond) {
  auto a = CataloguePage("a", true), b = CataloguePage("b", true), c = CataloguePage("c", true);
  for (const auto& page : {a, b, c}) saving->LoadThumbmailInBatch(page, false);
  Frames(1);
  ASSERT_TRUE(a->Thumbnail());
  InputKeyManager::Instance()->OnTouchDown.Raise();
  Frames(1);
  ASSERT_TRUE(b->Thumbnail());
  // 0.3 seconds is still inside the pause of 0.4; the further 0.2 make 0.5 and pass its end.
  Seconds(0.3);
  EXPECT_FALSE(c->Thumbnail());
  Seconds(0.2);
  EXPECT_TRUE(c->Thumbnail());
}

TEST_F(ThumbnailTest, ChangingScreensEmptiesTheQueue) {
  for (const char* name : {"a", "b", "c"}) saving->LoadThumbmailInBatch(CataloguePage(name, false), false);
  // No frame has run since the requests, so all three are still queued when the screen changes.
  WindowManager::Instance()->SwitchToPage(ScreenType::selectsaveddrawingpage);
  EXPECT_EQ(saving->QueuedThumbnails(), 0u);
  Frames(3);
  EXPECT_FALSE(saving->ThumbBatchLoaderRunning());
}

TEST_F(ThumbnailTest, ASavedDrawingShowsItsFinishedPictureAtHalfSize) {
  OpenRing();
  FillPagePixel(100, 100, {1, 0, 0, 1});
  Seconds(1.2);
  Leave();
  // A new model with the same name holds no thumbnail yet, so the picture must come from the saved
  // files. Half of 220 x 288 is 110 x 144.
  auto page = std::make_shared<ColoringPageModel>(OpenPage()->Name, ColoringPageTypes::LoadedColoringPage);
  std::shared_ptr<eng::Sprite> thumb = page->GetThumbnailImmediately(false);
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->texture()->width(), kCanvasWidth / 2);
  EXPECT_EQ(thumb->texture()->height(), kCanvasHeight / 2);
  EXPECT_EQ(page->ThumbnailColor, eng::Color::White());
  auto missing = std::make_shared<ColoringPageModel>("gone", ColoringPageTypes::LoadedClearPage);
  EXPECT_FALSE(saving->LoadSavedColoringThumbnail(*missing));
  EXPECT_TRUE(Logged("SaveLoad: empty texture: gone"));
}

TEST_F(ThumbnailTest, TheOldTotalPicturesOfSavedDrawingsAreRemoved) {
  // One byte each is enough, as only the names matter. The kind of page decides the folder: x lies
  // in the root, y in "clear". The total pictures go whatever their ending, and the others stay.
  for (const char* file : {"x_total.raw", "x_total.jpg", "x_total.png", "x_share.raw", "clear/y_total.png", "clear/y_clean.raw"})
    Put(file, {1});
  SaveLoad::RemoveAllThumbnailsOfSavedPages({std::make_shared<ColoringPageModel>("x", ColoringPageTypes::LoadedColoringPage),
                                             std::make_shared<ColoringPageModel>("y", ColoringPageTypes::LoadedClearPage)});
  EXPECT_EQ(Files(), (std::vector<std::string>{"x_share.raw"}));
  EXPECT_EQ(Files("clear"), (std::vector<std::string>{"y_clean.raw"}));
}

TEST_F(ThumbnailTest, TheSharePictureIsTheMiddleOfTheDrawing) {
  OpenRing();
  FillPagePixel(100, 100, {1, 0, 0, 1});
  Seconds(1.2);
  saving->fetchTextureFullShare();
  ASSERT_TRUE(saving->sharingTexture);
  EXPECT_EQ(saving->sharingTexture->width(), saving->rectangles.share.width);
  EXPECT_EQ(saving->sharingTexture->height(), saving->rectangles.share.height);
  // The middle of the page is at (110, 144) on the canvas; subtracting the origin of the share
  // rectangle gives its place in the cut picture.
  int x = kPageLeft + 100 - saving->rectangles.share.x, y = kPageBottom + 100 - saving->rectangles.share.y;
  EXPECT_TRUE(canvas_test::Near(saving->sharingTexture->GetPixel32(x, y), {255, 0, 0, 255}));
  saving->fetchTextureFullPuzzle();
  ASSERT_TRUE(saving->puzzleTexture);
  EXPECT_EQ(saving->puzzleTexture->width(), kCanvasWidth);
  // The puzzle picture is square, with the shorter side of the canvas, here the width of 220.
  EXPECT_EQ(saving->puzzleTexture->height(), kCanvasWidth);
}

}  // namespace
}  // namespace saving_test
