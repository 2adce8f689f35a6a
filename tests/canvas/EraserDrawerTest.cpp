/*
 * Draws and erases on an opened page through the dispatcher, then judges the result by screen
 * pixels, the tools' line objects and the undo stack. The helpers choose a mode and colour,
 * perform the touch and let time pass, so that pixels are read after the drawing has settled.
 * Points are offsets from the middle of the page. Erasing means drawing a white line on top, so
 * what matters here is the stacking order and what undo or cancel leaves visible.
 */
#include <gtest/gtest.h>

#include "tests/canvas/CanvasSceneFixture.h"

namespace canvas_test {
namespace {

using eng::LineRenderer;

// The eraser on the ring page, driven through the dispatcher; strokes stay inside the ring.
class EraserTest : public CanvasScene {
 protected:
  EraserTest() {
    AddLineTools();
    drawer = StartDispatcher();
    WriteRingPage("ring");
    Open("ring");
    centre = OverPage(100, 100, 200);
  }
  Vec2 At(float dx, float dy) const { return centre + Vec2{dx, dy}; }

  void Line(Vec2 from, Vec2 to) {
    // The pause sets strokes apart in time, because a touch right after another must travel much
    // further before it counts as a stroke.
    Drag(from, to, 10);
    Seconds(0.5);
  }
  void FillAt(Vec2 p, Color32 colour) {
    drawer->ChangeDrawingModeToFill(true);
    drawer->ChangeCurColor(colour.ToColor());
    Tap(p);
    Seconds(1.2);
  }
  void BlueLine(Vec2 from, Vec2 to) {
    drawer->ChangeDrawingModeToLine(true);
    drawer->ChangeCurColor(blue.ToColor());
    Line(from, to);
  }

