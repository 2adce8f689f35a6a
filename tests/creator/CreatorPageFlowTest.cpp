/*
 * Plays the last steps of the mandala creator: turning a finished design into a colouring page,
 * and leaving the creator with or without saving. The fixture draws the design straight through
 * the tools, so a test begins with something to save. Button handlers are then called directly,
 * and the results are read from the singletons that hold screen, popup and drawing, and from the
 * folder on disk. Write faults are switched on to show that a failed save keeps the user and the
 * design where they were.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/CategoryModel.h"
#include "catalogue/ColoringPageModel.h"
#include "platform/FileSystem.h"
#include "tests/creator/CreatorSceneFixture.h"

namespace creator_test {
namespace {

// A design of a ring (a centred ellipse of radius 150) crossed by two lines, 4 segments.
class CreatorPageFlowTest : public CreatorScene {
 protected:
  // The count is set before the tools are chosen, because a tool takes it over when it is chosen.
  // The strokes bypass the dispatcher, so the flag that tells whether the canvas is clear is set
  // by hand at the end; the leaving tests depend on it.
  CreatorPageFlowTest() {
    creator->SetNumberOfSegments(4);
    creator->SetNumberOfSegmentsFromSliderEndDrag();
    creator->setDrawerToEllipse(true);
    Line(ellipse, {0, 0}, {150, 150}, 4);
    creator->setDrawerToStraight(true);
    Line(straight, {-200, 0}, {200, 0}, 2);
    drawer->SetBoolCanvasClear(false);
  }
  // The write fault is global state and would otherwise carry over into the next test.
  ~CreatorPageFlowTest() override { eng::fs::ClearFaults(); }

  // File names in the design folder, in no particular order. A missing folder counts as no
  // designs; iterating over it would throw.
  std::vector<std::string> Designs() const {
    std::vector<std::string> names;
    std::filesystem::path folder = resources / "data" / "createdMandala";
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
  }
  // Runs frames until loading has ended and the wait panel is gone. The cap of 120 frames turns a
  // load that never ends into failed expectations instead of a hang.
  void Settle() {
    for (int i = 0; i < 120 && (Coloring::Instance()->BusyLoadingColoringPage() || PopupManager::Instance()->WaitPanelShown());
         ++i)
      Frames(1);
  }
  WindowManager::ScreenType Screen() const { return WindowManager::Instance()->ActiveScreen(); }
};

TEST_F(CreatorPageFlowTest, MakingAPageWritesTheDesignAndOpensItAsLineArt) {
  creator->BtnCreateMandalaColoringPage();
  Settle();
  ASSERT_EQ(Designs().size(), 1u);
  const std::string file = Designs().front();
  EXPECT_TRUE(file.starts_with("mandala_") && file.ends_with(".png")) << file;
  EXPECT_EQ(Screen(), WindowManager::ScreenType::canvas);
  const auto& page = Coloring::Instance()->CurrentDrawing()->ColoringPage;
  ASSERT_TRUE(page);
  EXPECT_EQ(page->Name + ".png", file);
  EXPECT_EQ(page->ColoringPageType, ColoringPageTypes::CleanLoadedMandala);
  // The strokes are the page's line art, at the design's own size (no margins).
  EXPECT_EQ(Coloring::Instance()->CurrentDrawing()->DrawingSizeInt, creator->AllPointsInLines().Size());
  const eng::Vec2Int size = creator->AllPointsInLines().Size();
  const std::vector<uint8_t>& lineMap = Coloring::Instance()->BoolReadingColor();
  ASSERT_EQ(lineMap.size(), static_cast<size_t>(size.x) * size.y);
  // The map is stored row by row, so a pixel's index is y * width + x. Both coordinates are cut to
  // whole pixels before the multiplication; a fraction left in y would shift the column.
  auto lineAt = [&](Vec2 rotation) {
    Vec2 c = creator->RotationToCanvasSpace(rotation);
    return lineMap[static_cast<size_t>(c.y) * size.x + static_cast<size_t>(c.x)] != 0;
  };
  EXPECT_TRUE(lineAt({150, 0.5f}));
  // (75, 75) is about 106 from the centre, inside the ring of 150 and far from both lines, so it
  // has to be blank.
  EXPECT_FALSE(lineAt({75, 75}));
  EXPECT_FALSE(PopupManager::Instance()->WaitPanelShown());
  // The index lists it among the own designs.
  bool listed = false;
  for (const auto& candidate : InitColoringpageIndex::Instance()->ColoringPagesIndex)
    listed |= candidate->Name == page->Name && candidate->Category &&
              candidate->Category->IndexCatType == ColoringPageCategoryType::OwnDesign;
  EXPECT_TRUE(listed);
  // The start-up listing finds it again.
  bool onDisk = false;
  // The listing gives names with their folder in front, unlike Designs().
  for (const auto& [listedName, time] : SaveLoad::GetCreatedMandalaColoringpageFileNames())
    onDisk |= listedName == "createdMandala/" + file;
  EXPECT_TRUE(onDisk);
}

TEST_F(CreatorPageFlowTest, AFailedWriteKeepsTheDesignInTheCreator) {
  // With 0 writes allowed, the first one already fails.
  eng::fs::FailWritesAfter(0);
  creator->BtnCreateMandalaColoringPage();
  EXPECT_EQ(PopupManager::Instance()->CurrentlyOpenPopup(), PopupType::Notification);
  // Time passes before the checks, so a late screen change or a wait panel that stays up would be
  // noticed.
  Seconds(1);
  EXPECT_TRUE(Designs().empty());
  EXPECT_FALSE(PopupManager::Instance()->WaitPanelShown());
  EXPECT_EQ(Screen(), WindowManager::ScreenType::MandalCreator);
  EXPECT_TRUE(creator->IsMandalaAvailableForColoring());
  EXPECT_EQ(LinesNamed("EllipseMandalaLine-0-"), 4);
}

TEST_F(CreatorPageFlowTest, WithoutADesignMakingAPageOpensNothing) {
  creator->ClearObjects();
  creator->BtnMakeColoringPage();
  EXPECT_FALSE(PopupManager::Instance()->IsPopupOpen());
  // Nothing is drawn between the two calls, so it is the button's status, not the lines, that
  // decides whether the popup opens.
  creator->SetOkButtonStatus(true);
  creator->BtnMakeColoringPage();
  EXPECT_EQ(PopupManager::Instance()->CurrentlyOpenPopup(), PopupType::MakeColoringpageOfMandala);
}

// While the question is open the creator stays on screen; the answer No leaves without writing a
// file.
TEST_F(CreatorPageFlowTest, LeavingAsksOnlyWhenThereIsADesign) {
  creator->handleHomeButtonWhenCreating();
  EXPECT_EQ(PopupManager::Instance()->CurrentlyOpenPopup(), PopupType::SaveMandalaGoingHome);
  EXPECT_EQ(Screen(), WindowManager::ScreenType::MandalCreator);
  creator->handleNoButtonOnSavePopup();
  EXPECT_EQ(Screen(), WindowManager::ScreenType::index);
  EXPECT_TRUE(Designs().empty());

  WindowManager::Instance()->SwitchToPage(WindowManager::ScreenType::MandalCreator);
  // With the canvas flagged as clear, the same home button goes straight to the index.
  drawer->SetBoolCanvasClear(true);
  creator->handleHomeButtonWhenCreating();
  EXPECT_FALSE(PopupManager::Instance()->IsPopupOpen());
  EXPECT_EQ(Screen(), WindowManager::ScreenType::index);
}

TEST_F(CreatorPageFlowTest, YesOnLeavingLeavesOnlyAfterTheDesignWasSaved) {
  eng::fs::FailWritesAfter(0);
  creator->handleHomeButtonWhenCreating();
  creator->handleYesButtonOnSavePopup();
  EXPECT_EQ(PopupManager::Instance()->CurrentlyOpenPopup(), PopupType::Notification);
  Seconds(1);
  EXPECT_EQ(Screen(), WindowManager::ScreenType::MandalCreator);
  EXPECT_FALSE(PopupManager::Instance()->WaitPanelShown());

  // The second attempt uses the design that survived the failed one. One file at the end shows
  // that the first attempt left nothing behind.
  eng::fs::ClearFaults();
  creator->handleHomeButtonWhenCreating();
  creator->handleYesButtonOnSavePopup();
  Seconds(1);
  EXPECT_EQ(Screen(), WindowManager::ScreenType::index);
  EXPECT_EQ(Designs().size(), 1u);
  EXPECT_FALSE(PopupManager::Instance()->WaitPanelShown());
}

}  // namespace
}  // namespace creator_test
