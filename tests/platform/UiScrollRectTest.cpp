// Scroll views on the virtual clock: drags move the content, a released drag glides and slows to
// a stop, an end pulled past springs back, and scrolling can be clamped or switched off.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/UiTestFixture.h"

namespace ui_test {
namespace {

class UiScrollRectTest : public UiFixture {
 public:
  static constexpr float kContentHeight = 1000;
  // A 40 x 30 view at y = 5 on a content 1000 high whose top starts at the view's top.
  eng::ScrollRect* scroll = MakeScrollView();
  // Initialised from scroll, so it has to be declared after it.
  Transform* content = scroll->content();

  eng::ScrollRect* MakeScrollView() {
    eng::Image* view = AddImage("View", root(), {0, 5, 40, 30});
    view->gameObject()->AddComponent<eng::RectMask2D>();
    auto* s = view->gameObject()->AddComponent<eng::ScrollRect>();
    s->horizontal = false;
    GameObject* c = MakeRect("Content", view->transform(), {});
    // Anchored along the view's top edge, the content takes the view's width (a size delta of 0)
    // and its own height; with the pivot at its top-left corner, position 0 puts the two tops
    // together.
    c->transform()->SetAnchors({0, 1}, {1, 1});
    c->transform()->SetPivot({0, 1});
    c->transform()->SetSizeDelta({0, kContentHeight});
    c->transform()->SetAnchoredPosition({0, 0});
    s->SetContent(c->transform());
    return s;
  }
  // Grows as the content moves up: 0 at the top, 1000 - 30 = 970 at the bottom, negative when
  // pulled past the top.
  float y() const { return content->anchoredPosition().y; }
};

TEST_F(UiScrollRectTest, ADragMovesTheContentWithTheFingerOnceItIsADrag) {
  Down({20, 10});
  for (int i = 1; i <= 4; ++i) Move({20, 10 + 5.0f * i});
  EXPECT_FLOAT_EQ(y(), 10) << "the drag began at the threshold, 10 px up, and followed 10 px more";
  EXPECT_TRUE(scroll->dragging());
  Up();
  EXPECT_FALSE(scroll->dragging());
}

TEST_F(UiScrollRectTest, InertiaDecaysByTheDecelerationRateAndStops) {
  Down({20, 8});
  for (int i = 1; i <= 4; ++i) Move({20, 8 + 6.0f * i});
  Up();
  float v0 = scroll->velocity().y;
  ASSERT_GT(v0, 100);
  Frame();
  // The rate is the share of the speed left after one second, so one frame keeps its 60th root: a
  // rate of 0.5 would leave 0.5^(1/60), about 0.9885.
  EXPECT_NEAR(scroll->velocity().y / v0, std::pow(scroll->decelerationRate, 1.0f / 60), 1e-4);
  int frames = 1;
  float previous = scroll->velocity().y;
  // Decay alone only nears zero, so the loop waits for the exact 0 that ends a glide; the cap
  // keeps an endless glide from hanging the test.
  while (scroll->velocity().y != 0 && frames < 1000) {
    Frame();
    ++frames;
    EXPECT_LT(scroll->velocity().y, previous);
    previous = scroll->velocity().y;
  }
  EXPECT_LT(frames, 1000) << "the glide stops";
  float stopped = y();
  Frames(10);
  EXPECT_EQ(y(), stopped);
  // The finger moved 4 * 6 = 24 px in all, so a stop beyond that shows that the glide carried the
  // content on.
  EXPECT_GT(stopped, 24);
}

TEST_F(UiScrollRectTest, AnEndPulledPastSpringsBackElastically) {
  Down({20, 30});
  // Of the 20 px down, 10 go to the drag threshold, so content that followed one to one would
  // stand at -10.
  for (int i = 1; i <= 4; ++i) Move({20, 30 - 5.0f * i});
  EXPECT_LT(y(), 0) << "pulled past the top";
  EXPECT_GT(y(), -10) << "like rubber: less than the finger moved";
  Up();
  Frames(60);
  EXPECT_NEAR(y(), 0, 0.01);
  EXPECT_EQ(scroll->velocity().y, 0);
}

TEST_F(UiScrollRectTest, ClampedMovementStopsAtTheEnd) {
  scroll->movementType = eng::ScrollRect::MovementType::Clamped;
  Drag({20, 30}, {20, 5}, 5);
  Frames(5);
  EXPECT_EQ(y(), 0);
}

TEST_F(UiScrollRectTest, NormalizedPositionReadsAndSetsTheShownPart) {
  Frame();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(y(), kContentHeight - 30);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
  // Added after the position was set, the listener must still hear of it, so the report has to
  // come with the next frame.
  Vec2 reported;
  scroll->onValueChanged.Add([&](Vec2 p) { reported = p; });
  Frame();
  EXPECT_FLOAT_EQ(reported.y, 0.5f);
}

TEST_F(UiScrollRectTest, ScrollingSwitchedOffLeavesTheContentWhereItIs) {
  scroll->vertical = false;
  Drag({20, 10}, {20, 30}, 4);
  Frames(5);
  EXPECT_EQ(y(), 0);
  // Back on, so that only the disabled component can hold the content still.
  scroll->vertical = true;
  scroll->SetEnabled(false);
  Drag({20, 10}, {20, 30}, 4);
  Frames(5);
  EXPECT_EQ(y(), 0);
}

TEST_F(UiScrollRectTest, ADragThatStartsOnAButtonScrollsTheViewAndCancelsTheClick) {
  eng::Image* row = AddImage("Row", content, {0, -20, 40, 20});
  // Moves the anchor from the content's bottom to its top, at screen y 35, so the row spans 15 to
  // 35 and both touches, at 25 and 20, land on it.
  row->transform()->SetAnchors({0, 1}, {0, 1});
  auto* button = row->gameObject()->AddComponent<eng::Button>();
  int clicks = 0, ups = 0;
  button->onClick.Add([&] { ++clicks; });
  button->onPointerUp.Add([&] { ++ups; });
  Tap({20, 25});
  EXPECT_EQ(clicks, 1) << "a tap on the row clicks it";
  Down({20, 20});
  for (float to : {25, 30, 35}) Move({20, to});
  EXPECT_FLOAT_EQ(y(), 5) << "the drag began 10 px up, at the threshold, and scrolled 5 px more";
  EXPECT_EQ(ups, 2) << "the row let go when the drag began";
  Up();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ui_test