  DrawerMain* drawer = nullptr;
  Vec2 centre;
  const Color32 red{220, 40, 40, 255}, green{40, 200, 80, 255}, blue{30, 60, 220, 255}, white{255, 255, 255, 255};
};

TEST_F(EraserTest, EraserLinesAreWhiteWeldedAndAFiftiethOfTheScreenHeightWide) {
  // No stroke has been made yet: the tool already holds a prepared line with its 1000 points
  // before the first touch.
  LineRenderer* line = eraserTool->CurrentLine();
  EXPECT_EQ(line->gameObject()->name(), "MyLineEraser-0");
  EXPECT_FLOAT_EQ(line->width(), 0.02f * kHeight);
  EXPECT_EQ(line->color(), eng::Color::White());
  EXPECT_EQ(line->joins(), eng::LineJoins::Weld);
  EXPECT_EQ(line->endCap(), "RoundedEnd_Eraser");
  EXPECT_EQ(line->pointCount(), 1000);
}

TEST_F(EraserTest, AStrokeLiesAboveEarlierFillsAndLinesAndARecolouredRegionAboveIt) {
  FillAt(At(150, -150), red);
  BlueLine(At(-200, 50), At(200, 50));
  drawer->ChangeDrawingModeToEraser(true);
  Line(At(0, -200), At(0, 200));
  // The eraser runs along x = 0 and the blue line along y = 50, so they cross here. The next point
  // lies 150 below the blue line and tests the fill alone, and the two points at x = 100 are clear
  // of the eraser's width.
  EXPECT_TRUE(Near(Pixel(At(0, 50)), white)) << "over the line";
  EXPECT_TRUE(Near(Pixel(At(0, -100)), white)) << "over the fill";
  EXPECT_TRUE(Near(Pixel(At(100, 50)), blue));
  EXPECT_TRUE(Near(Pixel(At(100, -100)), red));
  LineRenderer* eraserLine = eraserTool->Lines().front();
  LineRenderer* blueLine = lineTool->Lines().front();
  EXPECT_GT(eraserLine->sortingOrder(), blueLine->sortingOrder());
  EXPECT_EQ(eraserLine->sortingLayerName(), "Background");

  // A second fill at the same point re-colours the existing region, which must now cover the
  // eraser line that hid it.
  FillAt(At(150, -150), green);
  EXPECT_TRUE(Near(Pixel(At(0, -100)), green));
}

TEST_F(EraserTest, ASecondFingerCancelsTheStrokeAndTheNextOneDrawsNormally) {
  BlueLine(At(-200, 0), At(200, 0));
  drawer->ChangeDrawingModeToEraser(true);
  Down(At(-100, -150));
  // Five steps of 60 go from -150 to 150, so the stroke has crossed the blue line at 0 before the
  // second finger cancels it. The pixel check below thus proves that drawn parts were removed.
  for (int i = 1; i <= 5; ++i) Move(At(-100, -150.0f + 60 * i));
  Down(At(150, 200), 1);
  Up(1);
  Up();
  Seconds(0.5);
  EXPECT_TRUE(Near(Pixel(At(-100, 0)), blue));
  EXPECT_EQ(eraserTool->FinishedLineCount(), 0);
  EXPECT_EQ(drawer->UndoStack().size(), 1u) << "the cancelled stroke left no entry";

  Line(At(100, -150), At(100, 150));
  EXPECT_TRUE(Near(Pixel(At(100, 0)), white));
  EXPECT_EQ(eraserTool->FinishedLineCount(), 1);
  EXPECT_EQ(drawer->UndoStack().size(), 2u);
}

// A touch on a drag target: a short one is a click that hides a stamp, a held one draws a dot.
struct ClickCase {
  const char* name;
  const char* tag;  // null: no drag target
  double heldSeconds;
  bool hidden;
  bool dot;
};

class EraserClickTest : public EraserTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(EraserClickTest, OnlyAQuickTapOnAStampHidesIt) {
  const ClickCase c = GetParam();
  drawer->ChangeDrawingModeToEraser(true);
  GameObject* target = GameObject::CreateIn(scene, "target");
  if (c.tag) target->SetTag(c.tag);
  const Vec2 at = At(20, 30);
  Down(at);
  // The target is handed to the dispatcher while the finger is down, so the release is judged with
  // it in place.
  if (c.tag) drawer->SetDragTarget(target);
  Seconds(c.heldSeconds);
  Up();
  Frames(1);
  EXPECT_EQ(target->activeSelf(), !c.hidden);
  EXPECT_EQ(eraserTool->FinishedLineCount(), c.dot ? 1 : 0);
  if (c.dot) {
    LineRenderer* dot = eraserTool->Lines().front();
    // A dot is a line one pixel long, from just right of the touch back to the touch itself, and
    // drawing stops at index 1 of the prepared points.
    EXPECT_EQ(dot->points()[0], (at + Vec2{1, 0}));
    EXPECT_EQ(dot->points()[1], at);
    EXPECT_EQ(dot->drawEnd(), 1);
    EXPECT_TRUE(Near(Pixel(at), white));
  }
  if (!c.hidden) return;
  // Hiding only deactivates the stamp, so one undo entry is enough to switch the same object on
  // again.
  ASSERT_EQ(drawer->UndoStack().size(), 1u);
  EXPECT_EQ(drawer->UndoStack()[0].action, UndoAction::RemoveStamp);
  drawer->UndoLastDraw();
  EXPECT_TRUE(target->activeSelf());
}

// The cases separate the two conditions. Holding for 0.5 seconds turns even a stamp touch into a
// dot, while a quick tap on a target without the stamp tag does neither.
INSTANTIATE_TEST_SUITE_P(Touches, EraserClickTest,
                         ::testing::Values(ClickCase{"QuickTapOnAStamp", "StampObject", 0.1, true, false},
                                           ClickCase{"StillTouchOnAStamp", "StampObject", 0.5, false, true},
                                           ClickCase{"QuickTapOnAnUntaggedTarget", "Untagged", 0.1, false, false},
                                           ClickCase{"QuickTapOnTheDrawing", nullptr, 0.1, false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(EraserTest, UndoTakesEraserStrokesBackInOrder) {
  BlueLine(At(-200, 0), At(200, 0));
  drawer->ChangeDrawingModeToEraser(true);
  Line(At(-100, -150), At(-100, 150));
  Line(At(100, -150), At(100, 150));
  drawer->UndoLastDraw();
  Frames(1);
  // Only the newer stroke at x = 100 may disappear first; the older one at -100 must still cover
  // the blue line until the second undo.
  EXPECT_TRUE(Near(Pixel(At(100, 0)), blue));
  EXPECT_TRUE(Near(Pixel(At(-100, 0)), white));
  drawer->UndoLastDraw();
  Frames(1);
  EXPECT_TRUE(Near(Pixel(At(-100, 0)), blue));
}

}  // namespace
}  // namespace canvas_test
