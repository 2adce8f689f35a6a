/*
 * Drives the canvas scene through saving and checks both the files on disk and the state the app
 * is left in. The fixture constructors paint a page and wait until the fill is done; a test then
 * leaves the canvas, pauses or closes the app, and reads the result back from the data folder.
 * Failures come from an injected write fault, which has to be cleared before a later save can
 * succeed. The capture rectangles and the sorting numbers are checked as plain functions without a
 * scene, and the export of a created design has a small fixture of its own.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "catalogue/RemoteSettings.h"
#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "persistence/SaveLoadCommit.h"
#include "platform/Layers.h"
#include "platform/Sprite.h"
#include "platform/ui/Text.h"
#include "tests/persistence/SaveLoadSceneFixture.h"

namespace saving_test {
namespace {

constexpr eng::Color kRed{1, 0, 0, 1};
constexpr eng::Color kBlue{0, 0, 1, 1};
// Kept in the order in which Files() sorts, because the lists are compared element by element: "."
// comes before "_", then clean, share, text.
const std::vector<std::string> kRawDrawingEndings = {".xml", "_clean.raw", "_share.raw", "_text.xml"};

// The endings of the files of the one drawing in a folder.
std::vector<std::string> EndingsOf(const std::vector<std::string>& files, const std::string& base) {
  std::vector<std::string> endings;
  // Files of another base name are skipped silently, so a stray file only shows up in a check of
  // Files().size().
  for (const std::string& file : files)
    if (file.starts_with(base)) endings.push_back(file.substr(base.size()));
  return endings;
}

class SaveTest : public SavingScene {
 protected:
  SaveTest() {
    OpenRing();
    FillPagePixel(100, 100, kRed);
    // Longer than the one-second fade of a fill, so each test starts with a finished red fill that
    // still has to be saved.
    Seconds(1.2);
  }
  // Call it after a save: saving renames the open page to the timestamped name its files begin
  // with, and the page stays readable after the canvas is left.
  std::string BaseName() const { return OpenPage()->Name; }
};

TEST_F(SaveTest, LeavingSavesAFreshPageAsOneDrawingOfFourFiles) {
  std::string savedPath;
  std::shared_ptr<eng::Sprite> savedPicture;
  SaveLoad::OnColoringSaved.Add(
      [&](const std::string& path, ColoringPageTypes, const std::shared_ptr<eng::Sprite>& picture) {
        savedPath = path;
        savedPicture = picture;
      },
      this);
  Leave();
  // The listener writes into locals of this test, so it must be removed before they go out of
  // scope; the pointer given to Add is the key to find it.
  SaveLoad::OnColoringSaved.Remove(this);
  std::shared_ptr<ColoringPageModel> page = OpenPage();
  EXPECT_EQ(savedPath, page->Name) << "a drawing of a catalogue page lies in the root, without a separator";
  ASSERT_TRUE(savedPicture);
  EXPECT_EQ(savedPicture->texture()->width(), kCanvasWidth);
  EXPECT_EQ(page->ColoringPageType, ColoringPageTypes::LoadedColoringPage);
  EXPECT_EQ(SaveLoad::RemoveTimestampFromFilename(page->Name), "ring");
  EXPECT_EQ(EndingsOf(Files(), page->Name), kRawDrawingEndings);
  EXPECT_EQ(Files().size(), 4u) << "no temporary is left";
  EXPECT_FALSE(drawer->BoolSaveNecessary());
  EXPECT_FALSE(saving->BusySaving());
  EXPECT_TRUE(saving->IsColoringPageSavedInThisSession());
  Seconds(3);
  EXPECT_FALSE(PopupManager::Instance()->WaitPanelShown());
}

// The paint layer alone is what reopening paints back; the finished drawing is what the gallery shows.
TEST_F(SaveTest, ThePaintPictureHasNoLineArtAndTheSharePictureHasIt) {
  Leave();
  auto paint = Picture(BaseName() + "_clean.raw");
  auto finished = Picture(BaseName() + "_share.raw");
  ASSERT_TRUE(paint && finished);
  EXPECT_EQ(paint->width(), kCanvasWidth);
  EXPECT_EQ(paint->height(), kCanvasHeight);
  // A page pixel becomes a canvas pixel by adding the margins: inside is 10 + 100 = 110, the line
  // of the ring 10 + 42 = 52, and the row 44 + 100 = 144.
  int ringX = kPageLeft + 42, insideX = kPageLeft + 100, y = kPageBottom + 100;
  EXPECT_TRUE(canvas_test::Near(paint->GetPixel32(insideX, y), {255, 0, 0, 255}));
  EXPECT_TRUE(canvas_test::Near(paint->GetPixel32(ringX, y), {255, 255, 255, 255}));
  EXPECT_TRUE(canvas_test::Near(finished->GetPixel32(insideX, y), {255, 0, 0, 255}));
  EXPECT_TRUE(canvas_test::Near(finished->GetPixel32(ringX, y), {0, 0, 0, 255}));
}

TEST_F(SaveTest, TheNextSaveOfTheSessionReplacesTheSameFiles) {
  Leave();
  std::string name = BaseName();
  WindowManager::Instance()->ReturnToCanvas(ScreenName::NormalColoring);
  FillPagePixel(20, 20, kBlue);
  Seconds(1.2);
  Leave();
  EXPECT_EQ(BaseName(), name);
  EXPECT_EQ(Files().size(), 4u);
  // The blue pixel exists only since the second fill, so it proves that the files were rewritten
  // and not just left in place under the same name.
  EXPECT_TRUE(canvas_test::Near(Picture(name + "_clean.raw")->GetPixel32(kPageLeft + 20, kPageBottom + 20), {0, 0, 255, 255}));
}

TEST_F(SaveTest, NothingChangedWritesNothing) {
  Leave();
  WindowManager::Instance()->ReturnToCanvas(ScreenName::NormalColoring);
  std::vector<uint8_t> before = Bytes(BaseName() + "_clean.raw");
  // A line logged by the first save would be found as well, so the log is emptied before the leave
  // under test.
  logLines.clear();
  Leave();
  EXPECT_FALSE(Logged("Saving ended..."));
  EXPECT_FALSE(saving->BusySaving());
  EXPECT_EQ(Bytes(BaseName() + "_clean.raw"), before);
}

TEST_F(SaveTest, ASecondSaveWhileOneRunsIsIgnored) {
  saving->SaveTotalDrawing(true);
  // No frame runs between the two calls, so the first save is still busy. The second call only
  // logs, and the four files come from the first.
  saving->SaveTotalDrawing(false);
  EXPECT_TRUE(Logged("SaveLoad: wait ... busy"));
  WaitWhileSaving();
  EXPECT_EQ(Files().size(), 4u);
}

// Pausing may be the last the app hears, so the files are in place when the pause returns.
TEST_F(SaveTest, APauseSaveEndsBeforeThePauseReturns) {
  engine.SetPaused(true);
  // No frames are run and no writes are waited for here, so only a save completed inside SetPaused
  // passes.
  EXPECT_FALSE(saving->BusySaving());
  EXPECT_EQ(EndingsOf(Files(), BaseName()), kRawDrawingEndings);
  EXPECT_TRUE(Logged("Save image due to pausing game.."));
}

TEST_F(SaveTest, ThePictureFormReplacesTheRawForm) {
  Leave();
  std::string name = BaseName();
  WindowManager::Instance()->ReturnToCanvas(ScreenName::NormalColoring);
  FillPagePixel(20, 20, kBlue);
  Seconds(1.2);
  RemoteSettings::Settings().save_as_raw = false;
  Leave();
  // The settings are shared with the other tests, so the raw form is restored at once. Leave has
  // already waited for the save, which therefore ran wholly in the picture form.
  RemoteSettings::Settings().save_as_raw = true;
  // The base name is unchanged, so this also shows that the two .raw files of the first save are
  // gone.
  EXPECT_EQ(EndingsOf(Files(), name), (std::vector<std::string>{".xml", "_clean.png", "_share.jpg", "_text.xml"}));
  EXPECT_TRUE(canvas_test::Near(Picture(name + "_clean.png")->GetPixel32(kPageLeft + 100, kPageBottom + 100),
                                {255, 0, 0, 255}));
}

// A fill fades in over a second; leaving at once must not save it half-faded, since the save marks
// the drawing as saved and the full colour would never be written.
TEST_F(SavingScene, ASaveDuringAFillsFadeKeepsItsFullColour) {
  // Built on SavingScene and not on SaveTest, whose constructor would wait until its fill has
  // faded in.
  OpenRing();
  FillPagePixel(100, 100, kBlue);
  Frames(3);
  Leave();
  std::string name = OpenPage()->Name;
  EXPECT_TRUE(canvas_test::Near(Picture(name + "_clean.raw")->GetPixel32(kPageLeft + 100, kPageBottom + 100),
                                {0, 0, 255, 255}));
}

// A reopened drawing whose next save fails keeps its files as they were and stays open, unsaved.
class FailedSaveTest : public SaveTest {
 protected:
  FailedSaveTest() {
    Leave();
    name = BaseName();
    Reopen(name, ColoringPageTypes::LoadedColoringPage);
    // Taken before the new fill, while the disk holds just the first save. The fill below then
    // gives the next save something to write.
    for (const std::string& file : Files()) before.push_back(Bytes(file));
    FillPagePixel(20, 20, kBlue);
    Seconds(1.2);
  }
  std::string name;
  // File contents in the sorted order of Files(), so a later reading in the same order can be
  // compared as a whole.
  std::vector<std::vector<uint8_t>> before;
};

TEST_F(FailedSaveTest, LeavesThePreviousFilesByteForByteAndBringsTheCanvasBack) {
  // The fault comes at the first write, or after one or three writes went through, so files
  // already written must be undone too. Each round can save again because the failed one leaves
  // the drawing marked as unsaved.
  for (int writesBeforeTheFault : {0, 1, 3}) {
    eng::fs::FailWritesAfter(writesBeforeTheFault);
    Leave();
    eng::fs::ClearFaults();
    std::vector<std::vector<uint8_t>> after;
    for (const std::string& file : Files()) after.push_back(Bytes(file));
    EXPECT_EQ(after, before) << writesBeforeTheFault << " writes before the fault";
    EXPECT_EQ(WindowManager::Instance()->ActiveScreen(), ScreenType::canvas);
    EXPECT_EQ(PopupManager::Instance()->CurrentlyOpenPopup(), PopupType::Notification);
    EXPECT_TRUE(drawer->BoolSaveNecessary());
    EXPECT_FALSE(saving->BusySaving());
    // Closed so that the next round sees the notification of its own failure and not this one.
    PopupManager::Instance()->CloseAllPopups();
  }
  EXPECT_EQ(PopupManager::Instance()->NotificationText->text(),
            LanguageManager::GetTranslatedText("Popup_message_save_failed"));
  Seconds(3);
  // The red fill came back as part of the saved picture, so only the blue one counts as a fill
  // area.
  EXPECT_EQ(FillAreas(), 1) << "the new fill is not cleared after the index animation";
  EXPECT_TRUE(CanvasBackground::Instance()->LoadedColoringPage()->sprite()) << "nor the saved picture freed";
  EXPECT_TRUE(drawer->DrawingEnabled());
}

TEST_F(FailedSaveTest, TheNextSaveWorks) {
  eng::fs::FailWritesAfter(0);
  Leave();
  eng::fs::ClearFaults();
  PopupManager::Instance()->CloseAllPopups();
  // Nothing is painted between the two leaves, so this save happens only because the failed one
  // kept the drawing marked as unsaved.
  Leave();
  EXPECT_EQ(Files().size(), 4u);
  EXPECT_FALSE(drawer->BoolSaveNecessary());
  EXPECT_TRUE(canvas_test::Near(Picture(name + "_clean.raw")->GetPixel32(kPageLeft + 20, kPageBottom + 20), {0, 0, 255, 255}));
}

// Closing saves first and quits only when the files are in place; a failed save keeps the window.
TEST_F(SaveTest, ClosingQuitsOnceTheSaveIsInPlace) {
  engine.RequestClose();
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(EndingsOf(Files(), BaseName()), kRawDrawingEndings);
}

TEST_F(SaveTest, ClosingWhileASaveOnLeavingRunsWaitsForThatSave) {
  // Called directly, since Leave() would wait for the save and nothing would be running when the
  // close arrives.
  WindowManager::Instance()->CanvasToIndex();
  engine.RequestClose();
  for (int i = 0; i < 10 && !engine.quitRequested(); ++i) Frames(1);
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(EndingsOf(Files(), BaseName()), kRawDrawingEndings);
}

TEST_F(SaveTest, AFailedSaveOnClosingKeepsTheWindowWithTheNotification) {
  eng::fs::FailWritesAfter(0);
  engine.RequestClose();
  EXPECT_FALSE(engine.quitRequested());
  // The request is dropped and not kept pending, so it takes a new close to quit.
  EXPECT_FALSE(engine.closeHeld());
  EXPECT_EQ(PopupManager::Instance()->CurrentlyOpenPopup(), PopupType::Notification);
  EXPECT_TRUE(Files().empty());
  eng::fs::ClearFaults();
  engine.RequestClose();
  EXPECT_TRUE(engine.quitRequested()) << "a second close quits";
}

TEST(CaptureRectangles, ShareAndPuzzleAreCutFromTheCanvas) {
  struct Case {
    int width, height;
    eng::RectInt share, puzzle;
  };
  // Share starts at 0.02 of the width and takes 0.96 of the width and 0.97 of the height, rounded:
  // 1732 gives 34.64 to 35 and 1662.72 to 1663. Puzzle is a square of the shorter side, centred
  // along the longer one: (1732 - 1100) / 2 = 316.
  const Case cases[] = {
      {1100, 1732, {22, 0, 1056, 1680}, {0, 316, 1100, 1100}},
      {1732, 1100, {35, 0, 1663, 1067}, {316, 0, 1100, 1100}},
      {50, 50, {1, 0, 48, 48}, {0, 0, 50, 50}},  // 0.02 * 50 = 1, 0.96 * 50 = 48, 0.97 * 50 = 48.5 to even
  };
  for (const Case& c : cases) {
    CaptureRectangles r = CaptureRectangles::ForCanvas(c.width, c.height);
    EXPECT_EQ(r.canvas, (eng::RectInt{0, 0, c.width, c.height}));
    EXPECT_EQ(r.share, c.share) << c.width << "x" << c.height;
    EXPECT_EQ(r.puzzle, c.puzzle) << c.width << "x" << c.height;
  }
}

TEST(SortingOrders, StampIComesBeforeTextI) {
  std::vector<StampSaveObject> stamps(2);
  std::vector<TextSaveObject> texts(3);
  SaveLoad::AssignSortingOrders(stamps, texts);
  EXPECT_EQ(stamps[0].sortingOrder, 0);
  EXPECT_EQ(texts[0].sortingOrder, 1);
  EXPECT_EQ(stamps[1].sortingOrder, 2);
  EXPECT_EQ(texts[1].sortingOrder, 3);
  // The numbers run on without a gap when one list is shorter: there is no third stamp, so the
  // third text gets 4 and not 5.
  EXPECT_EQ(texts[2].sortingOrder, 4);
}

class CreatedDesignTest : public SavingScene {
 protected:
  CreatedDesignTest() {
    Coloring::Instance()->ShowClearCanvas();
    Frames(1);
    // A finished creator stroke: a red square on the design's own layer.
    std::shared_ptr<eng::Texture2D> square = eng::Texture2D::Create(40, 40);
    square->Fill({255, 0, 0, 255});
    eng::GameObject* stroke = eng::GameObject::Create("Stroke", ZoomContainer::Instance()->transform());
    stroke->SetLayer(eng::Layers::NameToLayer("CreatedColoringPage"));
    stroke->AddComponent<eng::SpriteRenderer>()->SetSprite(eng::Sprite::Create(square));
  }
};

TEST_F(CreatedDesignTest, TheDesignIsItsStrokesAloneOnATransparentPicture) {
  std::string name = saving->SaveCreatedMandala();
  ASSERT_TRUE(name.starts_with("mandala_"));
  // The returned name carries neither folder nor ending, so both are added here.
  auto design = Picture("createdMandala/" + name + ".png");
  ASSERT_TRUE(design);
  eng::Vec2Int size = Coloring::Instance()->CurrentDrawing()->DrawingSizeInt;
  EXPECT_EQ(design->width(), size.x);
  EXPECT_EQ(design->GetPixel32(size.x / 2, size.y / 2), (Color32{255, 0, 0, 255}));
  // The square is 40 pixels wide and lies in the middle, so a pixel near the corner shows the
  // background, which must have no alpha.
  EXPECT_EQ(design->GetPixel32(2, 2).a, 0);
}

TEST_F(CreatedDesignTest, AFailedWriteGivesNoNameAndTheNotification) {
  eng::fs::FailWritesAfter(0);
  // The empty name is how the caller learns that nothing was saved. The fault stays set here, and
  // the destructor of the fixture clears it.
  EXPECT_EQ(saving->SaveCreatedMandala(), "");
  EXPECT_EQ(PopupManager::Instance()->CurrentlyOpenPopup(), PopupType::Notification);
  EXPECT_TRUE(Files("createdMandala").empty());
  Seconds(1);
  EXPECT_FALSE(PopupManager::Instance()->WaitPanelShown());
}

}  // namespace
}  // namespace saving_test
