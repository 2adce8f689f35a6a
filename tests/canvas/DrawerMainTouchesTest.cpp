/*
 * Sends simulated fingers through the touch dispatcher and checks whether each becomes a stroke, a
 * tap, a pan, a pinch or nothing. Both fixtures open the ring page before the first touch.
 * StrokeTest then reads the outcome from a probe standing in for the line tool, while
 * FillTouchTest reads it from fill counts, pixels, popups and the zoom container. Distance and
 * elapsed frames both decide how a touch is classified, so an extra frame or a different step
 * length can change a result.
 */
#include <gtest/gtest.h>

#include "tests/canvas/CanvasSceneFixture.h"

namespace canvas_test {
namespace {

// Strokes of the line tool, here a probe that records what it is handed.
class StrokeTest : public CanvasScene {
 protected:
  StrokeTest() {
    probe = AddLineProbe();
    drawer = StartDispatcher();
    WriteRingPage("ring");
    Open("ring");
    drawer->ChangeDrawingModeToLine(true);
  }

  // One finger down at `from`, moved straight by `travel` in `steps` frames, still down.
  void Stroke(Vec2 from, float travel, int steps = 4) {
    // Down and each Move take one frame, so a default stroke lasts five. Every position is
    // computed from the start, so the last frame lands on the full travel: 24 in 4 steps gives 6,
    // 12, 18, 24.
    Down(from);
    for (int i = 1; i <= steps; ++i) Move(from + Vec2{travel * i / steps, 0});
  }

