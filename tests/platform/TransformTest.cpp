/*
 * Pins down how transforms turn local values into world placement, for plain objects as well as
 * for layout rectangles. Each test builds a small hierarchy in a fresh scene, sets local values or
 * anchors, and reads back world positions, corners or sibling order. No frame is run, so the
 * results have to be right as soon as a setter returns.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

// Compares x and y only; a difference in z goes unnoticed.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class TransformTest : public ::testing::Test {
 protected:
  // The engine must be declared before the scene, because members are initialised in this order
  // and the scene reference comes from it.
  eng::Engine engine;
  eng::Scene& scene = engine.CreateScene("Test");
};

TEST_F(TransformTest, ChildWorldPositionFollowsParentTranslationRotationAndScale) {
  GameObject* parent = GameObject::CreateIn(scene, "parent");
  parent->transform()->SetLocalPosition({100, 50});
  parent->transform()->SetLocalRotation(90);
  parent->transform()->SetLocalScale({2, 2, 1});
  GameObject* child = GameObject::Create("child", parent->transform());
  child->transform()->SetLocalPosition({10, 0});
  // Scale comes first, then rotation, then translation: (10, 0) doubles to (20, 0), a quarter turn
  // makes it (0, 20), and adding (100, 50) gives (100, 70).
  ExpectNear(child->transform()->position(), {100, 70});
  EXPECT_NEAR(child->transform()->rotation(), 90, 1e-4);

  parent->transform()->SetLocalPosition({0, 0});  // children see the change at once
  ExpectNear(child->transform()->position(), {0, 20});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementWhenAsked) {
  GameObject* a = GameObject::CreateIn(scene, "a");
  a->transform()->SetLocalPosition({30, 40});
  a->transform()->SetLocalScale({2, 2, 1});
  GameObject* c = GameObject::CreateIn(scene, "c");
  c->transform()->SetLocalPosition({50, 60});
  c->transform()->SetParent(a->transform(), true);
  ExpectNear(c->transform()->position(), {50, 60});
  // The local position is worked back through the new parent: (50 - 30) / 2 = 10 and (60 - 40) / 2
  // = 10.
  ExpectNear(c->transform()->localPosition(), {10, 10});
  EXPECT_NEAR(c->transform()->lossyScale().x, 1, 1e-5);

  // With false the local values stay and the world placement changes, so the local (10, 10)
  // becomes the world position.
  c->transform()->SetParent(nullptr, false);
  ExpectNear(c->transform()->position(), {10, 10});
}

TEST_F(TransformTest, RectangleCornersComeBottomLeftTopLeftTopRightBottomRight) {
  GameObject* root = GameObject::CreateIn(scene, "root");
  root->transform()->MakeRect();
  root->transform()->SetPivot({0, 0});
  root->transform()->SetSizeDelta({400, 800});
  GameObject* box = GameObject::Create("box", root->transform());
  box->transform()->MakeRect();
  box->transform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  box->transform()->SetSizeDelta({100, 50});
  box->transform()->SetAnchoredPosition({10, 20});
  auto c = box->transform()->GetWorldCorners();
  // The root spans (0, 0) to (400, 800), so the anchor is at (200, 400) and the offset puts the
  // box centre at (210, 420). Half of 100 by 50 on either side gives 160 to 260 and 395 to 445.
  ExpectNear(c[0], {160, 395});
  ExpectNear(c[1], {160, 445});
  ExpectNear(c[2], {260, 445});
  ExpectNear(c[3], {260, 395});
}

TEST_F(TransformTest, StretchedRectangleFollowsItsParentsSizeAndOffsets) {
  GameObject* root = GameObject::CreateIn(scene, "root");
  root->transform()->MakeRect();
  root->transform()->SetPivot({0, 0});
  root->transform()->SetSizeDelta({1000, 2000});
  GameObject* panel = GameObject::Create("panel", root->transform());
  panel->transform()->MakeRect();
  panel->transform()->SetAnchors({0, 0}, {1, 1});
  panel->transform()->SetOffsetMin({20, 30});
  panel->transform()->SetOffsetMax({-40, -50});
  auto c = panel->transform()->GetWorldCorners();
  ExpectNear(c[0], {20, 30});
  // The maximum offset counts from the parent's top right corner: 1000 - 40 = 960 and 2000 - 50 =
  // 1950.
  ExpectNear(c[2], {960, 1950});
  EXPECT_NEAR(panel->transform()->offsetMin().x, 20, 1e-4);
  EXPECT_NEAR(panel->transform()->offsetMax().y, -50, 1e-4);

  // The offsets stay fixed while the parent shrinks, so the corner moves to 500 - 40 and 1000 -
  // 50.
  root->transform()->SetSizeDelta({500, 1000});
  ExpectNear(panel->transform()->GetWorldCorners()[2], {460, 950});
}

TEST_F(TransformTest, RotatedParentTurnsTheCorners) {
  GameObject* root = GameObject::CreateIn(scene, "root");
  root->transform()->MakeRect();
  root->transform()->SetSizeDelta({100, 100});
  root->transform()->SetLocalPosition({200, 200});
  root->transform()->SetLocalRotation(90);
  auto c = root->transform()->GetWorldCorners();
  ExpectNear(c[0], {250, 150});  // the bottom-left corner turned a quarter to the right-bottom
  ExpectNear(c[2], {150, 250});
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
  GameObject* p = GameObject::CreateIn(scene, "p");
  GameObject* a = GameObject::Create("a", p->transform());
  GameObject* b = GameObject::Create("b", p->transform());
  a->transform()->SetAsLastSibling();
  EXPECT_EQ(p->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(p->transform()->Find("a"), a->transform());
}

TEST_F(TransformTest, ParentingUnderOwnChildIsRefused) {
  GameObject* p = GameObject::CreateIn(scene, "p");
  GameObject* c = GameObject::Create("c", p->transform());
  // Accepting this would make a cycle of parents; the call leaves the hierarchy as it was.
  p->transform()->SetParent(c->transform());
  EXPECT_EQ(p->transform()->parent(), nullptr);
}

}  // namespace
