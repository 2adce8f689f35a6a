// Toggles, toggle groups and sliders driven by taps and drags.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/platform/UiTestFixture.h"

namespace ui_test {
namespace {

// A toggle here is a box image with a smaller mark as its child. The tests read the mark's alpha
// multiplier to see whether it shows, and they run frames so that taps are handled.
class UiControlsTest : public UiFixture {
 public:
  // The mark is inset by 2 pixels on each side: a 20 by 20 box gets a 16 by 16 mark at (2, 2), so
  // a tap and a pixel read at (10, 10) both fall inside it. Boxes must be larger than 4 pixels to
  // leave room for a mark.
  eng::Toggle* MakeToggle(const std::string& name, Rect r, eng::ToggleGroup* group = nullptr) {
    eng::Image* box = AddImage(name, root(), r);
    auto* toggle = box->gameObject()->AddComponent<eng::Toggle>();
    toggle->SetGraphic(AddImage(name + "Mark", box->transform(), {2, 2, r.width - 4, r.height - 4}, Color(0, 0, 0)));
    toggle->SetGroup(group);
    return toggle;
  }
};

TEST_F(UiControlsTest, ATapSwitchesAToggleAndShowsItsMark) {
  eng::Toggle* toggle = MakeToggle("Toggle", {0, 0, 20, 20});
  std::vector<bool> changes;
  toggle->onValueChanged.Add([&](bool on) { changes.push_back(on); });
  Frame();
  eng::Graphic* mark = toggle->graphic();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->alphaMultiplier(), 0);
  Tap({10, 10});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(mark->alphaMultiplier(), 1);
  EXPECT_TRUE(Near(Pixel(10, 10), kBlack));
  Tap({10, 10});
  EXPECT_FALSE(toggle->isOn());
  // The listener was added before the first frame, so this also proves that start-up raises no
  // change and each tap raises just one.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(UiControlsTest, AToggleGroupKeepsExactlyOneOn) {
  auto* group = MakeRect("Group", root(), {0, 0, 40, 40})->AddComponent<eng::ToggleGroup>();
  // The toggles are children of the root, not of the group's object, so they belong to the group
  // only through SetGroup.
  eng::Toggle* a = MakeToggle("A", {0, 0, 10, 10}, group);
  eng::Toggle* b = MakeToggle("B", {15, 0, 10, 10}, group);
  eng::Toggle* c = MakeToggle("C", {30, 0, 10, 10}, group);
  Frame();
  EXPECT_TRUE(a->isOn()) << "a group that may not be all off starts with its first toggle on";
  // B spans x 15 to 25. Turning it on must also turn A off.
  Tap({20, 5});
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  EXPECT_FALSE(c->isOn());
  Tap({20, 5});
  EXPECT_TRUE(b->isOn()) << "the one that is on stays on";
  group->SetAllowSwitchOff(true);
  // The same tap that left B on before now turns it off, because the group may be all off.
  Tap({20, 5});
  EXPECT_FALSE(group->AnyTogglesOn());
  c->SetIsOn(true);
  a->SetIsOn(true);
  // A was set after C, so the group has to switch C off even when the change comes from code and
  // not from a tap.
  EXPECT_EQ(group->ActiveToggles(), std::vector<eng::Toggle*>{a});
}

// A pointer at x gives the value (x - 5) / 30 * 10 from left to right, so 3 pixels make one unit.
class UiSliderTest : public UiFixture {
 public:
  // A 30-wide slider at x = 5 whose fill and handle areas span it.
  eng::Slider* slider = MakeSlider();

  eng::Slider* MakeSlider() {
    eng::Image* back = AddImage("Slider", root(), {5, 10, 30, 10});
    auto* s = back->gameObject()->AddComponent<eng::Slider>();
    GameObject* fillArea = MakeRect("Fill Area", back->transform(), {0, 0, 30, 10});
    eng::Image* fill = AddImage("Fill", fillArea->transform(), {}, Color(1, 0, 0));
    // With no size of its own the fill takes its extent from its anchors, which the slider moves
    // with the value.
    fill->transform()->SetSizeDelta({});
    GameObject* handleArea = MakeRect("Handle Area", back->transform(), {0, 0, 30, 10});
    eng::Image* handle = AddImage("Handle", handleArea->transform(), {}, Color(0, 0, 1));
    handle->transform()->SetPivot({0.5f, 0.5f});
    // The handle is 4 wide around its centred pivot, so at value 5 it is centred on x = 20.
    handle->transform()->SetSizeDelta({4, 0});
    s->SetFillRect(fill->transform());
    s->SetHandleRect(handle->transform());
    s->SetRange(0, 10);
    return s;
  }
};

TEST_F(UiSliderTest, APressJumpsAndADragFollowsTheFinger) {
  std::vector<float> values;
  slider->onValueChanged.Add([&](float v) { values.push_back(v); });
  Down({14, 15});  // 9 of 30 pixels in
  EXPECT_FLOAT_EQ(slider->value(), 3);
  Move({20, 15});
  // 24 of 30 pixels in gives 8; the next move, to x = 50, would give 15 and is clamped to 10.
  Move({29, 15});
  EXPECT_FLOAT_EQ(slider->value(), 8);
  Move({50, 15});
  EXPECT_FLOAT_EQ(slider->value(), 10) << "held at the end";
  Up();
  // One entry for the press and one for each move that changed the value; the release adds none.
  EXPECT_EQ(values, (std::vector<float>{3, 5, 8, 10}));
  EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 1);
}

TEST_F(UiSliderTest, WholeNumbersAndDirectionShapeTheValue) {
  slider->SetWholeNumbers(true);
  // The value is now measured from the right end at x = 35: a press at 14 is 21 of 30 pixels in,
  // which gives 7.
  slider->SetDirection(eng::Slider::Direction::RightToLeft);
  Down({14, 15});
  EXPECT_FLOAT_EQ(slider->value(), 7);
  Move({15.5f, 15});  // 10.5 of 30 from the left: 6.5 from the right end, rounded
  // The half must round up here; rounding halves to even would give 6.
  EXPECT_FLOAT_EQ(slider->value(), 7);
  Up();
  Frame();
  // At 7 the fill covers the 21 pixels from x = 14 to 35. The handle spans 12 to 16, so neither
  // sampled pixel lies on it.
  EXPECT_TRUE(Near(Pixel(30, 15), kRed)) << "the fill runs from the right";
  EXPECT_TRUE(Near(Pixel(8, 15), kWhite));
}

TEST_F(UiSliderTest, TakingTheHandleOffCentreDoesNotMakeItJump) {
  slider->SetValue(5);
  Frame();
  Down({21, 15});  // the handle spans 18 to 22
  EXPECT_FLOAT_EQ(slider->value(), 5);
  Move({24, 15});
  // The press was 1 pixel right of the handle's centre and that offset is kept: a finger at 24
  // puts the centre at 23, which is 18 of 30 pixels in. Without the offset the press alone would
  // have moved the value to 5.33.
  EXPECT_FLOAT_EQ(slider->value(), 6);
  Up();
}

}  // namespace
}  // namespace ui_test
