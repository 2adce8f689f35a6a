/*
 * Drives the line tool, the eraser and the fill through the dispatcher and checks that a redo
 * restores what the undo before it took away. The broad test judges this by screen samples taken
 * before the undo, after it and after the redo, while the others look at single pixels, object
 * state and the undo stack. Undone steps wait in a redo list, which a new action or a cleared
 * canvas must empty. The drawing helpers and the undo and redo wrappers let engine time pass after
 * they act, so a caller can sample the screen straight away.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "canvas/fillArea.h"
#include "tests/canvas/CanvasSceneFixture.h"

namespace canvas_test {
namespace {

// The line tool, the eraser and the fill on the ring page, driven through the dispatcher; a
// picture is the screen sampled over the drawing.
class RedoTest : public CanvasScene {
 protected:
  RedoTest() {
    AddLineTools();
    drawer = StartDispatcher();
    WriteRingPage("ring");
    Open("ring");
    centre = OverPage(100, 100, 200);
  }
  Vec2 At(float dx, float dy) const { return centre + Vec2{dx, dy}; }

  void FillAt(Vec2 p, Color32 colour) {
    drawer->ChangeDrawingModeToFill(true);
    drawer->ChangeCurColor(colour.ToColor());
    Tap(p);
    Seconds(1.2);
  }
  // For the eraser `colour` is ignored and the drawer's current colour stays as it was.
  void Stroke(DrawingModes mode, Color32 colour, Vec2 from, Vec2 to) {
    if (mode == DrawingModes::erase) drawer->ChangeDrawingModeToEraser(true);
    else drawer->ChangeDrawingModeToLine(true);
    if (mode != DrawingModes::erase) drawer->ChangeCurColor(colour.ToColor());
    Drag(from, to, 10);
    Seconds(0.5);
  }
  void Undo() {
    drawer->UndoLastDraw();
    Seconds(1);
  }
  void Redo() {
    drawer->RedoLastDraw();
    Seconds(1);
  }

  // Samples a 47 x 47 grid row by row, from -230 to 230 in steps of 10 both ways, so it returns
  // 2209 colours. Index i lies at x = -230 + 10 * (i % 47) and y = -230 + 10 * (i / 47); a
  // reported "sample 1104" is therefore the centre.
  std::vector<Color32> Picture() {
    std::vector<Color32> samples;
    for (float y = -230; y <= 230; y += 10)
      for (float x = -230; x <= 230; x += 10) samples.push_back(Pixel(At(x, y)));
    return samples;
  }
  // The first sample off by more than the tolerance, as text; empty when every one is near.
  static std::string FirstDifference(const std::vector<Color32>& a, const std::vector<Color32>& b) {
    // Indexes `b` by the length of `a`, so `b` must be at least as long; two results of Picture()
    // have the same length.
    for (size_t i = 0; i < a.size(); ++i)
      if (!Near(a[i], b[i])) return "sample " + std::to_string(i);
    return {};
  }

  DrawerMain* drawer = nullptr;
  Vec2 centre;
  const Color32 red{220, 40, 40, 255}, green{40, 200, 80, 255}, blue{30, 60, 220, 255};
};

struct RedoCase {
  const char* name;
  UndoAction kind;
  std::function<void()> before;  // what lies on the drawing already
  std::function<void()> act;     // the step undone and redone
};

// Each case goes through do, undo, redo and undo again. The picture after the redo must equal the
// one before the first undo, and the second undo must give the same picture as the first.
TEST_F(RedoTest, EveryCanvasKindRedoneGivesThePictureBeforeItsUndo) {
  const Vec2 inside = At(0, 0);
  auto line = [this](DrawingModes mode, float y) { Stroke(mode, blue, At(-200, y), At(200, y)); };
  const std::vector<RedoCase> cases = {
      {"a fill", UndoAction::CreateFloodfillObject, nullptr, [&] { FillAt(inside, red); }},
      {"a recolouring", UndoAction::ChangeGradient, [&] { FillAt(inside, red); }, [&] { FillAt(inside, green); }},
      {"a recolouring with a gradient", UndoAction::ChangeGradient, [&] { FillAt(inside, green); },
       [&] {
         FillDrawer::Instance()->gradientType = GradientType::radial;
         FillDrawer::Instance()->intensity = 0.8f;
         FillAt(inside, blue);
       }},
      {"a line", UndoAction::CreateObject, nullptr, [&] { line(DrawingModes::line, 0); }},
      {"an eraser stroke", UndoAction::CreateObject,
       [&] {
         // Gives the eraser something to take away: a red fill, and a line at 40 that the stroke
         // at 30 runs close beside.
         FillAt(inside, red);
         line(DrawingModes::line, 40);
       },
       [&] { line(DrawingModes::erase, 30); }},
  };
  for (const RedoCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The gradient case leaves its settings on the shared FillDrawer. Without this reset the red
    // fill of the eraser case would be made with a radial gradient too.
    FillDrawer::Instance()->gradientType = GradientType::none;
    FillDrawer::Instance()->intensity = 0;
    Open("ring");
    // The rows with nullptr hold an empty std::function, which would throw if called.
    if (c.before) c.before();
    c.act();
    ASSERT_FALSE(drawer->UndoStack().empty());
    EXPECT_EQ(drawer->UndoStack().back().action, c.kind);
    // Remembered rather than assumed to be 1, because a case with a `before` step has put entries
    // of its own on the stack.
    const size_t entries = drawer->UndoStack().size();
    const std::vector<Color32> done = Picture();
    Undo();
    const std::vector<Color32> undone = Picture();
    // Keeps the redo check below meaningful: had the undo changed nothing, a redo that does
    // nothing would pass as well.
    EXPECT_NE(FirstDifference(done, undone), "") << "undo changed nothing";
    EXPECT_TRUE(drawer->CanRedo());
    Redo();
    EXPECT_EQ(FirstDifference(Picture(), done), "") << "redo";
    EXPECT_EQ(drawer->UndoStack().size(), entries);
    EXPECT_FALSE(drawer->CanRedo());
    // Shows that the entry the redo put back on the stack can itself be undone, not just that the
    // picture looks right.
    Undo();
    EXPECT_EQ(FirstDifference(Picture(), undone), "") << "the redone step undone again";
  }
}

// The entry pushed here names only the old position (10, 20, -0.07). The place to return to, (30,
// 40, -0.05) with sorting order 5, is in no entry beforehand, so it has to be picked up when the
// undo runs.
TEST_F(RedoTest, AMovedObjectGoesBackToWhereUndoFoundIt) {
  GameObject* moved = GameObject::CreateIn(scene, "moved");
  auto* renderer = moved->AddComponent<eng::SpriteRenderer>();
  moved->transform()->SetLocalPosition({30, 40, -0.05f});
  renderer->SetSortingOrder(5);
  drawer->addToUndoStack({moved, UndoAction::MoveObject, eng::Vec3{10, 20, -0.07f}});
  // No frames run between these calls and the checks, so a move has to be undone and redone at
  // once rather than over time.
  drawer->UndoLastDraw();
  drawer->RedoLastDraw();
  EXPECT_EQ(moved->transform()->localPosition(), (eng::Vec3{30, 40, -0.05f}));
  EXPECT_EQ(renderer->sortingOrder(), 5);
  ASSERT_EQ(drawer->UndoStack().size(), 1u);
  EXPECT_EQ(drawer->UndoStack().back().action, UndoAction::MoveObject);
}

TEST_F(RedoTest, StepsAreRedoneNewestUndoneFirst) {
  FillAt(At(0, 0), red);
  FillAt(At(0, 0), green);
  FillAt(At(0, 0), blue);
  Undo();
  Undo();
  Undo();
  EXPECT_TRUE(Near(Pixel(At(0, 0)), {255, 255, 255, 255}));
  Redo();
  EXPECT_TRUE(Near(Pixel(At(0, 0)), red));
  Redo();
  EXPECT_TRUE(Near(Pixel(At(0, 0)), green));
  Redo();
  EXPECT_TRUE(Near(Pixel(At(0, 0)), blue));
  EXPECT_FALSE(drawer->CanRedo());
  // The third undo left blank paper, so the redos also have to turn the canvas flags back to "not
  // clear" and "save necessary".
  EXPECT_FALSE(drawer->BoolCanvasClear());
  EXPECT_TRUE(drawer->BoolSaveNecessary());
}

TEST_F(RedoTest, ANewActionEmptiesTheRedoListAndDestroysTheLineUndoKeptHidden) {
  Stroke(DrawingModes::line, blue, At(-200, 0), At(200, 0));
  // Held as a Ref because it reads as false once the object is destroyed, which the check after
  // the fill depends on; a raw pointer would dangle.
  eng::Ref<GameObject> line = drawer->UndoStack().back().undoObject;
  Undo();
  ASSERT_TRUE(line);
  EXPECT_FALSE(line->activeSelf());
  EXPECT_EQ(lineTool->Lines().size(), 1u) << "only the prepared line shows";
  FillAt(At(0, 0), red);
  EXPECT_FALSE(drawer->CanRedo());
  Frames(1);
  EXPECT_FALSE(line);
  // With the redo list emptied this call must do nothing: the red fill stays and remains the only
  // entry.
  drawer->RedoLastDraw();
  Seconds(1);
  EXPECT_TRUE(Near(Pixel(At(0, 0)), red));
  EXPECT_EQ(drawer->UndoStack().size(), 1u);
}

// The undone line is still waiting for a redo when the canvas is cleared. If it survived the
// clearing, the redo would draw it over the blank page and the centre would no longer be white.
TEST_F(RedoTest, RedoAfterClearingTheCanvasDoesNothing) {
  Stroke(DrawingModes::line, blue, At(-200, 0), At(200, 0));
  Undo();
  drawer->ClearCanvas();
  EXPECT_FALSE(drawer->CanRedo());
  drawer->RedoLastDraw();
  Seconds(1);
  EXPECT_TRUE(drawer->UndoStack().empty());
  EXPECT_TRUE(Near(Pixel(At(0, 0)), {255, 255, 255, 255}));
}

TEST_F(RedoTest, TheAvailabilityEventRunsOnlyWhenUndoOrRedoAvailabilityChanges) {
  int raised = 0;
  DrawerMain::OnUndoRedoAvailabilityChange.Add([&raised] { ++raised; }, this);
  FillAt(At(0, 0), red);    // undo becomes available
  FillAt(At(0, 0), green);  // no change
  EXPECT_EQ(raised, 1);
  Undo();  // redo becomes available
  EXPECT_EQ(raised, 2);
  Redo();  // redo no longer
  EXPECT_EQ(raised, 3);
  // This undo makes redo available again, which is the fourth event; the next one empties the undo
  // stack, which is the fifth.
  Undo();
  Undo();  // undo no longer
  EXPECT_EQ(raised, 5);
  // The event is static and outlives this test, while the callback refers to the local `raised`,
  // so it has to be removed here. `this` is the key it was added under.
  DrawerMain::OnUndoRedoAvailabilityChange.Remove(this);
}

TEST_F(RedoTest, CtrlShiftZRedoesTheLastUndo) {
  FillAt(At(0, 0), red);
  engine.input().KeyPress(eng::Key::Undo);
  Seconds(1);
  engine.input().KeyPress(eng::Key::Redo);
  Seconds(1);
  EXPECT_TRUE(Near(Pixel(At(0, 0)), red));
}

}  // namespace
}  // namespace canvas_test
