/*
 * Checks what an undo does with the different kinds of history entry. Fills and recolourings are
 * made by tapping a ring page and judged by pixels, while created, moved and mirrored objects are
 * pushed onto the stack by hand and judged by their state. Entries are taken back newest first. An
 * undone object is only hidden, and it is destroyed when a new action is recorded.
 */
#include <gtest/gtest.h>

#include "tests/canvas/CanvasSceneFixture.h"

namespace canvas_test {
namespace {

class UndoTest : public CanvasScene {
 protected:
  UndoTest() {
    drawer = StartDispatcher();
    WriteRingPage("ring");
    Open("ring");
    inside = OverPage(100, 100, 200);
  }

  // Chooses no drawing mode, so it relies on a tap filling the area in the mode that is set once
  // the page is open.
  void TapWith(Color32 colour) {
    drawer->ChangeCurColor(colour.ToColor());
    Tap(inside);
    Seconds(1);
  }
  void Undo() {
    drawer->UndoLastDraw();
    Seconds(0.7);
  }

  DrawerMain* drawer = nullptr;
  Vec2 inside;
  const Color32 red{230, 40, 40, 255}, green{40, 200, 80, 255}, blue{40, 80, 230, 255}, gold{240, 190, 40, 255};
  const Color32 paper{255, 255, 255, 255};
};

TEST_F(UndoTest, AnEmptyHistoryMarksTheCanvasClear) {
  // Both flags are first set to the opposite of what is expected, so the checks show that the undo
  // changed them with nothing to pop.
  drawer->SetBoolCanvasClear(false);
  drawer->SetBoolSaveNecessary(true);
  drawer->UndoLastDraw();
  EXPECT_TRUE(drawer->BoolCanvasClear());
  EXPECT_FALSE(drawer->BoolSaveNecessary());
}

TEST_F(UndoTest, UndoStepsBackThroughRecolouringsThenFadesTheAreaOut) {
  TapWith(red);
  TapWith(green);
  TapWith(blue);
  // One entry for the new area and one for each of the two recolourings, all on the same area.
  EXPECT_EQ(drawer->UndoStack().size(), 3u);
  EXPECT_TRUE(Near(Pixel(inside), blue));

  Undo();
  EXPECT_TRUE(Near(Pixel(inside), green));
  Undo();
  EXPECT_TRUE(Near(Pixel(inside), red));
  EXPECT_FALSE(drawer->BoolCanvasClear());
  Undo();
  EXPECT_TRUE(Near(Pixel(inside), paper));
  EXPECT_TRUE(drawer->BoolCanvasClear());
  EXPECT_EQ(FillAreas(), 1);  // faded, not removed: the region stays claimed

  // Filling the faded area again uses the same object but is recorded as a creation, not as a
  // recolouring, so one undo would take it back to paper.
  TapWith(gold);
  EXPECT_TRUE(Near(Pixel(inside), gold));
  EXPECT_EQ(FillAreas(), 1);
  ASSERT_EQ(drawer->UndoStack().size(), 1u);
  EXPECT_EQ(drawer->UndoStack().back().action, UndoAction::CreateFloodfillObject);
}

TEST_F(UndoTest, CtrlZTakesBackTheLastFill) {
  TapWith(red);
  engine.input().KeyPress(eng::Key::Undo);
  Seconds(0.7);
  EXPECT_TRUE(Near(Pixel(inside), paper));
  EXPECT_TRUE(drawer->UndoStack().empty());
}

TEST_F(UndoTest, AnEntryWhoseObjectIsGoneIsPoppedWithoutEffect) {
  GameObject* line = GameObject::CreateIn(scene, "line_0");
  drawer->addToUndoStack({line, UndoAction::CreateObject});
  GameObject::Destroy(line);
  // A frame passes so that the destruction has taken effect and the entry refers to an object that
  // is gone.
  Frames(1);
  drawer->UndoLastDraw();
  EXPECT_TRUE(drawer->UndoStack().empty());
}

TEST_F(UndoTest, ACreatedObjectIsHiddenUntilANewActionAndAMovedOneGoesBack) {
  GameObject* line = GameObject::CreateIn(scene, "line_1");
  // Goes empty when the object is destroyed, so it can still be asked at the end, when the raw
  // pointer must not be used.
  eng::Ref<GameObject> lineRef = line;
  GameObject* moved = GameObject::CreateIn(scene, "moved");
  auto* renderer = moved->AddComponent<eng::SpriteRenderer>();
  drawer->addToUndoStack({line, UndoAction::CreateObject});
  drawer->addToUndoStack({moved, UndoAction::MoveObject, eng::Vec3{10, 20, -0.07f}});
  drawer->UndoLastDraw();
  EXPECT_EQ(moved->transform()->localPosition(), (eng::Vec3{10, 20, -0.07f}));
  // The entry holds no sorting order; 7 goes with the restored z of -0.07.
  EXPECT_EQ(renderer->sortingOrder(), 7);
  drawer->UndoLastDraw();
  EXPECT_FALSE(line->activeSelf());  // kept hidden while redo can bring it back
  drawer->addToUndoStack({moved, UndoAction::MoveObject, eng::Vec3{}});  // a new action
  Frames(1);
  EXPECT_FALSE(lineRef.get());
}

TEST_F(UndoTest, TheMirrorPencilsEntryTakesTheNextOneBackWithIt) {
  for (const char* name : {"sym_a0", "sym_a1", "sym_b0"}) GameObject::CreateIn(scene, name);
  // The entry names its objects by prefix and count: "sym_a" with 2 covers sym_a0 and sym_a1. The
  // `true` on the newer entry makes the undo go on to the one below it, whose `false` ends the
  // chain, so a single call removes all three objects.
  drawer->addToUndoStack({UndoAction::RemoveSymmetryLines, "sym_b", 1, 0, false});
  drawer->addToUndoStack({UndoAction::RemoveSymmetryLines, "sym_a", 2, 0, true});
  drawer->UndoLastDraw();
  EXPECT_TRUE(drawer->UndoStack().empty());
  for (const char* name : {"sym_a0", "sym_a1", "sym_b0"}) EXPECT_FALSE(GameObject::Find(name)) << name;
}

}  // namespace
}  // namespace canvas_test
