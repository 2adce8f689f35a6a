/*
 * Draws with the creator's tools in the CreatorScene fixture, mostly by calling their begin, move
 * and end methods directly, with points given relative to the symmetry centre. A stroke leaves
 * traces in several places: turned line objects, marked pixels used for snapping, and records on
 * the undo stack, and the tests compare these with each other. The creator holds the segment count
 * and hands it to a tool when that tool is chosen or when the slider drag ends. Tests that change
 * the count therefore follow it with one of those calls when the tool has to use it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/creator/CreatorSceneFixture.h"

namespace creator_test {
namespace {

using CreatorStartTest = CreatorScene;

// The three overloads give NAN for a missing object. NAN equals nothing, so the comparison fails
// with a message instead of the test crashing.
float Turn(const eng::Transform* t) { return t ? t->localRotation() : NAN; }
float Turn(const eng::Component* c) { return c ? Turn(c->transform()) : NAN; }
float Turn(const eng::Ref<GameObject>& g) {
  const GameObject* object = g.get();
  return object ? object->transform()->localRotation() : NAN;
}

// The turn between neighbours is 360 / 16 = 22.5 degrees, so the last line stands at 337.5. A
// single segment has no symmetry to show and gets no guide lines.
TEST_F(CreatorStartTest, SixteenGuideLines22AndAHalfDegreesApart) {
  ASSERT_EQ(creator->HelperLines().size(), 16u);
  for (size_t i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(Turn(creator->HelperLines()[i]), 22.5f * i);
  creator->SetNumberOfSegments(1);
  Frames(1);
  EXPECT_TRUE(creator->HelperLines().empty());
  EXPECT_EQ(LinesNamed("GuideLine"), 0);
}

TEST_F(CreatorStartTest, StartsWithTheMirrorToolAndTheButtonOff) {
  EXPECT_EQ(creator->ActiveCreatorDrawingTool(), mirror);
  EXPECT_EQ(creator->MirrorPencil(), mirror->MirroredDrawer());
  EXPECT_FALSE(creator->IsMandalaAvailableForColoring());
  EXPECT_FALSE(creator->activeOkButton->activeSelf());
  EXPECT_TRUE(creator->inactiveOkButton->activeSelf());
  // Both sizes follow from the screen height of 1920: LineThicknessFor and SnapDistanceFor give
  // 6.72 and 15 for it.
  EXPECT_FLOAT_EQ(creator->UnzoomedLineThickness(), 6.72f);
  EXPECT_EQ(creator->DistanceForLineSnap(), 15);
}

TEST_F(CreatorScene, AFreehandStrokeShowsSixteenTurnedCopies) {
  creator->setDrawerToFreehand(true);
  Line(freehand, {40, 200}, {40, 400}, 20);
  // The argument is the stroke's index within this tool; the result holds one line per segment.
  std::vector<LineRenderer*> lines = freehand->LinesOf(0);
  ASSERT_EQ(lines.size(), 16u);
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(lines[i]->gameObject()->name(), "FreeHandMandalaLine-0-" + std::to_string(i));
    EXPECT_FLOAT_EQ(Turn(lines[i]), 22.5f * i);
    EXPECT_EQ(lines[i]->color(), MasterMandalaDrawer::FINISHED_COLOR);
    EXPECT_EQ(lines[i]->gameObject()->layer(), eng::Layers::NameToLayer(MandalaCreator::DESIGN_LAYER));
  }
  // A frame has to pass before the pixels are read, so that the new lines are on the picture.
  Frames(1);
  // Copy 4 is turned by 90 degrees: (40, 300) lands at (-300, 40).
  EXPECT_TRUE(canvas_test::Near(Pixel(centre + Vec2{40, 300}), {0, 0, 0, 255}, 40));
  EXPECT_TRUE(canvas_test::Near(Pixel(centre + Vec2{-300, 40}), {0, 0, 0, 255}, 40));
  EXPECT_TRUE(creator->IsMandalaAvailableForColoring());
  EXPECT_TRUE(creator->activeOkButton->activeSelf());
  // The pixel map has to agree with the picture: a quarter turn takes (x, y) to (-y, x), so (40,
  // 250) is also marked at (-250, 40).
  EXPECT_TRUE(Marked({40, 250}));
  EXPECT_TRUE(Marked({-250, 40}));
}

// The mirror tool drives two inner drawers, one for the normal and one for the mirrored half, so 8
// segments give 8 + 8 curves.
TEST_F(CreatorScene, AnEightSegmentMirrorStrokeShowsSixteenCurvesAndOneUndoRemovesThem) {
  creator->SetNumberOfSegments(8);
  creator->SetNumberOfSegmentsFromSliderEndDrag();
  Line(mirror, {0, 150}, {120, 400}, 20);
  EXPECT_EQ(LinesNamed("normalSymmetryLine-0-"), 8);
  EXPECT_EQ(LinesNamed("mirroredSymmetryLine-0-"), 8);
  ASSERT_EQ(SymmetryRecords(), 2);
  EXPECT_TRUE(drawer->UndoStack().back().isMirrorPencil);
  // Two records are pushed for one stroke, and they share a counter. The single undo further down
  // takes both halves away.
  EXPECT_EQ(drawer->UndoStack()[0].mandalaPointsUndoCounter, drawer->UndoStack()[1].mandalaPointsUndoCounter);
  // The mirrored half is the exact reflection of the normal half in the vertical axis.
  const auto& normal = mirror->NormalDrawer()->DrawnPoints(0);
  const auto& mirrored = mirror->MirroredDrawer()->DrawnPoints(0);
  // LastDrawEnd is the index of the last drawn point itself, hence the <=.
  for (int k = 0; k <= mirror->NormalDrawer()->LastDrawEnd(); ++k) {
    // The stroke starts at (0, 150), straight above the centre, so the axis is vertical and
    // reflection just changes the sign of x.
    EXPECT_NEAR(mirrored[k].x, -normal[k].x, 1e-3);
    EXPECT_NEAR(mirrored[k].y, normal[k].y, 1e-3);
  }
  drawer->UndoLastDraw();
  EXPECT_EQ(LinesNamed("normalSymmetryLine-0-"), 0);
  EXPECT_EQ(LinesNamed("mirroredSymmetryLine-0-"), 0);
  EXPECT_TRUE(drawer->UndoStack().empty());
}

// The axis runs from the centre through the first point and has length 1: (30, 40) has length 50
// and gives (0.6, 0.8). A start exactly on the centre has no direction, so the vertical axis
// stands in and no division by zero reaches the result.
TEST_F(CreatorScene, TheMirrorAxisFollowsTheFirstPointAndIsVerticalAtTheCentre) {
  struct Case {
    Vec2 start, axis;
  };
  for (Case c : {Case{{0, 100}, {0, 1}}, Case{{100, 0}, {1, 0}}, Case{{0, 0}, {0, 1}}, Case{{30, 40}, {0.6f, 0.8f}}}) {
    mirror->DrawBegin(centre + c.start, 0);
    EXPECT_NEAR(mirror->ReflectionLine().x, c.axis.x, 1e-5) << c.start.x << "," << c.start.y;
    EXPECT_NEAR(mirror->ReflectionLine().y, c.axis.y, 1e-5) << c.start.x << "," << c.start.y;
  }
  Vec2 r = MirroredMandalaDrawer::Reflect({10, 20}, {1, 0});
  EXPECT_EQ(r, (Vec2{10, -20}));
}

TEST_F(CreatorScene, DraggingTheSliderMovesTheGuideLinesWhileTheToolKeepsItsCount) {
  creator->setDrawerToFreehand(true);
  creator->SetNumberOfSegmentsFromSlider(8.4f);
  EXPECT_EQ(creator->HelperLines().size(), 8u);
  EXPECT_FLOAT_EQ(Turn(creator->HelperLines()[1]), 45);
  EXPECT_EQ(freehand->NumberOfSymmetrySegments(), 16);
  // Nothing has been drawn yet: the tool prepares the lines of its coming stroke ahead of time.
  // That is why the end of the drag has to rebuild them with 8 copies.
  EXPECT_EQ(freehand->LinesOf(0).size(), 16u);
  creator->SetNumberOfSegmentsFromSliderEndDrag();
  EXPECT_EQ(freehand->NumberOfSymmetrySegments(), 8);
  Frames(1);
  EXPECT_EQ(freehand->LinesOf(0).size(), 8u);
  // The other tools take the count only once chosen.
  EXPECT_EQ(straight->NumberOfSymmetrySegments(), 16);
  creator->setDrawerToStraight(true);
  EXPECT_EQ(straight->NumberOfSymmetrySegments(), 8);
}

TEST_F(CreatorScene, StrokesKeepTheirOwnCountWhenTheCountChanges) {
  creator->setDrawerToFreehand(true);
  Line(freehand, {40, 200}, {40, 400});
  creator->SetNumberOfSegments(4);
  creator->SetNumberOfSegmentsFromSliderEndDrag();
  Line(freehand, {60, 200}, {60, 400});
  Frames(1);
  // The first number in a line's name is the stroke, the second the copy. Stroke 0 keeps its 16
  // copies while stroke 1 gets 4.
  EXPECT_EQ(LinesNamed("FreeHandMandalaLine-0-"), 16);
  EXPECT_EQ(LinesNamed("FreeHandMandalaLine-1-"), 4);
}

// The diamond takes the drag's x and y as half its width and height. The triangle is equilateral,
// its corners 1.2 * 50 = 60 from the centre for a drag of 50 to the right. Both outlines end by
// repeating their first corner, which closes them.
TEST_F(CreatorScene, ShapeCornersFollowTheFingerFromTheCentre) {
  struct Case {
    EllipseTypeMandalaDrawer* tool;
    Vec2 to;
    std::vector<Vec2> corners;
  };
  const float s = 1.2f * std::sin(120 * 3.14159265f / 180) * 50;
  const Case cases[] = {
      {diamond, {100, 60}, {{0, 60}, {100, 0}, {0, -60}, {-100, 0}, {0, 60}}},
      {triangle, {50, 30}, {{0, 60}, {s, -30}, {-s, -30}, {0, 60}}},
  };
  for (const Case& c : cases) {
    Line(c.tool, {0, 0}, c.to, 5);
    const std::vector<Vec2>& points = c.tool->DrawnPoints(0);
    ASSERT_EQ(points.size(), c.corners.size());
    for (size_t k = 0; k < points.size(); ++k) {
      EXPECT_NEAR(points[k].x, c.corners[k].x, 1e-3) << k;
      EXPECT_NEAR(points[k].y, c.corners[k].y, 1e-3) << k;
    }
  }
  EXPECT_NEAR(s, 51.96f, 0.01f);
}

TEST_F(CreatorScene, AnEllipseBegunNearTheCentreIsCentredOnIt) {
  struct Case {
    float startX;
    Vec2 centreOfShape;
  };
  // 1920 / 25 = 76 pixels.
  for (Case c : {Case{50, {0, 0}}, Case{80, {80, 0}}}) {
    ellipse->DrawBegin(centre + Vec2{c.startX, 0}, 0);
    ellipse->DrawMove(centre + Vec2{c.startX + 100, 40});
    ellipse->DrawEnd();
    // The counter has already moved on to the next stroke, so the one just finished is at counter
    // - 1.
    const std::vector<Vec2>& points = ellipse->DrawnPoints(ellipse->LineCounter() - 1);
    ASSERT_EQ(points.size(), 80u);
    Vec2 sum;
    // The last of the 80 points repeats the first. Counting it twice would pull the mean towards
    // that point, so 79 are averaged.
    for (size_t k = 0; k + 1 < points.size(); ++k) sum += points[k];
    Vec2 mean = sum / 79.0f;
    EXPECT_NEAR(mean.x, c.centreOfShape.x, 1e-2) << c.startX;
    EXPECT_NEAR(mean.y, c.centreOfShape.y, 1e-2) << c.startX;
  }
}

// A tap is a begin and an end without a move. It shows a dot per segment, but leaves the pixel map
// empty, so later strokes cannot snap to it.
TEST_F(CreatorScene, ATapDrawsNDotsAndMarksNothing) {
  for (IDrawer* tool : std::vector<IDrawer*>{freehand, straight, ellipse, diamond, triangle}) {
    creator->SetNumberOfSegments(16);
    tool->DrawBegin(centre + Vec2{200, 300}, 0);
    tool->DrawEnd();
  }
  Frames(1);
  for (const char* stem : {"FreeHandMandalaLine-0-", "StraightLineMandalaLine-0-", "EllipseMandalaLine-0-",
                           "DiamondMandalaLine-0-", "TriangleMandalaLine-0-"})
    EXPECT_EQ(LinesNamed(stem), 16) << stem;
  // ASSERT stops at the first marked pixel; EXPECT could print a message for a great many of them.
  for (int y = 0; y < creator->AllPointsInLines().Size().y; ++y)
    for (int x = 0; x < creator->AllPointsInLines().Size().x; ++x)
      ASSERT_FALSE(creator->AllPointsInLines().IsLine(x, y)) << x << "," << y;
  EXPECT_TRUE(canvas_test::Near(Pixel(centre + Vec2{200, 300}), {0, 0, 0, 255}, 60));
}

// The snap reach is 15 pixels. From the wall at x = 100, a start at 90 is 10 away and moves to
// 100, while one at 80 is 20 away and stays. Both strokes head left, away from the wall, so the
// search also has to look behind the start.
TEST_F(CreatorScene, AStartTenPixelsFromAStrokeSnapsOntoItTwentyDoesNot) {
  creator->SetNumberOfSegments(1);
  creator->setDrawerToStraight(true);
  Line(straight, {100, -300}, {100, 300}, 1);
  struct Case {
    float startX;
    bool snaps;
  };
  float y = 50;
  for (Case c : {Case{90, true}, Case{80, false}}) {
    Line(straight, {c.startX, y}, {c.startX - 200, y}, 1);
    // The second stroke runs 200 pixels below the first, out of reach, so it cannot snap to that
    // one instead of the wall.
    y -= 200;
    const std::vector<Vec2>& points = straight->DrawnPoints(straight->LineCounter() - 1);
    EXPECT_NEAR(points[0].x, c.snaps ? 100 : c.startX, 1e-3) << c.startX;
    EXPECT_TRUE(!c.snaps || Marked(points[0])) << c.startX;
  }
}

// A freehand line holds a limited number of points, so a long stroke is cut while the finger is
// still down. The first piece ends after 149 raw points and the next begins on the last of them,
// which leaves no gap. Each piece is its own undo step.
TEST_F(CreatorScene, TwoHundredPointsMakeTwoStrokesAndTwoUndos) {
  creator->SetNumberOfSegments(2);
  creator->setDrawerToFreehand(true);
  std::vector<Vec2> path;
  for (int i = 0; i < 200; ++i) path.push_back({-400 + 4.0f * i, 100 + 8.0f * (i % 2)});
  Stroke(freehand, path);
  ASSERT_EQ(SymmetryRecords(), 2);
  EXPECT_EQ(freehand->LineCounter(), 2);
  // The second stroke starts where the first one's last raw point was.
  EXPECT_EQ(freehand->RawPoints(1).front(), freehand->RawPoints(0).back());
  EXPECT_EQ(freehand->RawPoints(0).size(), 149u);
  drawer->UndoLastDraw();
  drawer->UndoLastDraw();
  Frames(1);
  EXPECT_EQ(LinesNamed("FreeHandMandalaLine-0-") + LinesNamed("FreeHandMandalaLine-1-"), 0);
}

// The long stroke is cut once, which gives four records: normal and mirrored of the first piece
// with counter 1, then the same pair with counter 2. One undo thus takes back both halves of one
// piece.
TEST_F(CreatorScene, ALongMirrorStrokeSplitsBothHalvesIntoTheirOwnGroups) {
  creator->SetNumberOfSegments(2);
  creator->SetNumberOfSegmentsFromSliderEndDrag();
  std::vector<Vec2> path;
  for (int i = 0; i < 200; ++i) path.push_back({-400 + 4.0f * i, 100 + 8.0f * (i % 2)});
  Stroke(mirror, path);
  const auto& history = drawer->UndoStack();
  ASSERT_EQ(history.size(), 4u);
  EXPECT_EQ(history[0].mandalaPointsUndoCounter, 1);
  EXPECT_EQ(history[1].mandalaPointsUndoCounter, 1);
  EXPECT_TRUE(history[1].isMirrorPencil);
  EXPECT_EQ(history[2].mandalaPointsUndoCounter, 2);
  EXPECT_EQ(history[3].mandalaPointsUndoCounter, 2);
  EXPECT_TRUE(history[3].isMirrorPencil);
  // The second piece keeps the first piece's axis.
  const auto& second = mirror->MirroredDrawer()->DrawnPoints(1);
  const auto& normalSecond = mirror->NormalDrawer()->DrawnPoints(1);
  // The second piece's own first point would give another axis, and the two halves would no longer
  // meet the first piece in symmetry.
  EXPECT_NEAR(second[3].x, MirroredMandalaDrawer::Reflect(normalSecond[3], mirror->ReflectionLine()).x, 1e-3);
}

TEST_F(CreatorScene, AStrokeEndingNearItsOwnStartClosesTheLoop) {
  creator->SetNumberOfSegments(1);
  creator->setDrawerToFreehand(true);
  // A square of side 200 from (0, 400) clockwise, ending 12 px below its start, heading at it.
  std::vector<Vec2> path;
  for (int i = 0; i < 20; ++i) path.push_back({10.0f * i, 400});
  for (int i = 0; i < 20; ++i) path.push_back({200, 400 - 10.0f * i});
  for (int i = 0; i < 20; ++i) path.push_back({200 - 10.0f * i, 200});
  for (int i = 0; i <= 19; ++i) path.push_back({0, 200 + 10.0f * i});
  path.back().y = 388;
  Stroke(freehand, path);
  const auto& smooth = freehand->DrawnPoints(0);
  // The line's last drawn point is at LastDrawEnd, which need not be the end of the vector.
  Vec2 end = smooth[freehand->LastDrawEnd()];
  EXPECT_TRUE(Marked(end)) << end.x << "," << end.y;
  // The finger stopped 12 pixels short. A distance below 6 means that the end was pulled onto the
  // start and not left where it was.
  EXPECT_LT(Vec2::Distance(end, smooth[0]), 6);
}

TEST_F(CreatorScene, ZoomingDuringAStrokeWidensOnlyTheRunningStroke) {
  creator->SetNumberOfSegments(2);
  creator->setDrawerToFreehand(true);
  Line(freehand, {40, 200}, {40, 400});
  freehand->DrawBegin(centre + Vec2{80, 200}, 0);
  freehand->DrawMove(centre + Vec2{80, 220});
  // The event is raised by hand after the zoom is set, as the tool adjusts its width when it hears
  // of the change.
  ZoomContainer::Instance()->SetZoom(2);
  ZoomContainer::Instance()->OnZoomChanged.Raise();
  // The finished stroke keeps 6.72; the running one doubles to 13.44 at zoom 2.
  EXPECT_FLOAT_EQ(freehand->LinesOf(0)[0]->width(), 6.72f);
  EXPECT_FLOAT_EQ(freehand->LinesOf(1)[0]->width(), 13.44f);
}

// Four tools begin a stroke and cancel it instead of ending it. The two records of the earlier
// mirror stroke must stay on top of the stack, so that the next undo removes that stroke and not
// an empty step.
TEST_F(CreatorScene, ACancelledStrokeLeavesNoUndoRecords) {
  creator->SetNumberOfSegments(4);
  creator->SetNumberOfSegmentsFromSliderEndDrag();
  Line(mirror, {0, 150}, {100, 300});
  ASSERT_EQ(SymmetryRecords(), 2);
  for (IDrawer* tool : std::vector<IDrawer*>{mirror, freehand, straight, triangle}) {
    tool->DrawBegin(centre + Vec2{50, 200}, 0);
    tool->DrawMove(centre + Vec2{80, 260});
    tool->DrawMove(centre + Vec2{110, 320});
    tool->CancelCurrentDrawingAction();
  }
  EXPECT_EQ(SymmetryRecords(), 2);
  drawer->UndoLastDraw();
  EXPECT_EQ(LinesNamed("normalSymmetryLine-0-"), 0);
  // The cancelled line index is drawn again by the next stroke.
  Line(straight, {0, 150}, {100, 300});
  // The straight tool was not chosen after the count changed to 4, so it still draws 16 copies.
  EXPECT_EQ(LinesNamed("StraightLineMandalaLine-0-"), 16);
}

TEST_F(CreatorScene, ClearingEmptiesTheDesign) {
  creator->setDrawerToFreehand(true);
  Line(freehand, {40, 200}, {40, 400});
  Line(straight, {100, 200}, {200, 400});
  // Two tools have drawn, and one of them was not the chosen one: clearing has to reset both,
  // along with the pixel map and its undo counter.
  creator->ClearObjects();
  Frames(1);
  EXPECT_EQ(LinesNamed("FreeHandMandalaLine-0-"), 16);  // the prepared line index
  EXPECT_EQ(freehand->LineCounter(), 0);
  EXPECT_EQ(straight->LineCounter(), 0);
  EXPECT_FALSE(Marked({40, 300}));
  EXPECT_EQ(creator->UndoCounterForPointsInLines(), 0);
  EXPECT_EQ(creator->MandalaLineCount(), 0u);
  EXPECT_FALSE(creator->IsMandalaAvailableForColoring());
}

TEST_F(CreatorScene, ThinningAndRestoringTheFinishedStrokes) {
  creator->SetNumberOfSegments(1);
  Line(straight, {0, 100}, {0, 300}, 2);
  LineRenderer* line = straight->LinesOf(0)[0];
  creator->setAllLinesToSmallerWidth();
  // 6.72 * 0.6 = 4.032, which is above the lower limit of 2.2, so the limit does not apply here.
  EXPECT_NEAR(line->width(), std::max(2.2f, 6.72f * 0.6f), 1e-4);
  creator->setAllLinesToDefaultWidth();
  EXPECT_FLOAT_EQ(line->width(), 6.72f);
}

}  // namespace
}  // namespace creator_test
