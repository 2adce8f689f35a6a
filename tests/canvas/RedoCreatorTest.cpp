/*
 * Draws with each creator tool, then undoes, redoes and undoes again, comparing a snapshot of the
 * whole design at each stage. A snapshot joins what is visible on screen with the state kept
 * behind it, so a redo that restores the picture but not the line map fails too. A frame runs
 * after each step, before the next snapshot reads the screen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/creator/CreatorSceneFixture.h"

namespace creator_test {
namespace {

// A creator stroke undone and redone: the same lines show, the line-pixel map marks the same
// pixels (so later strokes snap as before), the stroke group keeps its pixels and the button for
// making a page is on again.
class RedoCreatorTest : public CreatorScene {
 protected:
  struct Design {
    std::vector<eng::Color32> picture;
    std::vector<bool> marked;
    std::vector<eng::Vec2Int> group;
    bool available = false;

    bool operator==(const Design&) const = default;
  };

  Design Now() {
    Design d;
    // The screen is sampled every 16 pixels, 51 by 51 points around the centre, so two designs can
    // be compared without reading each pixel.
    for (float y = -400; y <= 400; y += 16)
      for (float x = -400; x <= 400; x += 16) d.picture.push_back(Pixel(centre + Vec2{x, y}));
    const LinePixelMap& map = creator->AllPointsInLines();
    for (int y = 0; y < map.Size().y; ++y)
      for (int x = 0; x < map.Size().x; ++x) d.marked.push_back(map.IsLine(x, y));
    // Without a group for the current counter the list stays empty, which compares equal to
    // another empty one.
    if (const auto* pixels = map.GroupPixels(creator->UndoCounterForPointsInLines())) d.group = *pixels;
    d.available = creator->IsMandalaAvailableForColoring();
    return d;
  }
};

struct CreatorCase {
  const char* name;
  int entries;  // the stroke's records on the history
  std::function<void()> stroke;
};

TEST_F(RedoCreatorTest, EveryToolsStrokeRedoneGivesTheDesignBeforeItsUndo) {
  const std::vector<CreatorCase> cases = {
      {"a straight line", 1,
       [&] {
         Line(straight, {0, 150}, {0, 350});
       }},
      {"a freehand curve", 1,
       [&] {
         Line(freehand, {40, 120}, {160, 380}, 20);
       }},
      {"a mirror stroke, two records", 2,
       [&] {
         Line(mirror, {0, 150}, {120, 400}, 20);
       }},
      {"an ellipse over an older line", 1,
       [&] {
         Line(straight, {-200, 100}, {200, 100});
         Line(ellipse, {-100, 50}, {100, 250});
       }},
  };
  for (const CreatorCase& c : cases) {
    SCOPED_TRACE(c.name);
    drawer->ClearCanvas();
    Frames(1);
    c.stroke();
    Frames(1);
    // At least, not exactly: in the ellipse case the older line has left a record as well.
    ASSERT_GE(SymmetryRecords(), c.entries);
    const size_t entries = drawer->UndoStack().size();
    const Design done = Now();
    drawer->UndoLastDraw();
    Frames(1);
    const Design undone = Now();
    // Without this, an undo that did nothing would let the comparisons after the redo pass.
    EXPECT_NE(undone.marked, done.marked);
    // One undo takes back all records of a stroke, so the mirror stroke lowers the stack by two.
    EXPECT_EQ(drawer->UndoStack().size(), entries - static_cast<size_t>(c.entries));
    drawer->RedoLastDraw();
    Frames(1);
    EXPECT_EQ(drawer->UndoStack().size(), entries);
    const Design redone = Now();
    EXPECT_EQ(redone.picture, done.picture);
    EXPECT_TRUE(redone.marked == done.marked);
    EXPECT_EQ(redone.group, done.group);
    EXPECT_TRUE(redone.available);
    drawer->UndoLastDraw();
    Frames(1);
    // Undoing once more shows that the redone stroke is tied to its records as the first one was.
    EXPECT_TRUE(Now() == undone) << "the redone stroke undone again";
  }
}

}  // namespace
}  // namespace creator_test
