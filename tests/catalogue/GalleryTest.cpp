/*
 * Exercises the gallery over real files: drawings and designs are written to the data folder,
 * listed as tiles, and deleted through the tile buttons, their popup or the index itself. Files
 * have to exist before the category is opened or the designs are loaded, since that is when they
 * are listed. A deletion may wait for a drawing's unfinished writes, so the helpers run frames
 * until the index reports none pending. The tests then compare tiles, files on disk and stored
 * settings.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "chrome/PopupManager.h"
#include "persistence/RawFileWriter.h"
#include "platform/FileSystem.h"
#include "platform/Settings.h"
#include "tests/catalogue/IndexSceneFixture.h"
#include "tests/support/ShippedTerms.h"

namespace index_test {
namespace {

using namespace std::chrono_literals;
using C = ColoringPageCategoryType;

// A saved drawing is these four files, hence the checks for a count of 4.
constexpr const char* kDrawingFiles[] = {"_clean.raw", "_share.jpg", ".xml", "_text.xml"};

// The index over saved drawings and designs written as files, with the delete popups registered.
class GalleryScene : public IndexScene {
  test_support::ShippedTerms shippedTerms;

 protected:
  GalleryScene() {
    for (PopupType type : {PopupType::DeleteDrawingFromGallery, PopupType::DeleteCreatedMandala}) {
      GameObject* panel = Child(PopupManager::Name(type), ui->gameObject());
      // A tile shows its delete button just when the matching popup has a panel registered.
      PopupManager::Instance()->RegisterPopupScreen(type, panel);
    }
    // A tile with the delete buttons, so their showing can be checked.
    index->clearDrawingTemplate = [](Transform* parent) {
      GameObject* tile = PageTileTemplate(parent);
      auto* thumb = tile->GetComponent<ColoringPageThumbnail>();
      thumb->deleteShareButton = Child("DeleteDrawing", tile);
      thumb->deleteButtonForCreatedMandala = Child("DeleteDesign", tile);
      return tile;
    };
  }

  // A drawing in the root, its files holding its name; later `age`s are older.
  void PutDrawing(const std::string& name, int age) {
    for (const char* suffix : kDrawingFiles) {
      // The file name also serves as the content, so no two files hold the same bytes and a mix-up
      // would show in a comparison.
      std::string file = name + suffix;
      Put(file, std::vector<uint8_t>(file.begin(), file.end()));
      // The gallery orders drawings by write time, newest first. Ages 3, 2 and 1 for a, b and c
      // therefore list as c, b, a.
      std::filesystem::last_write_time(Data() / file, std::filesystem::file_time_type::clock::now() - age * 1h);
    }
  }
  void PutDesign(const std::string& name, int age) {
    std::string file = "createdMandala/" + name + ".png";
    Put(file, {1, 2, 3});
    std::filesystem::last_write_time(Data() / file, std::filesystem::file_time_type::clock::now() - age * 1h);
  }
  std::vector<std::string> FilesOf(const std::string& name) const {
    std::vector<std::string> files;
    // The character after the name must be "_" or ".", so "mandala_12" does not pick up
    // "mandala_123.png".
    for (const std::string& file : Files())
      if (file.starts_with(name + "_") || file.starts_with(name + ".")) files.push_back(file);
    return files;
  }
  Page PageIn(ColoringPageCategoryType type, const std::string& name) const {
    return index->GetColoringPageByName(name, index->GetCategoryByType(type));
  }
  // The tile's button, then the popup's confirm, as the user taps them.
  void DeleteThroughTile(const Page& page) {
    TileOf(page)->BtnDeleteDrawing();
    ASSERT_EQ(PopupManager::Instance()->CurrentlyOpenPopup(), PopupType::DeleteDrawingFromGallery);
    // Taken while the popup is still open, as the page the tile chose for deletion.
    Page chosen = index->CurrentActiveThumbnail;
    PopupManager::Instance()->ClosePopup(PopupType::DeleteDrawingFromGallery);
    index->DeleteSavedDrawingFromGallery(chosen);
    Frames(1);
    // A write of the fixture may still be running; the deletion waits for it.
    WhileDeleting();
  }
  // Frames in real time until no deletion waits for a drawing's writes.
  void WhileDeleting() {
    // At most 400 rounds with a 10ms sleep, so about four seconds of waiting. A deletion that
    // never ends makes the later checks fail and does not hang the test.
    for (int i = 0; i < 400 && index->DeletingDrawing(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(10ms);
    }
  }
  std::vector<std::string> Designs() const { return Names(index->GetColoringPagesSpecialCategory(C::OwnDesign)); }
};

TEST_F(GalleryScene, DeletingTheMiddleDrawingRemovesItsFilesAndTileAndKeepsTheOthersByteForByte) {
  PutDrawing("a", 3);
  PutDrawing("b", 2);
  PutDrawing("c", 1);
  index->OpenCategory(Gallery());
  ASSERT_EQ(Names(Tiles(Gallery())), (std::vector<std::string>{"c", "b", "a"}));
  // Read before the deletion, one file from each neighbour, to compare afterwards.
  std::vector<uint8_t> aBefore = Bytes("a_clean.raw"), cBefore = Bytes("c_share.jpg");

  DeleteThroughTile(PageIn(C::Saved, "b"));
  EXPECT_EQ(Names(Tiles(Gallery())), (std::vector<std::string>{"c", "a"}));
  EXPECT_TRUE(FilesOf("b").empty());
  EXPECT_EQ(FilesOf("a").size(), 4u);
  EXPECT_EQ(Bytes("a_clean.raw"), aBefore);
  EXPECT_EQ(Bytes("c_share.jpg"), cBefore);
  EXPECT_FALSE(index->MyWorkEmptyText->activeSelf());

  DeleteThroughTile(PageIn(C::Saved, "c"));
  DeleteThroughTile(PageIn(C::Saved, "a"));
  EXPECT_TRUE(Tiles(Gallery()).empty());
  EXPECT_TRUE(index->MyWorkEmptyText->activeSelf()) << "the last deletion shows the empty text at once";
  // This looks at the whole data folder, so a leftover file of any of the three would show.
  EXPECT_TRUE(Files().empty());
}

TEST_F(GalleryScene, AShareFileThatCannotBeDeletedKeepsTheTileAndTellsTheUser) {
  PutDrawing("a", 1);
  index->OpenCategory(Gallery());
  // Makes a removal fail with a permission error.
  eng::fs::InjectFault(eng::fs::FaultOp::Remove, 1, EACCES);
  DeleteThroughTile(PageIn(C::Saved, "a"));
  // Cleared before the checks so that later removals work normally.
  eng::fs::ClearFaults();
  EXPECT_EQ(Names(Tiles(Gallery())), std::vector<std::string>{"a"});
  // All four files are still there, so the failure came before anything else of the drawing was
  // removed.
  EXPECT_EQ(FilesOf("a").size(), 4u);
  EXPECT_EQ(PopupManager::Instance()->CurrentlyOpenPopup(), PopupType::Notification);
  EXPECT_EQ(PopupManager::Instance()->NotificationText->text(), "Your drawing could not be deleted. Please try again.");
}

TEST_F(GalleryScene, ADrawingDeletedWhileItsSaveIsStillWritingLeavesNoFileAndIsNotListedAgain) {
  OpenRing();
  FillPagePixel(100, 100, eng::Color{1, 0, 0, 1});
  Leave();
  ASSERT_EQ(index->LoadAndUpdateSavedColoringPagesToIndex().size(), 1u);
  Page drawing = index->GetColoringPagesSpecialCategory(C::Saved).front();
  // Opens the saved drawing again, so the next save writes over files that already exist.
  Reopen(drawing->Name, drawing->ColoringPageType);
  FillPagePixel(60, 100, eng::Color{0, 0, 1, 1});

  // Half a second per write keeps the save running when the deletion is asked for. The check of
  // `BusySaving()` below confirms that this holds.
  eng::fs::SlowBackgroundWrites(500ms);
  WindowManager::Instance()->CanvasToIndex();
  ASSERT_TRUE(saving->BusySaving());
  index->DeleteSavedDrawingFromGallery(drawing);
  EXPECT_TRUE(index->DeletingDrawing()) << "the deletion waits for the save";
  WhileDeleting();
  eng::fs::SlowBackgroundWrites(0ms);
  // Lets late writes finish first, since one landing after the deletion would bring a file back.
  QuorvelIO::WaitForPendingWrites();
  Frames(2);

  EXPECT_TRUE(FilesOf(drawing->Name).empty());
  EXPECT_TRUE(SaveLoad::getSavedDrawingFileNames().empty());
  // Builds the index again from disk, which would list the drawing if a part of it had survived.
  index->InitializeColoringPagesAtAppStart();
  EXPECT_TRUE(index->GetColoringPagesSpecialCategory(C::Saved).empty());
}

TEST_F(GalleryScene, ADeletedDesignHidesOnlyItselfAfterARestartTooAndKeepsItsFile) {
  PutDesign("mandala_12", 2);
  // One name is the beginning of the other, so matching on part of a name would hide both designs.
  PutDesign("mandala_123", 1);
  index->LoadOwnCreatedMandalasIntoIndex();
  ASSERT_EQ(Designs(), (std::vector<std::string>{"mandala_123", "mandala_12"}));
  EXPECT_TRUE(index->GetCategoryByType(C::OwnDesign)->IsVisible());

  index->RemoveCreatedMandalaFromGallery(PageIn(C::OwnDesign, "mandala_123"));
  EXPECT_EQ(Designs(), std::vector<std::string>{"mandala_12"});
  // Deleted designs are remembered in a setting, each name after a semicolon. ";mandala_123" also
  // contains "mandala_12", so entries must be compared whole.
  EXPECT_EQ(eng::Settings::GetString(SaveLoad::DELETED_COLORING_PAGES_KEY), ";mandala_123");
  EXPECT_TRUE(std::filesystem::exists(Data() / "createdMandala/mandala_123.png"));

  // Stands for the restart: the list is built again from the files, and the setting keeps the
  // deleted one out.
  index->InitializeColoringPagesAtAppStart();
  EXPECT_EQ(Designs(), std::vector<std::string>{"mandala_12"});
  index->RemoveCreatedMandalaFromGallery(PageIn(C::OwnDesign, "mandala_12"));
  EXPECT_FALSE(index->GetCategoryByType(C::OwnDesign)->IsVisible()) << "no designs and no creator";
}

TEST_F(GalleryScene, TheGalleryShowsTheDesignsAfterTheDrawingsEachWithItsDeleteButton) {
  PutDrawing("a", 4);
  PutDrawing("b", 3);
  PutDesign("mandala_1", 2);
  PutDesign("mandala_2", 1);
  index->LoadOwnCreatedMandalasIntoIndex();
  index->OpenCategory(Gallery());
  std::vector<GameObject*> tiles = Tiles(Gallery());
  // The designs are newer than the drawings (ages 2 and 1 against 4 and 3) yet come last, so the
  // two groups are sorted separately.
  ASSERT_EQ(Names(tiles), (std::vector<std::string>{"b", "a", "mandala_2", "mandala_1"}));
  auto* drawing = tiles[0]->GetComponent<ColoringPageThumbnail>();
  auto* design = tiles[2]->GetComponent<ColoringPageThumbnail>();
  EXPECT_TRUE(drawing->deleteShareButton->activeSelf());
  EXPECT_FALSE(drawing->deleteButtonForCreatedMandala->activeSelf());
  EXPECT_TRUE(design->deleteButtonForCreatedMandala->activeSelf());
  EXPECT_FALSE(design->deleteShareButton->activeSelf());

  design->BtnDeleteCreatedMandala();
  EXPECT_EQ(PopupManager::Instance()->CurrentlyOpenPopup(), PopupType::DeleteCreatedMandala);
  // The popup's confirm works on this page, so the button must set it.
  EXPECT_EQ(index->CurrentActiveThumbnail, design->coloringPage);
}

TEST_F(GalleryScene, WithoutItsPopupATileShowsNoDeleteButton) {
  // Has to happen before the gallery is opened, because the tiles decide on their buttons when
  // they are made.
  PopupManager::Instance()->RegisterPopupScreen(PopupType::DeleteDrawingFromGallery, nullptr);
  PutDrawing("a", 1);
  index->OpenCategory(Gallery());
  auto* tile = Tiles(Gallery()).at(0)->GetComponent<ColoringPageThumbnail>();
  EXPECT_FALSE(tile->deleteShareButton->activeSelf());
  // Even when called directly, the handler opens nothing without a panel.
  tile->BtnDeleteDrawing();
  EXPECT_FALSE(PopupManager::Instance()->IsPopupOpen());
}

TEST_F(GalleryScene, UnsafeListedNamesGiveNoPageAndNothingIsDeleted) {
  PutDrawing("a", 1);
  index->SetSavedDrawingSource(
      {[] {
         // The first name climbs out at once, the second goes into a folder and then climbs past
         // the root. Both would end at a file named like that of drawing "a".
         return SavedDrawingSource::Listing{{"../a_share.jpg", {}}, {"clear/../../a_share.jpg", {}}};
       },
       SaveLoad::GetTypeOfSavedColoringPageByFolder});
  EXPECT_TRUE(index->LoadAndUpdateSavedColoringPagesToIndex().empty());
  EXPECT_TRUE(Logged("SaveLoad: Refused the name"));
  EXPECT_EQ(FilesOf("a").size(), 4u);
}

}  // namespace
}  // namespace index_test