  ProbeDrawer* probe = nullptr;
  DrawerMain* drawer = nullptr;
  const Vec2 start{400, 1000};
};

TEST_F(StrokeTest, AStrokeNeedsMoreThanAnEightiethOfTheScreenHeight) {
  // An eightieth of a 1920 pixel high screen is 24. Exactly 24 must not begin a stroke and 25
  // must, so the limit is exclusive.
  Stroke(start, 24);
  EXPECT_EQ(probe->Count("begin"), 0);
  Move(start + Vec2{25, 0});
  EXPECT_EQ(probe->Count("begin"), 1);
  EXPECT_EQ(probe->lastPosition, (start + Vec2{25, 0}));
  Up();
  EXPECT_EQ(probe->Count("end"), 1);
}

TEST_F(StrokeTest, ATouchRightAfterAnotherNeedsATenthOfTheScreenHeight) {
  Tap({700, 1200});
  // The tap itself produces a begin and an end, which would spoil the counts below.
  probe->calls.clear();
  Stroke(start, 192);
  EXPECT_EQ(probe->Count("begin"), 0);
  Move(start + Vec2{193, 0});
  EXPECT_EQ(probe->Count("begin"), 1);
}

TEST_F(StrokeTest, ATapGivesTheToolABeginAndAnEndAtTheTapPoint) {
  Tap(start);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(probe->lastPosition, start);
  EXPECT_FALSE(drawer->BoolCanvasClear());
  EXPECT_TRUE(drawer->BoolSaveNecessary());
}

TEST_F(StrokeTest, ASecondFingerSoonAfterCancelsTheLineAndZooms) {
  Stroke(start, 100);  // 5 frames in
  ASSERT_EQ(probe->Count("begin"), 1);
  Frames(7);  // 0.2 seconds after the first finger
  Down({800, 1300}, 1);
  EXPECT_EQ(probe->Count("cancel"), 1);
  EXPECT_TRUE(ZoomContainer::Instance()->Zooming());
  Move({900, 1400}, 1);
  Up(1);
  Up();
  // The cancel already finished the line, so lifting the fingers must not deliver an end as well.
  EXPECT_EQ(probe->Count("end"), 0);
}

TEST_F(StrokeTest, ASecondFingerLateInTheStrokeIsIgnored) {
  Stroke(start, 100);
  Frames(25);  // 0.5 seconds after the first finger
  Down({800, 1300}, 1);
  Move(start + Vec2{150, 0});
  EXPECT_EQ(probe->Count("cancel"), 0);
  EXPECT_FALSE(ZoomContainer::Instance()->Zooming());
  EXPECT_EQ(probe->lastPosition, (start + Vec2{150, 0}));
  Up(1);
  Up();
  EXPECT_EQ(probe->Count("end"), 1);
}

TEST_F(StrokeTest, ATouchStartingOnABarNeverReachesTheTool) {
  for (Vec2 onBar : {Vec2{540, 200}, Vec2{540, 1850}}) {
    // Each touch leaves the bar and travels far past the threshold in mid-screen, so only its
    // starting point can keep it from the tool.
    Down(onBar);
    Move({540, 1000});
    Move({600, 1000});
    Up();
    Frames(1);
  }
  EXPECT_TRUE(probe->calls.empty());
}

TEST_F(StrokeTest, ATouchBelowTheDrawingsZoomedOutBottomRecordsNoStart) {
  Coloring::Instance()->CurrentDrawing()->DrawingScreenSpaceCornersZoomedOut[0].y = 600;
  Tap({540, 500});
  // Travelling 200 exceeds even the stricter limit of 192 for a touch soon after another, so
  // distance cannot explain the silence; starting below 600 does.
  Stroke({540, 550}, 200);
  Up();
  EXPECT_TRUE(probe->calls.empty());
}

// The fill tool: a tap fills, a drag pans.
class FillTouchTest : public CanvasScene {
 protected:
  FillTouchTest() {
    drawer = StartDispatcher();
    WriteRingPage("ring");
    Open("ring");
  }
  DrawerMain* drawer = nullptr;
};

TEST_F(FillTouchTest, ATapFillsTheRegionUnderIt) {
  EXPECT_EQ(drawer->ActiveDrawingMode(), DrawingModes::fill);
  drawer->ChangeCurColor({1, 0, 0, 1});
  Tap(OverPage(100, 100, 200));
  Seconds(1.2);
  EXPECT_EQ(FillAreas(), 1);
  EXPECT_TRUE(Near(Pixel(OverPage(100, 100, 200)), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(Pixel(OverPage(20, 20, 200)), {255, 255, 255, 255}));
}

TEST_F(FillTouchTest, MovingBeyondTheThresholdPansInsteadOfFilling) {
  ZoomContainer* zoom = ZoomContainer::Instance();
  zoom->SetZoom(ZoomContainer::MaxZoomFactor);
  eng::Vec3 before = zoom->transform()->position();
  Down({540, 1000});
  // The steps add up to 120. With the pan taking over at 60, about 60 remain to be followed, which
  // leaves a margin over the 50 required below.
  for (int i = 1; i <= 6; ++i) Move({540.0f - 20 * i, 1000});
  Up();
  Frames(1);
  EXPECT_EQ(FillAreas(), 0);
  // The drawing follows the finger from where the pan took over (the third step) on.
  EXPECT_LT(zoom->transform()->position().x, before.x - 50);
}

TEST_F(FillTouchTest, TwoFingersPinchTheDrawing) {
  float start = ZoomContainer::Instance()->CurrentZoomFactor().x;
  Down({440, 1072}, 0);
  engine.input().FingerDown(1, {640, 1072});
  Frames(1);
  // This goes straight to the input without running a frame, so both fingers move in the frame
  // that Move runs. Their distance grows from 200 to 300, hence the factor 1.5.
  engine.input().FingerMove(0, {390, 1072});
  Move({690, 1072}, 1);
  Up(0);
  Up(1);
  EXPECT_NEAR(ZoomContainer::Instance()->CurrentZoomFactor().x, start * 1.5f, 1e-3);
  EXPECT_EQ(FillAreas(), 0);
}

TEST_F(FillTouchTest, NothingReachesTheCanvasWhileAPopupIsOpen) {
  drawer->SetBoolCanvasClear(false);
  drawer->askClear();
  ASSERT_EQ(PopupManager::Instance()->CurrentlyOpenPopup(), PopupType::ClearDrawing);
  Tap(OverPage(100, 100, 200));
  EXPECT_EQ(FillAreas(), 0);
  engine.input().KeyPress(eng::Key::Back);
  Frames(1);
  EXPECT_FALSE(PopupManager::Instance()->IsPopupOpen());
}

TEST_F(FillTouchTest, ConfirmingClearRemovesTheFillsAndEmptiesTheHistory) {
  Tap(OverPage(100, 100, 200));
  Tap(OverPage(20, 20, 200));
  ASSERT_EQ(FillAreas(), 2);
  drawer->askClear();
  PopupManager::Instance()->BtnUserPressedConfirm();
  Frames(1);
  EXPECT_EQ(FillAreas(), 0);
  EXPECT_TRUE(drawer->UndoStack().empty());
  EXPECT_TRUE(drawer->BoolCanvasClear());
  Tap(OverPage(100, 100, 200));
  EXPECT_EQ(FillAreas(), 1);  // the work map was rebuilt from the line map
}

}  // namespace
}  // namespace canvas_test
