/*
 * Checks the numbers the canvas derives from the screen and the page: the notch height, the
 * rounded viewport size and the capture camera's height. The first two tests build just the engine
 * and objects they need, while the last uses the full canvas scene.
 */
#include <gtest/gtest.h>

#include "canvas/CanvasBackground.h"
#include "canvas/SavingCameraControl.h"
#include "canvas/ZoomContainer.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "session/Coloring.h"
#include "tests/canvas/CanvasSceneFixture.h"

namespace canvas_test {
namespace {

TEST(CanvasBackgroundTest, TheNotchHeightIsAThousandthsShareOfTheScreenBelowTheSafeArea) {
  {
    // The inner block ends this engine before the next one is created.
    eng::Engine engine{eng::ScreenFacts{1080, 2000, 160, {0, 0, 1080, 2000}}};
    EXPECT_EQ(CanvasBackground::NotchSafeAreaHeight(), 0);
  }
  eng::Engine engine{eng::ScreenFacts{1080, 2000, 160, {0, 0, 1080, 1900}}};
  // The safe area lacks 100 of 2000 rows, which is 50 thousandths, given as a negative number.
  EXPECT_EQ(CanvasBackground::NotchSafeAreaHeight(), -50);
}

TEST(CanvasBackgroundTest, TheViewportSizeRoundsHalvesToEven) {
  // Singletons outlive a test, so they are reset before the scene is built and again once its
  // engine is gone.
  ResetSingletons();
  {
    eng::Engine engine;
    eng::Scene& scene = engine.CreateScene("Test");
    GameObject* parent = GameObject::CreateIn(scene, "Area");
    parent->transform()->MakeRect();
    parent->transform()->SetSizeDelta({1079.5f, 1700.5f});
    GameObject* frame = GameObject::Create("Frame", parent->transform());
    frame->transform()->MakeRect();
    // Stretched anchors give the frame its parent's size.
    frame->transform()->SetAnchors({0, 0}, {1, 1});
    auto* layers = GameObject::CreateIn(scene, "CanvasBackground")->AddComponent<CanvasBackground>();
    layers->coloringPageGUIFrame = frame->transform();
    layers->SetupDefaultCanvas();
    // Both sides end in a half: 1079.5 goes up to 1080 and 1700.5 down to 1700, where rounding
    // halves up would give 1701.
    EXPECT_EQ(layers->DeviceMaxDrawingViewPortSize, (Vec2{1080, 1700}));
    EXPECT_EQ(layers->DeviceMaxDrawingViewPortSizeInt, (eng::Vec2Int{1080, 1700}));
  }
  ResetSingletons();
}

class CaptureCameraTest : public CanvasScene {};

TEST_F(CaptureCameraTest, TheCaptureCameraSeesExactlyTheDrawingsHeight) {
  StartDispatcher();
  WriteRingPage("ring");
  Open("ring");
  GameObject* capture = GameObject::CreateIn(scene, "SavingCamera");
  // Kept inactive until both components are there, so the control wakes with its camera present
  // and the drawing open.
  capture->SetActive(false);
  auto* camera = capture->AddComponent<eng::Camera>();
  capture->AddComponent<SavingCameraControl>();
  capture->SetActive(true);
  // An orthographic size is half the visible height, so 288 gives 144.
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 288.0f / 2);
  EXPECT_NE(std::find(logLines.begin(), logLines.end(), "Saving camera: set size to: (220.000000, 288.000000)"),
            logLines.end());
}

}  // namespace
}  // namespace canvas_test
