/*
 * Checks the helpers that start a tween on a transform, a sprite renderer or a getter and setter
 * pair. A table of cases runs each plain move, scale and rotation for one second and reads it at
 * half time and at the end. Jumps, punches and fades have tests of their own, because their path
 * matters as well as their end. The shared fixture puts the box under a turned and scaled parent,
 * so that a helper mixing up world and local space gives wrong numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "CompositorFixture.h"
#include "platform/Engine.h"
#include "platform/SpriteRenderer.h"
#include "platform/tween/TweenShortcuts.h"

namespace {

using eng::Ease;
using eng::GameObject;
using eng::Transform;
using eng::Vec2;
using eng::Vec3;
namespace tweens = eng::tweens;

constexpr double kFrame = 1.0 / 60.0;
using TweenPtr = std::shared_ptr<eng::Tween>;

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

class TweenShortcutsTest : public ::testing::Test {
 protected:
  // The objects already exist when this body runs, since the member initialisers below come first.
  // For the box, (10, 10) doubles to (20, 20), turns to (-20, 20) and moves by (100, 0) to (80,
  // 20). Its world rotation is 90 while its local rotation is 0.
  TweenShortcutsTest() {
    // A parent turned, moved and scaled, so world and local values differ: the box sits at (80, 20).
    parent->transform()->SetLocalPosition({100, 0});
    parent->transform()->SetLocalRotation(90);
    parent->transform()->SetLocalScale({2, 2, 1});
    box->transform()->SetLocalPosition({10, 10});
    canvas->transform()->MakeRect();
    canvas->transform()->SetSizeDelta({400, 400});
    panel->transform()->MakeRect();
    panel->transform()->SetSizeDelta({100, 100});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }

  // Declaration order matters: the scene needs the engine, and each child needs its parent object.
  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
  GameObject* parent = GameObject::CreateIn(scene, "parent");
  GameObject* box = GameObject::Create("box", parent->transform());
  GameObject* canvas = GameObject::CreateIn(scene, "canvas");
  GameObject* panel = GameObject::Create("panel", canvas->transform());
};

// One row of the table: `start` launches a tween of one second, and `read` picks the value to
// compare with `half` after 30 frames and `end` after 60. Both are plain function pointers, so the
// lambdas in the table cannot capture anything.
struct ShortcutCase {
  const char* name;
  bool onPanel;  // the layout rectangle instead of the box
  TweenPtr (*start)(Transform&);
  Vec2 (*read)(const Transform&);
  Vec2 half, end;
};

Vec2 World(const Transform& t) { return t.position().xy(); }
Vec2 Local(const Transform& t) { return t.localPosition().xy(); }
Vec2 Anchored(const Transform& t) { return t.anchoredPosition(); }
Vec2 ScaleOf(const Transform& t) { return t.localScale().xy(); }
// World and local angle are returned together, so one comparison shows that a rotation in one
// space moves the other by the same amount.
Vec2 Rotations(const Transform& t) { return {t.rotation(), t.localRotation()}; }

class TweenShortcutTableTest : public TweenShortcutsTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(TweenShortcutTableTest, ReachesHalfwayAndTheEnd) {
  const ShortcutCase& c = GetParam();
  Transform& t = *(c.onPanel ? panel : box)->transform();
  // A linear ease makes half the time equal half the way, which the `half` column depends on.
  c.start(t)->SetEase(Ease::Linear);
  Frames(30);
  ExpectNear(c.read(t), c.half, std::string(c.name) + " halfway");
  Frames(30);
  ExpectNear(c.read(t), c.end, std::string(c.name) + " at the end");
}

// Halves are the mean of start and end: Move goes from (80, 20) to (180, 120) and passes (130,
// 70). Single axis rows keep the other coordinate at its start. Rotate aims at 180 in world space,
// which is 90 locally under the parent's 90, so halfway reads 135 and 45. The row name becomes
// part of the test name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, TweenShortcutTableTest,
    ::testing::Values(
        ShortcutCase{"Move", false, [](Transform& target) -> TweenPtr { return tweens::Move(target, {180, 120}, 1); },
                     World, {130, 70}, {180, 120}},
        ShortcutCase{"MoveX", false, [](Transform& target) -> TweenPtr { return tweens::MoveX(target, 180, 1); },
                     World, {130, 20}, {180, 20}},
        ShortcutCase{"MoveY", false, [](Transform& target) -> TweenPtr { return tweens::MoveY(target, 120, 1); },
                     World, {80, 70}, {80, 120}},
        ShortcutCase{"LocalMove", false,
                     [](Transform& target) -> TweenPtr { return tweens::LocalMove(target, {30, 50}, 1); }, Local,
                     {20, 30}, {30, 50}},
        ShortcutCase{"LocalMoveX", false,
                     [](Transform& target) -> TweenPtr { return tweens::LocalMoveX(target, 30, 1); }, Local,
                     {20, 10}, {30, 10}},
        ShortcutCase{"LocalMoveY", false,
                     [](Transform& target) -> TweenPtr { return tweens::LocalMoveY(target, 50, 1); }, Local,
                     {10, 30}, {10, 50}},
        ShortcutCase{"AnchorMove", true,
                     [](Transform& target) -> TweenPtr { return tweens::AnchorMove(target, {50, -20}, 1); },
                     Anchored, {25, -10}, {50, -20}},
        ShortcutCase{"AnchorMoveX", true,
                     [](Transform& target) -> TweenPtr { return tweens::AnchorMoveX(target, 50, 1); }, Anchored,
                     {25, 0}, {50, 0}},
        ShortcutCase{"AnchorMoveY", true,
                     [](Transform& target) -> TweenPtr { return tweens::AnchorMoveY(target, -20, 1); },
                     Anchored, {0, -10}, {0, -20}},
        ShortcutCase{"Scale", false,
                     [](Transform& target) -> TweenPtr { return tweens::Scale(target, Vec3{3, 5, 1}, 1); },
                     ScaleOf, {2, 3}, {3, 5}},
        ShortcutCase{"UniformScale", false,
                     [](Transform& target) -> TweenPtr { return tweens::Scale(target, 3.0f, 1); }, ScaleOf,
                     {2, 2}, {3, 3}},
        ShortcutCase{"Rotate", false, [](Transform& target) -> TweenPtr { return tweens::Rotate(target, 180, 1); },
                     Rotations, {135, 45}, {180, 90}},
        ShortcutCase{"LocalRotate", false,
                     [](Transform& target) -> TweenPtr { return tweens::LocalRotate(target, 90, 1); },
                     Rotations, {135, 45}, {180, 90}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(TweenShortcutsTest, AxisMovesOfOneObjectCombine) {
  tweens::MoveX(*box->transform(), 180, 1);
  // The y move ends after 30 frames while x goes on; x must not write back an old y in the second
  // half.
  tweens::MoveY(*box->transform(), 120, 0.5f);
  Frames(60);
  ExpectNear(World(*box->transform()), {180, 120}, "both axes");
}

TEST_F(TweenShortcutsTest, AJumpHopsAsHighAsItsPowerAndLands) {
  GameObject* frog = GameObject::CreateIn(scene, "frog");
  // The last three arguments are height, number of hops and seconds. Each hop is a parabola, 4 *
  // 50 * t * (1 - t), on top of a steady move in x: at a quarter of the single hop that is 37.5.
  // The flea's hops take half a second each, so at the same moment it is at the top of its first,
  // at 50.
  tweens::Jump(*frog->transform(), {100, 0, 0}, 50, 1, 1);
  GameObject* flea = GameObject::CreateIn(scene, "flea");
  tweens::Jump(*flea->transform(), {100, 0, 0}, 50, 2, 1);
  Frames(15);
  ExpectNear(World(*frog->transform()), {25, 37.5f}, "frog on the way up");
  ExpectNear(World(*flea->transform()), {25, 50}, "flea at its first apex");
  Frames(15);
  ExpectNear(World(*frog->transform()), {50, 50}, "frog at the apex");
  ExpectNear(World(*flea->transform()), {50, 0}, "flea between hops");
  Frames(30);
  ExpectNear(World(*frog->transform()), {100, 0}, "frog landed");
}

// Limits for the lowest scale a punch reaches, which depends on the elasticity.
struct PunchCase {
  float elasticity;
  float lowestBelow;  // the smallest scale reached must be below this
  float lowestAtLeast;
};

class TweenPunchTest : public TweenShortcutsTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(TweenPunchTest, PunchScaleSwingsAndReturnsToTheStart) {
  Transform& t = *box->transform();
  tweens::PunchScale(t, {0.5f, 0.5f, 0}, 1, 10, GetParam().elasticity);
  float highest = 1, lowest = 1;
  // The scale is sampled after each frame, because the extremes fall between the start and the
  // end, where it is back at 1.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    highest = std::max(highest, t.localScale().x);
    lowest = std::min(lowest, t.localScale().x);
  }
  EXPECT_GT(highest, 1.4f);
  EXPECT_LT(lowest, GetParam().lowestBelow);
  EXPECT_GE(lowest, GetParam().lowestAtLeast);
  // The comparison is exact: a punch has to restore the start value itself, or repeated punches
  // would drift.
  EXPECT_EQ(t.localScale(), (Vec3{1, 1, 1}));
}

// With elasticity 1 the swing goes below the start, but by no more than the punch of 0.5. With
// elasticity 0 it must not go below 1; the bound 1.0001 only lets the value 1 pass the "less than"
// check.
INSTANTIATE_TEST_SUITE_P(Elasticity, TweenPunchTest,
                         ::testing::Values(PunchCase{1, 0.65f, 0.5f}, PunchCase{0, 1.0001f, 1}));

TEST_F(TweenShortcutsTest, PunchRotationComesBackToTheStartAngle) {
  Transform& t = *box->transform();
  t.SetLocalRotation(15);
  tweens::PunchRotation(t, 30, 0.5f);
  Frames(1);
  // The first frame already covers more than half of the punch: over 15 of the 30 degrees above
  // the start angle.
  EXPECT_GT(t.localRotation(), 30);
  Frames(29);
  EXPECT_FLOAT_EQ(t.localRotation(), 15);
}

TEST_F(TweenShortcutsTest, TintChangesTheColourAndFadeOnlyTheAlpha) {
  auto* tinted = GameObject::CreateIn(scene, "tinted")->AddComponent<eng::SpriteRenderer>();
  auto* faded = GameObject::CreateIn(scene, "faded")->AddComponent<eng::SpriteRenderer>();
  faded->SetColor({0, 0.5f, 1, 1});
  tweens::Tint(*tinted, {1, 0, 0, 0.5f}, 1)->SetEase(Ease::Linear);
  tweens::Fade(*faded, 0, 1)->SetEase(Ease::Linear);
  Frames(30);
  // The tint starts from white, so green and blue fall from 1 to 0.5 and alpha from 1 to 0.75.
  EXPECT_EQ(tinted->color(), (eng::Color{1, 0.5f, 0.5f, 0.75f}));
  EXPECT_EQ(faded->color(), (eng::Color{0, 0.5f, 1, 0.5f}));
}

TEST_F(TweenShortcutsTest, AFadeThroughAGetterAndSetterKeepsTheOtherChannels) {
  eng::Color colour{0.2f, 0.4f, 0.6f, 1};
  // The lambdas refer to a local variable while the engine belongs to the fixture, so no frame may
  // run after this body returns.
  tweens::Fade([&] { return colour; }, [&](eng::Color c) { colour = c; }, 0, 1)->SetEase(Ease::Linear);
  Frames(15);
  EXPECT_EQ(colour, (eng::Color{0.2f, 0.4f, 0.6f, 0.75f}));
}

TEST_F(TweenShortcutsTest, AFadeStopsWhenItsRendererIsRemoved) {
  auto* renderer = box->AddComponent<eng::SpriteRenderer>();
  auto fade = tweens::Fade(*renderer, 0, 1);
  Frames(10);
  // The game object stays and only the component goes, so the fade must follow the renderer's
  // lifetime, not the object's.
  GameObject::Destroy(renderer);
  Frames(60);
  EXPECT_FALSE(fade->IsActive());
  EXPECT_FALSE(fade->IsComplete());
}

class TweenPixelTest : public compositor_test::CompositorFixture {};

TEST_F(TweenPixelTest, AFadingSpriteLetsTheBackgroundShowThrough) {
  auto* sprite = AddSolid("dot", compositor_test::kBlack, 4, 4, 2, 2);
  tweens::Fade(*sprite, 0, 1)->SetEase(Ease::Linear);
  // Half transparent black over white gives about 128. After 29 steps it would still be about 123,
  // outside the tolerance of 2, so the thirtieth step has to come from the fixture's Frame call.
  for (int i = 0; i < 29; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(compositor_test::Near(Frame(3, 3), {128, 128, 128, 255}, 2));
  for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(compositor_test::Near(Pixel(3, 3), compositor_test::kWhite));
}

}  // namespace
