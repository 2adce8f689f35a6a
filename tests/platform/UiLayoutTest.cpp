// Layout groups place their children as configured: rows and columns with padding, spacing,
// alignment, size control and expansion; grids by cell; content fitted to its children.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "tests/platform/UiTestFixture.h"

namespace ui_test {
namespace {

using eng::LayoutElement;
using eng::TextAnchor;

// Where a child landed: bottom-left corner and size, relative to the group's bottom-left corner.
Rect Placed(const Transform& child, const Transform& group) {
  // Corner 0 is the bottom left and corner 2 the top right, so their difference is the size. This
  // holds as long as nothing is rotated.
  auto c = child.GetWorldCorners();
  auto g = group.GetWorldCorners();
  return {c[0].x - g[0].x, c[0].y - g[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

::testing::AssertionResult SameRect(const Rect& actual, const Rect& expected) {
  // The tolerance lets the tables give thirds to three decimals, such as 76.333.
  auto off = [](float a, float b) { return std::fabs(a - b) > 0.01f; };
  if (off(actual.x, expected.x) || off(actual.y, expected.y) || off(actual.width, expected.width) ||
      off(actual.height, expected.height))
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                         << actual.height << ") expected (" << expected.x << ", " << expected.y
                                         << ", " << expected.width << ", " << expected.height << ")";
  return ::testing::AssertionSuccess();
}

// Results are read from the transforms and not from pixels. Children are kept in the order they
// were added, which is the order the expected rectangles are listed in.
class UiLayoutTest : public UiFixture {
 public:
  GameObject* group = MakeRect("Group", root(), {0, 0, 100, 100});
  std::vector<Transform*> children;

  // A child that asks for (w, h) through a layout element, and has (w, h) as its own size too.
  LayoutElement* AddChild(float w, float h) {
    GameObject* g = MakeRect("Child" + std::to_string(children.size()), group->transform(), {0, 0, w, h});
    auto* e = g->AddComponent<LayoutElement>();
    e->SetPreferredWidth(w);
    e->SetPreferredHeight(h);
    children.push_back(g->transform());
    return e;
  }
  void ExpectPlaced(const std::vector<Rect>& expected) {
    // Layout is applied during a frame, so the children have their final places only after this.
    Frame();
    // Stops this helper when the counts differ, so the loop cannot index past the children.
    ASSERT_EQ(children.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_TRUE(SameRect(Placed(*children[i], *group->transform()), expected[i])) << "child " << i;
  }
};

// One row of the table. Expected rectangles are measured from the group's bottom left, so y falls
// from child to child although the column runs downwards.
struct VerticalCase {
  const char* name;
  bool control;
  bool expand;
  TextAnchor alignment;
  std::vector<Rect> expected;
};

class UiVerticalLayoutTest : public UiLayoutTest, public ::testing::WithParamInterface<VerticalCase> {};

TEST_P(UiVerticalLayoutTest, PlacesChildrenTopToBottom) {
  const VerticalCase& c = GetParam();
  auto* layout = group->AddComponent<eng::VerticalLayoutGroup>();
  layout->SetPadding({5, 5, 5, 5});
  layout->SetSpacing(2);
  layout->SetChildControlSize(c.control, c.control);
  layout->SetChildForceExpand(c.expand, c.expand);
  layout->SetChildAlignment(c.alignment);
  // When the layout controls sizes, differing preferred sizes show that they are used. Otherwise
  // equal children keep their own 20 by 10.
  if (c.control) {
    AddChild(40, 10);
    AddChild(50, 20);
    AddChild(60, 30);
  } else {
    for (int i = 0; i < 3; ++i) AddChild(20, 10);
  }
  ExpectPlaced(c.expected);
}

// Inside the padding the column runs from y = 95 down to 5. At preferred sizes the first child
// starts at 95 - 10 = 85 and the next at 85 - 2 - 20 = 63. With expansion the spare height, 90 -
// 60 - 4 = 26, is shared equally, so each child gains 8.667. Centred, the block is 34 high and
// leaves 28 above it, so the first child starts at 95 - 28 - 10 = 57. The names become part of the
// test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiVerticalLayoutTest,
    ::testing::Values(
        VerticalCase{"PreferredSizes", true, false, TextAnchor::UpperLeft,
                     {{5, 85, 40, 10}, {5, 63, 50, 20}, {5, 31, 60, 30}}},
        VerticalCase{"ForceExpandShares", true, true, TextAnchor::UpperLeft,
                     {{5, 76.333f, 90, 18.667f}, {5, 45.667f, 90, 28.667f}, {5, 5, 90, 38.667f}}},
        VerticalCase{"OwnSizesCentred", false, false, TextAnchor::MiddleCenter,
                     {{40, 57, 20, 10}, {40, 45, 20, 10}, {40, 33, 20, 10}}}),
    [](const ::testing::TestParamInfo<VerticalCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(UiLayoutTest, HorizontalLayoutSharesFreeSpaceByFlexibleSize) {
  auto* layout = group->AddComponent<eng::HorizontalLayoutGroup>();
  // Forced expansion would give the third child a share as well and hide the effect of the
  // flexible sizes.
  layout->SetChildForceExpand(false, false);
  for (float flexible : {1.0f, 3.0f, -1.0f}) {
    LayoutElement* e = AddChild(20, 10);
    e->SetMinWidth(10);
    e->SetFlexibleWidth(flexible);
  }
  // The preferred widths use 60 of 100. The spare 40 is split 1 to 3, so the first two grow by 10
  // and 30, while the negative value leaves the third at 20.
  ExpectPlaced({{0, 90, 30, 10}, {30, 90, 50, 10}, {80, 90, 20, 10}});
}

TEST_F(UiLayoutTest, GridFillsRowsOfAFixedColumnCount) {
  auto* grid = group->AddComponent<eng::GridLayoutGroup>();
  grid->SetCellSize({20, 10});
  grid->SetSpacing({2, 3});
  // The order is left, right, top, bottom: 1 on the left and 2 at the top.
  grid->SetPadding({1, 0, 2, 0});
  grid->SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount, 2);
  for (int i = 0; i < 5; ++i) AddChild(5, 5);
  // The cell size replaces the children's own 5 by 5. The first cell is at (1, 100 - 2 - 10 = 88);
  // columns step by 20 + 2 and rows by 10 + 3.
  ExpectPlaced({{1, 88, 20, 10}, {23, 88, 20, 10}, {1, 75, 20, 10}, {23, 75, 20, 10}, {1, 62, 20, 10}});
}

TEST_F(UiLayoutTest, GridStartsAtItsStartCorner) {
  auto* grid = group->AddComponent<eng::GridLayoutGroup>();
  grid->SetCellSize({20, 10});
  grid->SetSpacing({2, 3});
  grid->SetPadding({1, 0, 2, 0});
  grid->SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount, 2);
  grid->SetStartCorner(eng::GridLayoutGroup::Corner::LowerRight);
  for (int i = 0; i < 5; ++i) AddChild(5, 5);
  // The same cells are used as from the upper left, but filled from the right and from the bottom
  // up, so the fifth child ends up alone in the top row.
  ExpectPlaced({{23, 62, 20, 10}, {1, 62, 20, 10}, {23, 75, 20, 10}, {1, 75, 20, 10}, {23, 88, 20, 10}});
}

TEST_F(UiLayoutTest, ContentSizeFitterFollowsTheChildrenAndLayoutRestsWhenNothingChanges) {
  // With the pivot on the top edge, the group grows downwards when it is fitted.
  group->transform()->SetPivot({0, 1});
  auto* layout = group->AddComponent<eng::VerticalLayoutGroup>();
  layout->SetSpacing(2);
  layout->SetChildForceExpand(false, false);
  group->AddComponent<eng::ContentSizeFitter>()->SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
  AddChild(10, 10);
  AddChild(10, 20);
  AddChild(10, 30);
  Frame();
  // 10 + 20 + 30 and two gaps of 2.
  EXPECT_FLOAT_EQ(group->transform()->rect().height, 64);
  uint64_t stamp = children[2]->selfChangedStamp();
  Frames(2);
  // The stamp must stay the same over idle frames: a layout that wrote back even equal values
  // could mark the child as changed each time.
  EXPECT_EQ(children[2]->selfChangedStamp(), stamp);
  AddChild(10, 6);
  Frame();
  // The new child adds its 6 and one more gap.
  EXPECT_FLOAT_EQ(group->transform()->rect().height, 72);
  children[0]->gameObject()->SetActive(false);
  Frame();
  // An inactive child gives up its gap along with its height: 72 - 10 - 2.
  EXPECT_FLOAT_EQ(group->transform()->rect().height, 60);
}

}  // namespace
}  // namespace ui_test
