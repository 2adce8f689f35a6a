#include <gtest/gtest.h>

#include "persistence/QuorvelIO.h"
#include "platform/ui/Text.h"
#include "tests/canvas/CanvasSceneFixture.h"

namespace canvas_test {
namespace {

// Saving captures the drawing through its camera's layer mask, so the strokes must lie on a
// layer that camera sees.
class LineSavingTest : public CanvasScene {
 protected:
  LineSavingTest() {
    AddLineTools();
    drawer = StartDispatcher();
    PopupManager* popups = PopupManager::Instance();
    GameObject* notification = GameObject::Create("NotificationPopup", ui->transform());
    notification->transform()->MakeRect();
    popups->NotificationText = notification->AddComponent<eng::Text>();
    popups->RegisterPopupScreen(PopupType::Notification, notification);
    popups->waitPanel = GameObject::Create("WaitPanel", ui->transform());
    popups->waitPanel->SetActive(false);
    WriteRingPage("ring");
    Open("ring");
  }
  void Leave() {
    WindowManager::Instance()->CanvasToIndex();
    for (int i = 0; i < 600 && saving->BusySaving(); ++i) {
      Frames(1);
      QuorvelIO::WaitForPendingWrites();
    }
  }
  DrawerMain* drawer = nullptr;
};

TEST_F(LineSavingTest, TheSavedPaintPictureHoldsTheStroke) {
  drawer->ChangeDrawingModeToLine(true);
  drawer->ChangeCurColor({0, 0, 1, 1});
  // Along page row 20, below the ring; the ring page lies 10 pixels in and 44 up on its canvas.
  Drag(OverPage(20, 20, 200), OverPage(180, 20, 200), 10);
  Frames(1);
  Leave();
  const std::string name = Coloring::Instance()->CurrentDrawing()->ColoringPage->Name;
  std::shared_ptr<eng::Texture2D> paint = QuorvelIO::ImportImageToTexture(
      name + "_clean.raw", QuorvelIO::ImageEncoding::Any, eng::TextureFormat::RGBA32, eng::FilterMode::Point);
  ASSERT_TRUE(paint);
  EXPECT_TRUE(Near(paint->GetPixel32(10 + 100, 44 + 20), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(paint->GetPixel32(10 + 100, 44 + 30), {255, 255, 255, 255}));
}

}  // namespace
}  // namespace canvas_test
