/*
 * Drives the line tool with simulated touches and checks both the line objects it builds and the
 * pixels on screen. The fixture prepares brush pictures, starts the dispatcher, opens a page and
 * picks line mode and a colour; after that a stroke is a touch down, one move per frame and a
 * touch up. The tool keeps one prepared line ready for the next stroke, so settings are checked on
 * CurrentLine and finished strokes on the lines before it. Undo, clearing and colour changes
 * mostly go through the dispatcher, while the width and rainbow arithmetic is tested on its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "tests/canvas/CanvasSceneFixture.h"

namespace canvas_test {
namespace {

using eng::LineRenderer;

// The line tool on the ring page, driven through the dispatcher. Strokes stay inside the ring,
// whose line art would cover them.
class LineToolTest : public CanvasScene {
 protected:
  enum class Pictures { Good, OneMissingOneBroken };

  explicit LineToolTest(Pictures pictures = Pictures::Good) {
    // The pictures are written, and in the broken case damaged, before the tools are added and
    // started, so that start-up already meets them in that state.
    WriteBrushPictures();
    if (pictures == Pictures::OneMissingOneBroken) {
      std::filesystem::remove(resources / "LineTextures" / "stars.png");
      WriteResource("LinecapTextures/hearts.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    }
    AddLineTools(false);
    drawer = StartDispatcher();
    WriteRingPage("ring");
    Open("ring");
    drawer->ChangeDrawingModeToLine(true);
    drawer->ChangeCurColor(blue.ToColor());
    centre = OverPage(100, 100, 200);
  }
  Vec2 At(float dx, float dy) const { return centre + Vec2{dx, dy}; }

  // A stroke along `path`, one point a frame, then a pause long enough that the next touch is
  // not taken for a quick follow-up.
  void Stroke(const std::vector<Vec2>& path) {
    Down(path.front());
    for (size_t i = 1; i < path.size(); ++i) Move(path[i]);
    Up();
    Seconds(0.5);
  }
  void Line(Vec2 from, Vec2 to, int steps = 10) {
    std::vector<Vec2> path;
    // The steps are intervals, so the default of 10 gives 11 touch points with both ends included.
    // It must be at least 1, as it is the divisor.
    for (int i = 0; i <= steps; ++i) path.push_back(Vec2::Lerp(from, to, static_cast<float>(i) / steps));
    Stroke(path);
  }
  // The finished pieces, oldest first.
  std::vector<LineRenderer*> Finished() const {
    std::vector<LineRenderer*> lines = lineTool->Lines();
    // The last line is the prepared one that no stroke has used yet. The tool keeps it even on an
    // empty canvas, so there is something to pop.
    lines.pop_back();
    return lines;
  }

  DrawerMain* drawer = nullptr;
  Vec2 centre;
  const Color32 blue{30, 60, 220, 255};
  const Color32 paper{255, 255, 255, 255};
};

// The tools as the dispatcher starts them, before a page is opened (which clears the canvas).
using LineToolStartTest = CanvasScene;

TEST_F(LineToolStartTest, TheWarmUpLeavesOnlyThePreparedLineAndNoHistory) {
  AddLineTools();
  DrawerMain* drawer = StartDispatcher();
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "DrawLine: Init"), 1);
  EXPECT_EQ(lineTool->Lines().size(), 1u);
  // The number 0 shows that the warm-up leaves no gap in the naming.
  EXPECT_EQ(lineTool->CurrentLine()->gameObject()->name(), "MyLine-0");
  EXPECT_TRUE(drawer->UndoStack().empty());
  EXPECT_TRUE(drawer->BoolCanvasClear());
  EXPECT_EQ(lineTool->Material(), "glow");
}

TEST_F(LineToolTest, AStrokeIsARibbonInTheCurrentColour) {
  Line(At(-200, 0), At(200, 0));
  ASSERT_EQ(Finished().size(), 1u);
  EXPECT_EQ(Finished()[0]->gameObject()->name(), "MyLine-0");
  EXPECT_TRUE(Near(Pixel(At(0, 0)), blue));
  // The ribbon reaches half its width to each side of the path, so a full width away is clear
  // paper.
  EXPECT_TRUE(Near(Pixel(At(0, lineTool->LineThickness())), paper));
  ASSERT_EQ(drawer->UndoStack().size(), 1u);
  EXPECT_EQ(drawer->UndoStack()[0].action, UndoAction::CreateObject);
}

TEST_F(LineToolTest, TheWidthIsThreeQuartersOfAPercentOfTheScreenHeight) {
  EXPECT_EQ(lineTool->LineThickness(), 14);
  lineTool->SetLineThicknessRelativePercentage(50);
  EXPECT_EQ(lineTool->LineThickness(), 7);
  // The line prepared before the change must take the new width too, because the next stroke uses
  // it.
  EXPECT_EQ(lineTool->CurrentLine()->width(), 7);
}

TEST(LineThickness, RoundsHalvesToEvenAndNeverVanishes) {
  struct Case {
    int screenHeight;
    float promil, percentage, width;
  };
  // The width is height * promil / 1000 * 0.75 * percentage / 100, rounded, and at least 1. A
  // height of 1000 gives 7.5 and rounds up to 8, 1400 gives 10.5 and rounds down to 10, and 60
  // gives 0.45, which is raised to 1.
  for (Case c : {Case{1920, 10, 100, 14}, Case{1000, 10, 100, 8}, Case{1400, 10, 100, 10}, Case{1920, 10, 50, 7},
                 Case{1920, 1, 10, 1}, Case{60, 10, 100, 1}, Case{1920, 10, 0, 1}})
    EXPECT_EQ(LineDrawer::ThicknessFor(c.screenHeight, c.promil, c.percentage), c.width)
        << c.screenHeight << " " << c.promil << " " << c.percentage;
}

TEST_F(LineToolTest, ATapDrawsADotWithTheBrushesCapsAlsoForTheCaplessOnes) {
  for (const char* brush : {"glow", "hearts", "stars", "circles", "slingers"}) {
    lineTool->SetMaterial(brush);
    const Vec2 at = At(-40, -60);
    Tap(at);
    Seconds(0.5);
    LineRenderer* dot = Finished().back();
    // A dot is a line of two points 0.001 apart: too short to show a ribbon, but enough to give
    // the end caps a direction.
    EXPECT_EQ(dot->points()[0], (at + Vec2{-0.001f, 0})) << brush;
    EXPECT_EQ(dot->points()[1], at) << brush;
    EXPECT_EQ(dot->drawEnd(), 1) << brush;
    EXPECT_EQ(dot->endCap(), std::string("RoundedEnd_") + brush) << brush;
    EXPECT_TRUE(Near(Pixel(at), blue)) << brush;
    // All brushes tap the same spot, so the dot is taken back first; otherwise the next brush
    // would find the pixel already blue.
    drawer->UndoLastDraw();
    Frames(1);
  }
  // The cap belongs to the dot alone: the line prepared after it, with the last brush of the list,
  // has none again.
  EXPECT_EQ(lineTool->CurrentLine()->endCap(), "") << "the capless brushes draw strokes without caps";
}

TEST_F(LineToolTest, ALongStrokeSplitsIntoPiecesAndOneUndoTakesOnlyTheLast) {
  // 120 steps of about 10 pixels round a circle: more intervals than one 300-point line holds.
  std::vector<Vec2> path;
  for (int i = 0; i <= 120; ++i) {
    float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 120;
    path.push_back(At(200 * std::cos(a), 200 * std::sin(a)));
  }
  Stroke(path);
  std::vector<LineRenderer*> pieces = Finished();
  ASSERT_EQ(pieces.size(), 2u);
  // Each piece has its own record, which is why a single undo below removes just the second.
  EXPECT_EQ(drawer->UndoStack().size(), 2u);
  // The second piece starts where the first one's last accepted point lies.
  EXPECT_EQ(pieces[1]->points()[0], pieces[0]->points()[static_cast<size_t>(pieces[0]->drawEnd())]);
  // Equal sorting orders keep the pieces at one depth, as parts of the same stroke.
  EXPECT_EQ(pieces[0]->sortingOrder(), pieces[1]->sortingOrder());

  // The objects are held through Ref, not bare pointers, because the checks after the undo ask
  // whether they still exist.
  eng::Ref<GameObject> first = pieces[0]->gameObject(), second = pieces[1]->gameObject();
  drawer->UndoLastDraw();
  Frames(1);
  EXPECT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->activeSelf());  // kept hidden while redo can bring it back
  // Point 10 lies 30 degrees into the circle and so on the first piece, which must still be
  // visible.
  EXPECT_TRUE(Near(Pixel(path[10]), blue));
}

TEST_F(LineToolTest, CtrlZTakesStrokesBackNewestFirst) {
  Line(At(-200, -100), At(200, -100));
  Line(At(-200, 100), At(200, 100));
  // A key press is handled in the frame that follows, so each of the two presses needs its own
  // frame.
  engine.input().KeyPress(eng::Key::Undo);
  Frames(1);
  EXPECT_TRUE(Near(Pixel(At(0, -100)), blue));
  EXPECT_TRUE(Near(Pixel(At(0, 100)), paper));
  engine.input().KeyPress(eng::Key::Undo);
  Frames(1);
  EXPECT_TRUE(Near(Pixel(At(0, -100)), paper));
  EXPECT_TRUE(drawer->BoolCanvasClear());
}

// The second finger comes 0.1 seconds into the stroke: the stroke is cancelled and its entry goes
// with it, so the next undo takes back the stroke before.
TEST_F(LineToolTest, ACancelledStrokeLeavesNothingForUndoToSpend) {
  Line(At(-200, -100), At(200, -100));
  Down(At(-200, 100));
  for (int i = 1; i <= 5; ++i) Move(At(-200.0f + 60 * i, 100));
  Down(At(150, 200), 1);
  Up(1);
  Up();
  Seconds(0.5);
  // The moves went through x = -80 and x = -20, so this spot was covered before the stroke was
  // cancelled.
  EXPECT_TRUE(Near(Pixel(At(-50, 100)), paper));
  ASSERT_EQ(drawer->UndoStack().size(), 1u);
  drawer->UndoLastDraw();
  Frames(1);
  EXPECT_TRUE(Near(Pixel(At(0, -100)), paper));
}

TEST_F(LineToolTest, AStrokeDrawnZoomedInStaysOnThePageWhenZoomingOut) {
  ZoomContainer* zoom = ZoomContainer::Instance();
  zoom->SetZoom(ZoomContainer::MinZoomFactor * 2.5f);
  Frames(1);
  Transform* content = GameObject::FindIncludingInactive("CanvasContent")->transform();
  const Vec2 onScreen = At(150, 100);
  // The page point under the finger is noted while zoomed in. Mapping it back after the zoom tells
  // where on screen the paint must now be.
  const Vec2 onPage = content->InverseTransformPoint(onScreen);
  Line(At(-50, 100), At(350, 100));
  ASSERT_EQ(Finished().size(), 1u);
  EXPECT_EQ(Finished()[0]->transform()->parent(), content);
  zoom->ZoomOut();
  Frames(1);
  const Vec2 after = content->TransformPoint(onPage);
  // If the page had not moved, a line fixed to the screen would pass the pixel check as well.
  ASSERT_GT(Vec2::Distance(after, onScreen), 20) << "the zoom should have moved the page";
  EXPECT_TRUE(Near(Pixel(after), blue));
}

TEST_F(LineToolTest, ChoosingAColourEndsTheRainbow) {
  lineTool->ActivateRainbow();
  EXPECT_TRUE(lineTool->UseRainbow());
  EXPECT_EQ(lineTool->CurrentLine()->joins(), eng::LineJoins::Weld);
  drawer->ChangeCurColor({1, 0, 0, 1});
  EXPECT_FALSE(lineTool->UseRainbow());
  // The new colour must also reach the line that is already prepared, not just the ones made
  // later.
  EXPECT_EQ(lineTool->CurrentLine()->color(), (eng::Color{1, 0, 0, 1}));
}

TEST_F(LineToolTest, TheRainbowAsksTheDispatcherToLeaveTheEraser) {
  drawer->ChangeDrawingModeToEraser(true);
  drawer->ActivateRainbow();
  EXPECT_EQ(drawer->ActiveDrawingMode(), DrawingModes::line);
}

TEST_F(LineToolTest, AnUnknownBrushKeepsTheBrushAndItsPreparedLine) {
  LineRenderer* prepared = lineTool->CurrentLine();
  // Lines logged during set-up are dropped, so the count below covers the unknown brush alone.
  problems.clear();
  lineTool->SetMaterial("crayon");
  EXPECT_EQ(lineTool->Material(), "glow");
  EXPECT_EQ(lineTool->CurrentLine(), prepared);
  EXPECT_EQ(problems.size(), 1u);
  lineTool->SetMaterial("stars");
  EXPECT_EQ(lineTool->Material(), "stars");
  EXPECT_NE(lineTool->CurrentLine(), prepared) << "a new brush prepares a new line";
}

TEST_F(LineToolTest, ClearingRemovesEveryLineAndStartsTheNamesOver) {
  Line(At(-200, 0), At(200, 0));
  drawer->ClearCanvas();
  Frames(1);
  EXPECT_TRUE(Near(Pixel(At(0, 0)), paper));
  ASSERT_EQ(lineTool->Lines().size(), 1u);
  EXPECT_EQ(lineTool->CurrentLine()->gameObject()->name(), "MyLine-0");
}

TEST(Rainbow, CyclesRedYellowGreenBlueMagenta) {
  const eng::Color red{1, 0, 0, 1}, yellow{1, 235.0f / 255, 4.0f / 255, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1},
      magenta{1, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
  struct Step {
    eng::Color from, to;
  };
  // Each colour of the cycle leads to the next and magenta closes it. Grey is not part of the
  // cycle and starts it over at red.
  for (Step s : {Step{red, yellow}, Step{yellow, green}, Step{green, blue}, Step{blue, magenta}, Step{magenta, red},
                 Step{grey, red}})
    EXPECT_EQ(LineDrawer::NextRainbowColor(s.from), s.to);
}

TEST(Rainbow, AnIntervalBlendsToTheNextColourThenHoldsIt) {
  eng::Engine engine;
  engine.CreateScene("Test");
  auto* tool = GameObject::Create("lineDrawerObject")->AddComponent<LineDrawer>();
  const eng::Color red{1, 0, 0, 1}, yellow{1, 235.0f / 255, 4.0f / 255, 1};
  // Entries 10 to 13 get 1/4, 2/4, 3/4 and 4/4 of the way from red to yellow, then yellow is held
  // up to and including entry 10 + 8 = 18. Entry 19 keeps its red.
  tool->setNextRainbowColor(10, 4, 8);
  EXPECT_EQ(tool->RainbowColor(), yellow);
  const auto& colors = tool->RainbowColors();
  EXPECT_EQ(colors[9], red) << "untouched before the interval";
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(colors[static_cast<size_t>(9 + i)], eng::Color::Lerp(red, yellow, i / 4.0f)) << i;
  for (int k = 14; k <= 18; ++k) EXPECT_EQ(colors[static_cast<size_t>(k)], yellow) << k;
  EXPECT_EQ(colors[19], red);
  // Near the end of the list the writing stops there.
  tool->setNextRainbowColor(static_cast<int>(colors.size()) - 2, 4, 8);
  // From two before the end only the first two of four blend steps fit, so the last entry is 2/4
  // of the way from yellow to green.
  EXPECT_EQ(colors.back(), eng::Color::Lerp(yellow, eng::Color(0, 1, 0, 1), 0.5f));
}

TEST_F(LineToolTest, ARainbowStrokeColoursItsSegmentsInTurn) {
  lineTool->ActivateRainbow();
  Line(At(-220, 0), At(220, 0), 20);
  std::set<std::string> seen;
  for (float dx = -200; dx < 200; dx += 4) {
    Color32 c = Pixel(At(dx, 0));
    // Dividing by 64 sorts each channel into four bands, so close shades share a key: (30, 60,
    // 220) becomes 003. Only clearly different colours add to the set.
    seen.insert(std::to_string(c.r / 64) + std::to_string(c.g / 64) + std::to_string(c.b / 64));
  }
  EXPECT_GE(seen.size(), 4u) << "a 20-point stroke passes through the rainbow";
}

class BrokenBrushTest : public LineToolTest {
 protected:
  BrokenBrushTest() : LineToolTest(Pictures::OneMissingOneBroken) {}
};

TEST_F(BrokenBrushTest, EachBadPictureIsLoggedOnceAndItsBrushDrawsAPlainRibbon) {
  auto mentioning = [&](const char* text) {
    return std::count_if(problems.begin(), problems.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_EQ(mentioning("stars"), 1);
  EXPECT_EQ(mentioning("hearts"), 1);
  lineTool->SetMaterial("stars");
  // The stars brush lost its line texture, so it has none to offer and the stroke must still come
  // out as a plain ribbon.
  EXPECT_FALSE(lineTool->CurrentLineTexture());
  Line(At(-200, 0), At(200, 0));
  EXPECT_TRUE(Near(Pixel(At(0, 0)), blue));
  lineTool->SetMaterial("hearts");
  // For hearts it is the cap picture that is broken, so the line texture is still there. The tap
  // tries the damaged part, since dots are drawn with caps.
  EXPECT_TRUE(lineTool->CurrentLineTexture());
  Tap(At(0, -100));
  EXPECT_TRUE(Near(Pixel(At(0, -100)), blue));
}

}  // namespace
}  // namespace canvas_test
