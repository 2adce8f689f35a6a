/*
 * Sends simulated touches to the mandala creator and checks what they leave in the design: named
 * lines, marked points, undo records and the OK button. Strokes are given as offsets from the
 * centre, and the tests then undo, clear or interrupt them.
 */
#include <gtest/gtest.h>

#include "tests/creator/CreatorSceneFixture.h"

namespace creator_test {
namespace {

// The creator's strokes as the dispatcher hands them over from touches on the drawing.
class CreatorDispatcherTest : public CreatorScene {
 protected:
  CreatorDispatcherTest() {
    drawer->ChangeDrawingModeToMandalaCreator(true);
    drawer->SetDrawingEnabled(true);
  }
  // The half second afterwards lets the work that follows a release finish before the test looks
  // at the result.
  void Touch(Vec2 from, Vec2 to) {
    Drag(centre + from, centre + to, 12);
    Seconds(0.5);
  }
};

TEST_F(CreatorDispatcherTest, TheActiveCreatorToolTakesTheStrokes) {
  // The drawing mode reads erase, yet the stroke below must still become straight lines.
  EXPECT_EQ(drawer->ActiveDrawingMode(), DrawingModes::erase);
  creator->setDrawerToStraight(true);
  Touch({0, 150}, {0, 350});
  EXPECT_EQ(LinesNamed("StraightLineMandalaLine-0-"), 16);
  EXPECT_FALSE(drawer->BoolCanvasClear());
  EXPECT_TRUE(Marked({0, 250}));
}

TEST_F(CreatorDispatcherTest, UndoUnmarksTheStrokeAndTurnsTheButtonOffWhenNothingIsLeft) {
  creator->setDrawerToStraight(true);
  Touch({-200, 100}, {200, 100});
  creator->setDrawerToSymmetry(true);
  Touch({0, 50}, {100, 300});
  // One record comes from the straight stroke and two from the symmetry stroke. A single undo
  // takes both symmetry records, leaving 1.
  ASSERT_EQ(SymmetryRecords(), 3);
  drawer->UndoLastDraw();
  EXPECT_EQ(SymmetryRecords(), 1);
  EXPECT_TRUE(creator->IsMandalaAvailableForColoring());
  EXPECT_TRUE(Marked({0, 100}));
  drawer->UndoLastDraw();
  EXPECT_FALSE(Marked({0, 100}));
  EXPECT_FALSE(creator->IsMandalaAvailableForColoring());
  EXPECT_FALSE(creator->activeOkButton->activeSelf());
  EXPECT_EQ(creator->AllPointsInLines().GroupPixels(1), nullptr);
}

TEST_F(CreatorDispatcherTest, ClearingTheCanvasClearsTheDesign) {
  creator->setDrawerToFreehand(true);
  Touch({40, 200}, {40, 400});
  drawer->ClearCanvas();
  Frames(1);
  EXPECT_EQ(creator->MandalaLineCount(), 0u);
  EXPECT_FALSE(Marked({40, 300}));
  EXPECT_FALSE(creator->IsMandalaAvailableForColoring());
  EXPECT_TRUE(drawer->UndoStack().empty());
}

TEST_F(CreatorDispatcherTest, ASecondFingerCancelsTheStrokeAndItsUndoRecords) {
  Down(centre + Vec2{0, 150});
  for (int i = 1; i <= 6; ++i) Move(centre + Vec2{10.0f * i, 150 + 20.0f * i});
  // Proves the stroke had begun recording, so the zero checked later comes from the cancellation.
  ASSERT_EQ(SymmetryRecords(), 2);  // the mirror stroke's two halves
  // The second finger lands while the first is still down; lifting both afterwards must not bring
  // the stroke back.
  Down(centre + Vec2{-200, -200}, 1);
  Up(1);
  Up();
  Seconds(0.5);
  EXPECT_EQ(SymmetryRecords(), 0);
  EXPECT_EQ(LinesNamed("normalSymmetryLine-0-") + LinesNamed("mirroredSymmetryLine-0-"), 32);  // the prepared index
  EXPECT_EQ(creator->MandalaLineCount(), 0u);
}

}  // namespace
}  // namespace creator_test
