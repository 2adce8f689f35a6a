/*
 * Follows a gallery drawing on its way to the puzzle app. With the app installed the drawing is
 * delivered at once; without it a popup asks first, and the request waits until the user comes
 * back from the store. The tests play that trip by setting flags and focus on the Puzzle
 * component, then look at the open popup and the delivered files.
 */
#include "catalogue/ColoringPageModel.h"
#include "chrome/PopupManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ImageCodec.h"
#include "sharing/Puzzle.h"
#include "sharing/SocialManager.h"
#include "tests/sharing/SharingTestFixture.h"

namespace {

constexpr const char* kPuzzleApp = "com.jigmora.jigsaw";

class PuzzleTest : public SharingTest {
 protected:
  void SetUp() override {
    // The base class goes first because it provides the empty data folder and the cleared settings
    // that everything below relies on.
    SharingTest::SetUp();
    PopupManager::ResetForTests();
    Puzzle::ResetForTests();
    popups = PopupManager::Instance();
    popups->RegisterPopupScreen(PopupType::PuzzleAskDownload, eng::GameObject::CreateIn(scene, "AskDownload"));
    popups->RegisterPopupScreen(PopupType::Notification, eng::GameObject::CreateIn(scene, "Notification"));
    puzzle = eng::GameObject::CreateIn(scene, "Puzzle")->AddComponent<Puzzle>();
    // This file is the picture behind the model named "page" created below. A model with another
    // name, such as "gone" in the last test, has no picture to send.
    std::vector<uint8_t> jpeg = eng::ImageCodec::EncodeJpeg(*Drawing(), 90);
    std::filesystem::create_directories(root / "data");
    std::ofstream(root / "data" / "page_share.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    page = std::make_shared<ColoringPageModel>("page", ColoringPageTypes::LoadedColoringPage);
  }
  // Undoes SetUp in reverse: the singletons are reset while the base class's folder and settings
  // are still there.
  void TearDown() override {
    PopupManager::ResetForTests();
    Puzzle::ResetForTests();
    SharingTest::TearDown();
  }

  // What the store's button does, without starting a store.
  void BackFromTheStore(bool installed) {
    puzzle->directedToPlayStore = true;
    // Installed apps are simulated through this setting, so it has to be written before focus
    // returns and the app is looked for again.
    if (installed) eng::Settings::SetString("InstalledApps", kPuzzleApp);
    puzzle->OnApplicationFocus(false);
    puzzle->OnApplicationFocus(true);
  }

  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Sharing");
  PopupManager* popups = nullptr;
  Puzzle* puzzle = nullptr;
  std::shared_ptr<ColoringPageModel> page;
};

TEST_F(PuzzleTest, WithThePuzzleAppTheDrawingIsSentAtOnce) {
  eng::Settings::SetString("InstalledApps", kPuzzleApp);
  puzzle->puzzleFromGallery(page);
  EXPECT_EQ(popups->CurrentlyOpenPopup(), PopupType::none);
  EXPECT_EQ(Delivered().size(), 1u);
}

TEST_F(PuzzleTest, WithoutItTheUserIsAskedAndTheDrawingFollowsOnceItIsInstalled) {
  puzzle->puzzleFromGallery(page);
  EXPECT_EQ(popups->CurrentlyOpenPopup(), PopupType::PuzzleAskDownload);
  // This flag marks the request as pending across the trip to the store; nothing may be delivered
  // until the app is there.
  EXPECT_TRUE(puzzle->busyWithSharingFromGallery);
  EXPECT_TRUE(Delivered().empty());

  popups->ClosePopup(PopupType::PuzzleAskDownload);
  BackFromTheStore(true);
  EXPECT_EQ(Delivered().size(), 1u);
  // Number 1 shows that no share file had been prepared before the user came back.
  EXPECT_EQ(Staged(), std::vector<std::string>{"my-artwork-1.jpg"});
  EXPECT_FALSE(puzzle->busyWithSharingFromGallery);
  EXPECT_FALSE(puzzle->directedToPlayStore);
}

TEST_F(PuzzleTest, BackWithoutInstallingOnlyClearsTheRequest) {
  puzzle->puzzleFromGallery(page);
  popups->ClosePopup(PopupType::PuzzleAskDownload);
  BackFromTheStore(false);
  EXPECT_TRUE(Delivered().empty());
  EXPECT_FALSE(puzzle->busyWithSharingFromGallery);

  // The app turns up only now, after the request was dropped. Regaining focus must not revive it,
  // even though the drawing could be sent.
  eng::Settings::SetString("InstalledApps", kPuzzleApp);
  puzzle->OnApplicationFocus(true);
  EXPECT_TRUE(Delivered().empty()) << "a later return sends nothing unasked";
}

TEST_F(PuzzleTest, AGalleryDrawingWithoutItsPictureSaysTheShareFailed) {
  // With the app installed, the missing picture is the only thing left that can make the share
  // fail.
  eng::Settings::SetString("InstalledApps", kPuzzleApp);
  puzzle->puzzleFromGallery(std::make_shared<ColoringPageModel>("gone", ColoringPageTypes::LoadedColoringPage));
  EXPECT_EQ(popups->CurrentlyOpenPopup(), PopupType::Notification);
  EXPECT_TRUE(log.Contains("Popup_message_share_failed"));
}

}  // namespace
