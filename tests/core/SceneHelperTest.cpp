/*
 * Checks the helpers that turn a rectangle's corners into world or screen sizes, fractions of a
 * parent and edge insets. The fixture's round numbers let each result be worked out by hand, and
 * the tests then vary the camera zoom or the panel's scale or rotation. Fractions are tested as
 * round trips: a relative position or size is computed and handed to the opposite helper. The edge
 * tests reuse the same scene with a child stretched over the panel.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/SceneHelper.h"
#include "platform/Camera.h"
#include "platform/Engine.h"

namespace {

using eng::GameObject;
using eng::Transform;
using eng::Vec2;
using eng::Vec3;

constexpr float kTolerance = 1e-3f;

// Compares x and y only, so a difference in z goes unnoticed.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

void ExpectNear(Vec2 actual, Vec2 expected) { ExpectNear(Vec3(actual), Vec3(expected)); }

// A 1080 x 1920 screen seen by a main camera that maps world units 1:1 to screen pixels; `panel` is
// a 400 x 300 rectangle with its bottom-left corner at (100, 200).
class SceneHelperTest : public ::testing::Test {
 protected:
  SceneHelperTest() {
    GameObject* cameraObject = GameObject::CreateIn(scene, "Main Camera");
    cameraObject->SetTag("MainCamera");
    // Centre of the screen, which puts the world origin at the bottom-left pixel.
    cameraObject->transform()->SetPosition({540, 960, -10});
    camera = cameraObject->AddComponent<eng::Camera>();
    // Orthographic size is half the visible height: 960 units for half of 1920 pixels gives one
    // unit per pixel.
    camera->SetOrthographicSize(960);

    panel = MakeRect("panel", nullptr, {400, 300});
    // With the pivot in the bottom-left corner, the position set next is that corner, and scaling
    // or rotating the panel leaves it in place.
    panel->SetPivot({0, 0});
    panel->SetPosition({100, 200});
  }

  Transform* MakeRect(const std::string& name, Transform* parent, Vec2 size) {
    Transform* t = GameObject::Create(name, parent)->transform();
    t->MakeRect();
    t->SetSizeDelta(size);
    return t;
  }

  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
  eng::Camera* camera = nullptr;
  Transform* panel = nullptr;
};

TEST_F(SceneHelperTest, WorldCornersComeBottomLeftTopLeftTopRightBottomRight) {
  // Indices 0 and 2 are opposite corners, so other tests check just those two to pin down an
  // upright rectangle.
  SceneHelper::Corners c = SceneHelper::GetWorldCorners(panel);

  ExpectNear(c[0], {100, 200});
  ExpectNear(c[1], {100, 500});
  ExpectNear(c[2], {500, 500});
  ExpectNear(c[3], {500, 200});
}

TEST_F(SceneHelperTest, ScreenCornersAreTheWorldCornersSeenThroughTheMainCamera) {
  SceneHelper::Corners same = SceneHelper::GetScreenSpaceCorners(panel);
  ExpectNear(same[0], {100, 200});
  ExpectNear(same[2], {500, 500});

  camera->SetOrthographicSize(480);  // zoomed in twice about the screen centre
  SceneHelper::Corners zoomed = SceneHelper::GetScreenSpaceCorners(panel);
  // Works out to (-340, -560): corners that fall off the screen are returned as they are, not
  // clamped to it.
  ExpectNear(zoomed[0], {540 + 2 * (100 - 540), 960 + 2 * (200 - 960)});
  ExpectNear(zoomed[2], {540 + 2 * (500 - 540), 960 + 2 * (500 - 960)});
}

TEST_F(SceneHelperTest, SizesComeFromWorldOrScreenCorners) {
  // At the fixture's 1:1 zoom both flag values would give the same size. Zoomed in twice, world
  // (true) stays 400 x 300 while screen (false) becomes 800 x 600.
  camera->SetOrthographicSize(480);

  ExpectNear(SceneHelper::GetTransformSize(panel, true), {400, 300});
  ExpectNear(SceneHelper::GetTransformSize(panel, false), {800, 600});
  EXPECT_NEAR(SceneHelper::GetTransformWidth(panel, true), 400, kTolerance);
  EXPECT_NEAR(SceneHelper::GetTransformWidth(panel, false), 800, kTolerance);
  EXPECT_NEAR(SceneHelper::GetTransformHeight(panel, true), 300, kTolerance);
  EXPECT_NEAR(SceneHelper::GetTransformHeight(panel, false), 600, kTolerance);
}

TEST_F(SceneHelperTest, AnExactEdgeCountsAsWithinTheBoundaries) {
  struct Case {
    Vec3 position;
    bool within;
  };
  // Covers the inside, the four edges, two opposite corners, and a point 0.1 beyond each edge.
  const Case cases[] = {
      {{300, 350}, true},  {{100, 350}, true},    {{500, 350}, true},  {{300, 200}, true},
      {{300, 500}, true},  {{100, 200}, true},    {{500, 500}, true},  {{99.9f, 350}, false},
      {{500.1f, 350}, false}, {{300, 199.9f}, false}, {{300, 500.1f}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SceneHelper::IsPositionWithinBoundariesParentTransform(panel, c.position), c.within)
        << c.position.x << ", " << c.position.y;
}

TEST_F(SceneHelperTest, RelativePositionIsAFractionFromTheBottomLeftAndComesBack) {
  panel->SetLocalScale({2, 2, 1});  // 800 x 600 in the world
  Transform* stamp = GameObject::Create("stamp", panel)->transform();
  stamp->SetPosition({300, 650});

  // (300 - 100) / 800 = 0.25 and (650 - 200) / 600 = 0.75, measured against the scaled panel.
  Vec2 relative = SceneHelper::GetRelativePositionOfTransformInATransform(panel, stamp);
  ExpectNear(relative, {0.25f, 0.75f});

  panel->SetLocalScale({1, 1, 1});  // another screen: the stamp keeps its place in the panel
  // Back at 400 x 300 the same fractions give 100 + 0.25 * 400 = 200 and 200 + 0.75 * 300 = 425.
  ExpectNear(SceneHelper::GetChildPositionBasedOnRelativePositionWithinAParentTransform(panel, relative),
             {200, 425});
}

TEST_F(SceneHelperTest, RelativeSizeScalesByZoomAndComesBack) {
  Transform* stamp = MakeRect("stamp", panel, {100, 50});

  // The zoom multiplies the child's size before the division: 100 * 2 / 400 and 50 * 3 / 300 are
  // both 0.5. The way back therefore yields the zoomed size, 200 x 150, not the original 100 x 50.
  Vec2 relative = SceneHelper::GetRelativeSizeOfTransformInATransform(panel, stamp, {2, 3});
  ExpectNear(relative, {0.5f, 0.5f});
  ExpectNear(SceneHelper::GetChildSizeBasedOnRelativeSizeWithinAParentTransform(panel, relative), {200, 150});
}

// Dividing by the parent's zero width or height would give NaN or infinity. Neither compares equal
// to 0, so the exact comparisons catch both.
TEST_F(SceneHelperTest, AnEmptyParentGivesZeroFractionsNotNaN) {
  Transform* empty = MakeRect("empty", nullptr, {0, 0});
  Transform* child = MakeRect("child", empty, {10, 10});

  Vec2 position = SceneHelper::GetRelativePositionOfTransformInATransform(empty, child);
  Vec2 size = SceneHelper::GetRelativeSizeOfTransformInATransform(empty, child, {1, 1});
  EXPECT_EQ(position, Vec2(0, 0));
  EXPECT_EQ(size, Vec2(0, 0));
}

// A rectangle stretched over its parent, inset by the edge setters.
class EdgeOffsetTest : public SceneHelperTest {
 protected:
  // The anchors sit on the parent's bottom-left and top-right corners, so offsets are measured
  // from the parent's own edges.
  Transform* StretchedChild() {
    Transform* child = MakeRect("frame", panel, {0, 0});
    child->SetAnchors({0, 0}, {1, 1});
    return child;
  }
};

// Left and bottom are stored as given in offsetMin, right and top negated in offsetMax, so a
// positive value moves any edge inwards: the right edge goes from 500 to 480. The calls alternate
// between the two vectors, so a setter that overwrote its neighbour's component would show.
TEST_F(EdgeOffsetTest, EachSetterMovesOnlyItsOwnEdge) {
  Transform* frame = StretchedChild();

  SceneHelper::SetBottom(frame, 40);
  SceneHelper::SetLeft(frame, 10);
  SceneHelper::SetTop(frame, 30);
  SceneHelper::SetRight(frame, 20);

  EXPECT_EQ(frame->offsetMin(), Vec2(10, 40));
  EXPECT_EQ(frame->offsetMax(), Vec2(-20, -30));
  SceneHelper::Corners c = SceneHelper::GetWorldCorners(frame);
  ExpectNear(c[0], {110, 240});
  ExpectNear(c[2], {480, 470});
}

TEST_F(EdgeOffsetTest, OffsetsAreInTheParentsUnitsUnderAScaledParent) {
  panel->SetLocalScale({2, 2, 1});
  Transform* frame = StretchedChild();

  SceneHelper::SetLeft(frame, 10);
  SceneHelper::SetTop(frame, 30);

  SceneHelper::Corners c = SceneHelper::GetWorldCorners(frame);
  // The top-left corner depends on just the two edges set here. The parent's scale doubles both
  // insets, giving (120, 740).
  ExpectNear(c[1], {100 + 2 * 10, 200 + 2 * (300 - 30)});
}

TEST_F(EdgeOffsetTest, OffsetsTurnWithARotatedParent) {
  panel->SetLocalRotation(90);  // the panel's bottom edge now runs up from (100, 200)
  Transform* frame = StretchedChild();

  SceneHelper::SetLeft(frame, 10);
  SceneHelper::SetBottom(frame, 40);

  // After a quarter turn the panel's x axis points up and its y axis points left, so left 10
  // becomes +10 in world y and bottom 40 becomes -40 in world x.
  ExpectNear(SceneHelper::GetWorldCorners(frame)[0], {100 - 40, 200 + 10});
}

}  // namespace
