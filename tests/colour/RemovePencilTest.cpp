// Drag-to-delete of custom pencils: pulled up, the pencil lifts out and the bin opens; let go over
// the bin it is gone, anywhere else it goes back; a sideways swipe scrolls; a tap selects it.
#include <gtest/gtest.h>

#include "tests/colour/ColourBarFixture.h"

namespace colour_test {
namespace {

// Two custom pencils are placed on the strip, and simulated touches then pull, hold, swipe or tap
// them. While a pencil is lifted, its placeholder image sits under the lift layer and is opaque,
// and its own background is transparent; letting go either deletes the pencil or undoes both. The
// cases read the RemovePencil on the newest pencil along with the bin, the strip and the current
// colour. The pull must come first, as it is what opens the bin.
class RemovePencilTest : public ColourBarFixture {
 public:
  const Color kFirst{0.2f, 0.4f, 0.6f, 1};
  const Color kSecond{0.7f, 0.1f, 0.5f, 1};
  GameObject* second = nullptr;  // the newest, at the left end

  RemovePencilTest() {
    // Order matters: the colour added last lands at child 0, so kSecond is the newest and kFirst
    // sits at slot 1.
    bar->AddColorToHystory(kFirst, false, false);
    bar->AddColorToHystory(kSecond, false, false);
    Frame();
    second = container->transform()->GetChild(0)->gameObject();
    // Makes a default colour current, so a custom pencil selected by mistake shows up as a changed
    // current colour.
    DrawerMain::Instance()->ChangeCurColor(kDefaultColors[0]);
  }
  // Looked up on each call, and the tests check the result for null before using it.
  RemovePencil* Remover() const { return second->GetComponent<RemovePencil>(); }
  // Down on the newest pencil and pulled 30 px up, past 1.5 % of the screen height.
  void PullUp() {
    Vec2 start = SlotCentre(0);
    Down(start);
    // The pull is made in two moves of 15 px, so the finger ends 30 px above the slot's centre,
    // where later moves pick up.
    Move(start + Vec2{0, 15});
    Move(start + Vec2{0, 30});
  }
};

TEST_F(RemovePencilTest, PullingAPencilUpOpensTheBinAndLiftsItOut) {
  PullUp();
  RemovePencil* remover = Remover();
  ASSERT_NE(remover, nullptr);
  EXPECT_TRUE(remover->isBinOpened);
  EXPECT_TRUE(bin->activeSelf());
  EXPECT_FALSE(strip->enabled()) << "the strip holds still while a pencil is lifted";
  eng::Image* lifted = remover->placeholderPencilBackground.get();
  eng::Image* background = remover->pencilBackground.get();
  ASSERT_TRUE(lifted && background);
  Transform* placeholder = lifted->transform();
  EXPECT_EQ(placeholder->parent(), liftLayer->transform());
  EXPECT_FLOAT_EQ(lifted->alphaMultiplier(), 1);
  EXPECT_FLOAT_EQ(background->alphaMultiplier(), 0);
  float y = placeholder->position().y;
  // PullUp left the finger at 30 px and this move puts it at 80, hence the rise of 50 checked
  // below. The 20 px sideways are not checked.
  Move(SlotCentre(0) + Vec2{20, 80});
  EXPECT_FLOAT_EQ(placeholder->position().y, y + 50) << "the lifted pencil follows the finger";
  Up();
}

TEST_F(RemovePencilTest, LettingGoOverTheBinDeletesThePencil) {
  PullUp();
  Wait(0.6);  // the bin has slid up
  Vec2 from = SlotCentre(0) + Vec2{0, 30};
  // Ten steps from where PullUp ended; the last has factor 1, so the finger is released exactly at
  // the bin's centre.
  for (int i = 1; i <= 10; ++i) Move(Vec2::Lerp(from, BinCentre(), i / 10.0f));
  Up();
  // Read straight after Up: the pencil is already gone, while the bin gets another 0.6 s to close.
  std::vector<Color> colors = CustomColors();
  ASSERT_EQ(colors.size(), 1u);
  EXPECT_TRUE(Same(colors[0], kFirst));
  EXPECT_TRUE(Same(Current(), kDefaultColors[0])) << "deleting selects nothing";
  EXPECT_TRUE(strip->enabled());
  EXPECT_EQ(liftLayer->transform()->childCount(), 0) << "nothing is left lifted";
  Wait(0.6);
  EXPECT_FALSE(bin->activeSelf()) << "the bin closes";
}

TEST_F(RemovePencilTest, LettingGoElsewhereAfterTheBinOpenedPutsThePencilBackUnselected) {
  PullUp();
  Move({300, 300});
  Up();
  EXPECT_EQ(CustomColors().size(), 2u);
  RemovePencil* remover = Remover();
  ASSERT_NE(remover, nullptr);
  eng::Image* placeholder = remover->placeholderPencilBackground.get();
  eng::Image* background = remover->pencilBackground.get();
  ASSERT_TRUE(placeholder && background);
  // Both halves of the lift are undone: the placeholder is the pencil's child again, and the two
  // alphas have swapped back to 1 and 0.
  EXPECT_EQ(placeholder->transform()->parent(), second->transform());
  EXPECT_FLOAT_EQ(background->alphaMultiplier(), 1);
  EXPECT_FLOAT_EQ(placeholder->alphaMultiplier(), 0);
  EXPECT_TRUE(Same(Current(), kDefaultColors[0]));
  Wait(0.6);
  EXPECT_FALSE(bin->activeSelf());
  EXPECT_FALSE(remover->isBinOpened);
}

TEST_F(RemovePencilTest, HoldingStillOpensTheBinToo) {
  Down(SlotCentre(0));
  // No movement at all here, so time alone has to open the bin.
  Wait(0.6);
  RemovePencil* remover = Remover();
  ASSERT_NE(remover, nullptr);
  EXPECT_TRUE(remover->isBinOpened);
  Up();
}

TEST_F(RemovePencilTest, ASidewaysSwipeScrollsTheStripAndNeitherSelectsNorDeletes) {
  float before = container->transform()->anchoredPosition().x;
  // Starts on the older custom pencil, one that a misread swipe could select or delete.
  Drag(SlotCentre(1), SlotCentre(1) - Vec2{60, 0}, 6);
  Wait(0.6);
  EXPECT_LT(container->transform()->anchoredPosition().x, before - 30);
  EXPECT_EQ(CustomColors().size(), 2u);
  EXPECT_TRUE(Same(Current(), kDefaultColors[0]));
  EXPECT_FALSE(bin->activeSelf());
}

TEST_F(RemovePencilTest, ATapSelectsTheCustomPencilAndMovesItToTheFront) {
  // Taken before the tap, because the tap moves this pencil from child 1 to child 0.
  GameObject* first = container->transform()->GetChild(1)->gameObject();
  Tap(SlotCentre(1));
  EXPECT_TRUE(Same(Current(), kFirst));
  EXPECT_EQ(container->transform()->GetChild(0)->gameObject(), first);
  Wait(0.5);
  EXPECT_EQ(bar->RaisedPencil(), first);
  EXPECT_FALSE(bin->activeSelf());
}

}  // namespace
}  // namespace colour_test
