// Pointer events: taps click, presses that move past the drag threshold drag instead, releases away
// from the pressed object are no clicks, and events go to the nearest object that handles them.
#include <gtest/gtest.h>

#include "platform/EventSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "tests/platform/UiTestFixture.h"

namespace ui_test {
namespace {

using eng::PointerEventData;

// Counts the drag events it is sent.
class DragRecorder : public eng::Component,
                     public eng::BeginDragHandler,
                     public eng::DragHandler,
                     public eng::EndDragHandler {
 public:
  // Kept apart so that a test can tell a drag that began and ended once from the number of moves
  // in between.
  int begins = 0, drags = 0, ends = 0;
  void OnBeginDrag(PointerEventData&) override { ++begins; }
  void OnDrag(PointerEventData&) override { ++drags; }
  void OnEndDrag(PointerEventData&) override { ++ends; }
  // The recorder only reacts to events and needs no call per frame.
  bool WantsUpdate() const override { return false; }
};

// The button handles presses and clicks, and its parent panel handles drags, so one press on the
// button can become either. The members depend on their order: the recorder and the button are
// both made on the panel. The counters are set to 0 after the button is made, so MakeButton must
// not raise events itself.
class UiEventSystemTest : public UiFixture {
 public:
  GameObject* panel = AddImage("Panel", root(), {0, 0, 40, 40})->gameObject();
  DragRecorder* panelDrags = panel->AddComponent<DragRecorder>();
  eng::Button* button = MakeButton("Button", {10, 10, 20, 20});
  int clicks = 0, downs = 0, ups = 0;

  // Buttons made here share the same three counters, so with two of them the totals are sums.
  eng::Button* MakeButton(const std::string& name, Rect r) {
    eng::Image* image = AddImage(name, panel->transform(), r);
    auto* b = image->gameObject()->AddComponent<eng::Button>();
    b->onClick.Add([this] { ++clicks; });
    b->onPointerDown.Add([this] { ++downs; });
    b->onPointerUp.Add([this] { ++ups; });
    return b;
  }
};

TEST_F(UiEventSystemTest, ATapClicksAndRaisesDownAndUpWithThePressedTintBetween) {
  Down({20, 20});
  EXPECT_EQ(downs, 1);
  // The finger is still down, which is the only time the pressed tint can be seen.
  EXPECT_EQ(button->targetGraphic()->stateTint(), button->colors().pressedColor);
  Up();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(button->targetGraphic()->stateTint(), button->colors().normalColor);
}

// One row of the threshold table: how far the finger moves, the threshold in force, and whether a
// click is expected instead of a drag.
struct ThresholdCase {
  float moved;
  int threshold;
  bool clicks;
};

class UiDragThresholdTest : public UiEventSystemTest, public ::testing::WithParamInterface<ThresholdCase> {
 public:
  // The threshold is static and outlives the fixture. Restoring it in the destructor works even
  // when a check has failed, so later tests do not inherit it.
  ~UiDragThresholdTest() override { eng::EventSystem::SetDragThreshold(eng::EventSystem::kDefaultDragThreshold); }
};

TEST_P(UiDragThresholdTest, BelowTheThresholdIsAClickFromItOnADrag) {
  eng::EventSystem::SetDragThreshold(GetParam().threshold);
  Down({15, 20});
  // The largest move ends at x = 29, still inside the button's 10 to 30, so a missing click is due
  // to the threshold and not to leaving the button.
  Move({15 + GetParam().moved, 20});
  Up();
  EXPECT_EQ(clicks, GetParam().clicks ? 1 : 0);
  EXPECT_EQ(panelDrags->begins, GetParam().clicks ? 0 : 1);
  EXPECT_EQ(panelDrags->ends, GetParam().clicks ? 0 : 1);
  EXPECT_EQ(ups, 1) << "the button lets go either way, once";
}

// The values sit on both sides of the limit: 9 of 10 still clicks, while exactly 10 drags. Moving
// 14 drags at a threshold of 10 but clicks at 20.
INSTANTIATE_TEST_SUITE_P(Ui, UiDragThresholdTest,
                         ::testing::Values(ThresholdCase{0, 10, true}, ThresholdCase{9, 10, true},
                                           ThresholdCase{10, 10, false}, ThresholdCase{14, 10, false},
                                           ThresholdCase{14, 20, true}));

TEST_F(UiEventSystemTest, DragEventsFollowEveryMoveUntilTheRelease) {
  Down({15, 20});
  // The moves end 4, 8, 12, 16 and 20 pixels from the press. The third crosses the default
  // threshold and counts as a drag too, which makes three; this needs a default above 8 and at
  // most 12.
  for (int i = 1; i <= 5; ++i) Move({15 + 4.0f * i, 20});
  EXPECT_EQ(panelDrags->begins, 1);
  EXPECT_EQ(panelDrags->drags, 3) << "from the move that crossed the threshold on";
  Up();
  EXPECT_EQ(panelDrags->ends, 1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventSystemTest, APressReleasedAwayFromItsObjectIsNoClick) {
  panelDrags->SetEnabled(false);  // nothing to drag: the finger just slides off
  Down({20, 20});
  Move({35, 35});
  Up();
  EXPECT_EQ(clicks, 0);
  // The button still gets its up event although the finger was released at (35, 35), outside it.
  EXPECT_EQ(ups, 1);
  Down({20, 20});
  Move({25, 25});
  Up();
  EXPECT_EQ(clicks, 1) << "moving within the button still clicks";
}

TEST_F(UiEventSystemTest, EventsGoToTheNearestAncestorThatHandlesThem) {
  AddImage("Label", button->transform(), {2, 2, 10, 10});  // a raycast target inside the button
  // The label covers 12 to 22 and is hit first. It handles no pointer events, so they pass up to
  // the button, once each.
  Tap({15, 15});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downs, 1);
}

TEST_F(UiEventSystemTest, EachFingerIsItsOwnPointer) {
  MakeButton("Second", {32, 32, 6, 6});
  // Both fingers go down before the same frame, each under its own number, so two presses are
  // handled side by side without one replacing the other.
  engine.input().FingerDown(0, {20, 20});
  engine.input().FingerDown(1, {35, 35});
  Frame();
  EXPECT_TRUE(eng::EventSystem::current()->IsPointerOverGameObject(1));
  engine.input().FingerUp(0);
  engine.input().FingerUp(1);
  Frame();
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(eng::EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(UiEventSystemTest, ADisabledButtonDoesNotClick) {
  button->SetInteractable(false);
  Tap({20, 20});
  EXPECT_EQ(clicks, 0);
  // The tap leaves the tint at the disabled colour, with neither the pressed nor the normal one in
  // its place.
  EXPECT_EQ(button->targetGraphic()->stateTint(), button->colors().disabledColor);
}

}  // namespace
}  // namespace ui_test
