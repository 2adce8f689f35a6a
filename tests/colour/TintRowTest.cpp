// The tint row: light mixes with white, then darker mixes with black, and greys tinted from mid
// grey; a chosen default pencil fills the row and opens it, a chosen tint closes it.
#include <gtest/gtest.h>

#include "tests/colour/ColourBarFixture.h"

namespace colour_test {
namespace {

// Two groups of cases share these colours. The plain ones call ColorTintPickerColors and compare
// single buttons with the mix worked out by hand; the fixture ones tap pencils and tints on a real
// bar and check that the row, the current colour and the custom pencils follow. Button n has the
// factor 0.02 + 0.14 n: up to button 7 it mixes from white towards the colour, after that from the
// colour towards black.
const Color kWhite = Color::White();
const Color kBlack = Color::Black();
const Color kMidGrey{0.5f, 0.5f, 0.5f, 1};

TEST(TintColours, AColourRunsFromNearWhiteThroughItselfToNearBlack) {
  const Color c{0.8f, 0.2f, 0.4f, 1};
  std::vector<Color> tints = ShowExtendBar::ColorTintPickerColors(c, 13);
  ASSERT_EQ(tints.size(), 13u);
  struct Case {
    // Counted from 1, so the list index is one less. Button 1 has factor 0.16 and button 13 has
    // 1.84; less 1.03, the latter goes 0.81 of the way to black.
    int button;
    Color expected;
  } cases[] = {
      {1, Color::Lerp(kWhite, c, 0.16f * 0.91f)},
      {6, Color::Lerp(kWhite, c, 0.86f * 0.91f)},
      {7, Color::Lerp(kWhite, c, 1.0f * 0.99f)},  // the factor falls just below 1
      {8, Color::Lerp(c, kBlack, 1.14f - 1.03f)},
      {13, Color::Lerp(c, kBlack, 1.84f - 1.03f)},
  };
  for (const Case& k : cases) EXPECT_TRUE(Same(tints[k.button - 1], k.expected)) << "button " << k.button;
  // Green is the channel to watch: it falls from near 1 in the first tint to about 0.2 in the
  // seventh.
  for (size_t i = 1; i < 7; ++i) EXPECT_LT(tints[i].g, tints[i - 1].g) << "lighter tints first, button " << i + 1;
}

TEST(TintColours, GreysAreTintedFromMidGreyBetweenWhiteAndBlack) {
  // Three different greys must give the same row, since the mixing starts from mid grey and not
  // from the grey passed in.
  for (Color grey : {kWhite, kBlack, Color{0.3f, 0.3f, 0.3f, 1}}) {
    std::vector<Color> tints = ShowExtendBar::ColorTintPickerColors(grey, 13);
    EXPECT_TRUE(Same(tints[0], kWhite));
    EXPECT_TRUE(Same(tints[1], Color::Lerp(kWhite, kMidGrey, 0.30f * 0.91f)));
    EXPECT_TRUE(Same(tints[10], Color::Lerp(kMidGrey, kBlack, 1.56f - 1.03f)));
    // By the factor, button 12 would go 1.70 - 1.03 = 0.67 of the way to black; for greys it is
    // fully black instead.
    EXPECT_TRUE(Same(tints[11], kBlack)) << "the twelfth and later are black";
    EXPECT_TRUE(Same(tints[12], kBlack));
  }
}

TEST(TintColours, AColourAlmostGreyIsTintedFromItself) {
  // Blue is 0.01 above the other channels, which is enough to leave the grey rule: the first tint
  // is not pure white and the twelfth not pure black.
  const Color nearGrey{0.5f, 0.5f, 0.51f, 1};
  std::vector<Color> tints = ShowExtendBar::ColorTintPickerColors(nearGrey, 13);
  EXPECT_TRUE(Same(tints[0], Color::Lerp(kWhite, nearGrey, 0.16f * 0.91f)));
  EXPECT_TRUE(Same(tints[11], Color::Lerp(nearGrey, kBlack, 1.70f - 1.03f)));
}

class TintRowTest : public ColourBarFixture {};

TEST_F(TintRowTest, TappingADefaultPencilMakesItCurrentAndOpensItsTints) {
  Tap(SlotCentre(4));
  EXPECT_TRUE(Same(Current(), kDefaultColors[4]));
  EXPECT_TRUE(extendBar->IsShown());
  EXPECT_TRUE(extendBar->IsColorTintSelectorActive());
  std::vector<Color> tints = ShowExtendBar::ColorTintPickerColors(kDefaultColors[4], kTints);
  for (int i = 0; i < kTints; ++i) EXPECT_TRUE(Same(ColorOf(Tint(i)), tints[i])) << "tint " << i;
  Wait(0.5);
  EXPECT_EQ(bar->RaisedPencil(), defaults[4]);
}

TEST_F(TintRowTest, TheRowStartsWithTheTintsOfBlue) {
  // Index 6 is button 7, the tint nearest to blue itself. Nothing has been tapped yet.
  EXPECT_TRUE(Same(ColorOf(Tint(6)), ShowExtendBar::ColorTintPickerColors({0, 0, 1, 1}, kTints)[6]));
  EXPECT_FALSE(extendBar->IsShown());
}

TEST_F(TintRowTest, ATintBecomesTheCurrentColourAndACustomPencilAtTheLeft) {
  Tap(SlotCentre(2));
  // Read before the tap, while the row still shows the tints of the third pencil.
  Color tint = ColorOf(Tint(9));
  // Tints are 20 px wide, so x = 190 is the middle of the tenth, index 9.
  Tap({9 * 20 + 10, 130});
  EXPECT_TRUE(Same(Current(), tint));
  EXPECT_FALSE(extendBar->IsShown());
  ASSERT_EQ(CustomColors().size(), 1u);
  EXPECT_TRUE(Same(CustomColors()[0], tint));
  EXPECT_EQ(container->transform()->GetChild(0)->gameObject()->name(), "CustomColor");
  EXPECT_FLOAT_EQ(ContainerWidth(), kPencil * (kDefaultColors.size() + 1));
  Wait(0.5);
  EXPECT_EQ(bar->RaisedPencil(), container->transform()->GetChild(0)->gameObject()) << "the new pencil is raised";
  auto* tapped = defaults[2]->GetComponent<PushDown>();
  ASSERT_NE(tapped, nullptr);
  EXPECT_EQ(tapped->pencilIsUp, false) << "and the tapped one lowered";
}

}  // namespace
}  // namespace colour_test
