// Custom pencils: added at the left end, at most six with the oldest dropping off the right, never
// a second pencil of a colour already on the bar, moved to the front when chosen, gone on reset.
#include <gtest/gtest.h>

#include "tests/colour/ColourBarFixture.h"

namespace colour_test {
namespace {

// Each case changes the bar through calls such as AddColorToHystory or SelectNewColorFromHistory,
// or through taps, then lets a frame or some time pass before looking. Results are read back from
// the container's child order and width, the current colour and the raised pencil. Child 0 is the
// left end, so custom pencils come before the defaults, and each pencil counts for one kPencil of
// width.
class CustomPencilsTest : public ColourBarFixture {
 public:
  // Red rises and blue falls by 0.1 per step, so neighbouring shades differ clearly: Shade(1) is
  // {0.1, 0.2, 0.8} and Shade(7) is {0.7, 0.2, 0.2}.
  static Color Shade(int i) { return {0.1f * i, 0.2f, 0.9f - 0.1f * i, 1}; }
  void AddShades(int count) {
    // Counting starts at 1, so Shade(1) is the oldest and ends up rightmost among the custom
    // pencils.
    for (int i = 1; i <= count; ++i) bar->AddColorToHystory(Shade(i), true, false);
    Frame();
  }
};

TEST_F(CustomPencilsTest, ASeventhColourDropsTheOldestAndTheStripStopsGrowing) {
  AddShades(6);
  EXPECT_FLOAT_EQ(ContainerWidth(), kPencil * (kDefaultColors.size() + 6));
  bar->AddColorToHystory(Shade(7), true, false);
  Frame();
  std::vector<Color> colors = CustomColors();
  ASSERT_EQ(colors.size(), 6u);
  // Position 0 must hold Shade(7) and position 5 Shade(2); Shade(1) is the one that dropped out.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Same(colors[i], Shade(7 - i))) << "newest first, position " << i;
  EXPECT_FLOAT_EQ(ContainerWidth(), kPencil * (kDefaultColors.size() + 6));
  EXPECT_EQ(container->transform()->childCount(), static_cast<int>(kDefaultColors.size()) + 6);
  // Six custom pencils fill children 0 to 5, so child 6 is the first default pencil.
  EXPECT_EQ(container->transform()->GetChild(6)->gameObject()->name(), "ColorBackground")
      << "the custom pencils stay together at the left end";
}

TEST_F(CustomPencilsTest, TheBarThatShowsOnlyCustomColoursKeepsThemAll) {
  bar->SetColorBarSelectionVersion(ComplexColorbar::SelectionBarVersion::ComplexOnly);
  AddShades(8);
  EXPECT_EQ(CustomColors().size(), 8u);
  EXPECT_FALSE(bar->removeCustomColorsOver(6));
}

TEST_F(CustomPencilsTest, AColourAlreadyOnTheBarAddsNothingAndRaisesThatPencil) {
  Color almostThird = kDefaultColors[3];
  // Off by two millionths in green: the bar has to match colours with a tolerance, since an exact
  // comparison would add a pencil here.
  almostThird.g += 2e-6f;
  bar->AddColorToHystory(almostThird, true, false);
  Wait(0.5);
  EXPECT_TRUE(CustomColors().empty());
  EXPECT_EQ(bar->RaisedPencil(), defaults[3]);

  AddShades(2);
  bar->AddColorToHystory(Shade(1), true, false);
  Frame();
  EXPECT_EQ(CustomColors().size(), 2u) << "nor a second custom pencil";
  bar->AddColorToHystory(Shade(1), true, true);
  Frame();
  EXPECT_EQ(CustomColors().size(), 3u) << "unless forced";
}

TEST_F(CustomPencilsTest, ChoosingACustomPencilMakesItCurrentAndMovesItToTheFront) {
  AddShades(3);
  // Child 2 of three is Shade(1). The pointer is taken before choosing, because choosing reorders
  // the children.
  GameObject* oldest = container->transform()->GetChild(2)->gameObject();
  bar->SelectNewColorFromHistory(oldest);
  EXPECT_TRUE(Same(Current(), Shade(1)));
  EXPECT_EQ(container->transform()->GetChild(0)->gameObject(), oldest);
  EXPECT_FLOAT_EQ(bar->ColorScrollPosition, 0);
}

TEST_F(CustomPencilsTest, ResetRemovesCustomPencilsAndStartsFromTheStartPencil) {
  AddShades(3);
  // Scrolled to the far right first, so that the final position 0 can come from the reset alone.
  strip->SetHorizontalNormalizedPosition(1);
  bar->ResetColorBar();
  Wait(0.5);
  EXPECT_TRUE(CustomColors().empty());
  EXPECT_FLOAT_EQ(ContainerWidth(), kPencil * kDefaultColors.size());
  EXPECT_TRUE(Same(Current(), kDefaultColors[0]));
  EXPECT_EQ(bar->RaisedPencil(), defaults[0]);
  EXPECT_FLOAT_EQ(strip->horizontalNormalizedPosition(), 0);
}

TEST_F(CustomPencilsTest, ALoweredPencilSwitchesItsAnimationOffAfterAWhile) {
  Tap(SlotCentre(1));
  Wait(0.5);
  // Raising the second pencil lowers the first, whose animator must still be on right afterwards
  // to play the way down.
  Tap(SlotCentre(2));
  auto* lowered = defaults[1]->GetComponent<eng::Animator>();
  ASSERT_NE(lowered, nullptr);
  EXPECT_TRUE(lowered->enabled());
  EXPECT_FALSE(lowered->GetBool("up"));
  Wait(3.5);
  EXPECT_FALSE(lowered->enabled()) << "lowered pencils do not keep animating";
  auto* raised = defaults[2]->GetComponent<eng::Animator>();
  ASSERT_NE(raised, nullptr);
  EXPECT_TRUE(raised->enabled()) << "the raised one stays on";
  EXPECT_EQ(bar->RaisedPencil(), defaults[2]);
}

}  // namespace
}  // namespace colour_test
