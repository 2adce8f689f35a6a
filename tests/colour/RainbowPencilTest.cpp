// The rainbow pencil: it turns on the line tool's rainbow and stands raised while the rainbow lasts,
// shows only with the line tool, and gives way to any colour chosen on the bar.
#include <gtest/gtest.h>

#include <functional>

#include "tests/colour/ColourBarFixture.h"

namespace colour_test {
namespace {

// Taps go through the fixture to pencils on the strip, and the outcome is read from three places
// that must agree: the line tool's rainbow flag, each pencil's PushDown state and the drawer's
// current mode. The rainbow belongs to the line tool, so switching tools hides or shows its pencil
// without clearing the flag, while choosing a colour clears it. Raising and lowering take time,
// which is why TapPencil waits half a second before a case looks at the pencils.
class RainbowPencilTest : public ColourBarFixture {
 public:
  RainbowPencilTest() : ColourBarFixture(Tools::Strokes) {}

  static bool Up(const GameObject* pencil) {
    // A pencil without a PushDown counts as not raised, so an expectation that Up is false holds
    // for such a pencil too.
    const PushDown* push = pencil->GetComponent<PushDown>();
    return push && push->pencilIsUp;
  }
  DrawerMain* Drawer() const { return DrawerMain::Instance(); }
  // The pencil must lie in the strip's visible part, which shows the first five.
  void TapPencil(const GameObject* pencil) {
    // The slot is searched on each tap because custom pencils push the others to the right. The
    // pencil must be a child of the container, as the walk stops at a match and nowhere else.
    int slot = 0;
    while (container->transform()->GetChild(slot)->gameObject() != pencil) ++slot;
    Tap(SlotCentre(slot));
    Wait(0.5);
  }
  void TapRainbow() { TapPencil(rainbow); }
  void TapDefault(int index) { TapPencil(defaults[index]); }
};

TEST_F(RainbowPencilTest, TappingItTurnsOnTheRainbowAndRaisesItInPlaceOfTheColourPencil) {
  TapDefault(2);
  ASSERT_TRUE(Up(defaults[2]));
  TapRainbow();
  EXPECT_TRUE(lineTool->UseRainbow());
  EXPECT_TRUE(Up(rainbow));
  EXPECT_FALSE(Up(defaults[2]));
  EXPECT_TRUE(Same(Current(), kDefaultColors[2])) << "the rainbow changes no colour";

  // The fill tool has no rainbow: the bar hides the pencil and raises the colour pencil again.
  Drawer()->ChangeDrawingModeToFill(true);
  Wait(0.5);
  EXPECT_FALSE(rainbow->activeSelf());
  EXPECT_TRUE(Up(defaults[2]));
  Drawer()->ChangeDrawingModeToLine(true);
  Wait(0.5);
  EXPECT_TRUE(rainbow->activeSelf());
  EXPECT_TRUE(lineTool->UseRainbow()) << "the line tool keeps its rainbow across the switch";
  EXPECT_TRUE(Up(rainbow));
  EXPECT_FALSE(Up(defaults[2]));
}

TEST_F(RainbowPencilTest, WhileErasingItSwitchesToTheLineToolAndStaysRaised) {
  TapDefault(4);
  Drawer()->ChangeDrawingModeToEraser(true);
  // TapRainbow waits 0.5 s after the tap, long enough for a raise scheduled by the tool switch to
  // have run before the checks.
  TapRainbow();
  EXPECT_EQ(Drawer()->ActiveDrawingMode(), DrawingModes::line);
  EXPECT_TRUE(lineTool->UseRainbow());
  EXPECT_TRUE(Up(rainbow)) << "the colour pencil's raise, which the switch to the line tool scheduled, runs first";
  EXPECT_FALSE(Up(defaults[4]));
}

TEST_F(RainbowPencilTest, AfterEachStrokeTheStripScrollsBackToTheRaisedRainbowPencil) {
  TapRainbow();
  // Moves the rainbow pencil's end of the strip out of view, so that position 0 below proves the
  // stroke's end scrolled back.
  strip->SetHorizontalNormalizedPosition(1);
  DrawerMain::OnTouchEndOnDrawing.Raise();
  Wait(0.5);
  EXPECT_FLOAT_EQ(strip->horizontalNormalizedPosition(), 0);
  EXPECT_TRUE(Up(rainbow));
}

TEST_F(RainbowPencilTest, AnyColourChosenOnTheBarEndsTheRainbow) {
  struct Case {
    const char* choice;
    // Takes the fixture as an argument, so the pencils are looked up when the case runs and not
    // when the table is built.
    std::function<void(RainbowPencilTest&)> choose;
    Color colour;
  };
  const Color tinted = {0.5f, 0.25f, 0.75f, 1};
  const Case cases[] = {
      {"a colour pencil", [](RainbowPencilTest& t) { t.TapDefault(1); }, kDefaultColors[1]},
      {"a custom pencil", [](RainbowPencilTest& t) { t.TapPencil(t.bar->CustomPencils()[0]); }, tinted},
      {"a colour pencil while erasing",
       [](RainbowPencilTest& t) {
         t.Drawer()->ChangeDrawingModeToEraser(true);
         t.TapDefault(2);
       },
       kDefaultColors[2]},
  };
  // Puts one custom pencil on the strip before the loop; the second case finds it as
  // CustomPencils()[0].
  bar->AddColorToHystory(tinted, false, false);
  Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    // Each round turns the rainbow on again, since the choice in the round before ended it.
    TapRainbow();
    ASSERT_TRUE(lineTool->UseRainbow());
    c.choose(*this);
    Wait(0.5);
    EXPECT_EQ(Drawer()->ActiveDrawingMode(), DrawingModes::line);
    EXPECT_FALSE(lineTool->UseRainbow());
    EXPECT_TRUE(Same(lineTool->CurColor(), c.colour));
    EXPECT_FALSE(Up(rainbow));
    // Checked with ASSERT because ColorOf on the next line needs a pencil to read.
    ASSERT_TRUE(bar->RaisedPencil());
    EXPECT_TRUE(Same(ColorOf(bar->RaisedPencil()), c.colour));
  }
}

TEST_F(RainbowPencilTest, ItsPlaceOnTheStripComesAndGoesWithTheLineTool) {
  // The width without the rainbow pencil; while it shows, the container is one kPencil wider.
  const float colours = kPencil * kDefaultColors.size();
  Drawer()->ChangeDrawingModeToFill(true);
  EXPECT_FALSE(rainbow->activeSelf());
  EXPECT_FLOAT_EQ(ContainerWidth(), colours);
  // Switching to fill a second time must not take another kPencil off the width.
  Drawer()->ChangeDrawingModeToFill(true);
  EXPECT_FLOAT_EQ(ContainerWidth(), colours) << "hidden once";

  // The added pencil widens the strip, and the reset has to take that width away again without
  // counting the hidden rainbow pencil in.
  bar->AddColorToHystory({0.1f, 0.2f, 0.3f, 1}, true, false);
  bar->ResetColorBar();
  EXPECT_FLOAT_EQ(ContainerWidth(), colours) << "a reset while filling leaves no gap for it";
  Drawer()->ChangeDrawingModeToLine(true);
  EXPECT_TRUE(rainbow->activeSelf());
  EXPECT_FLOAT_EQ(ContainerWidth(), colours + kPencil);
  // With the line tool active, the same reset must leave room for the rainbow pencil.
  bar->ResetColorBar();
  EXPECT_FLOAT_EQ(ContainerWidth(), colours + kPencil);
}

// Its body is a white image under the rainbow picture; that is not the colour white.
TEST_F(RainbowPencilTest, AWhiteTintBecomesACustomPencilRatherThanRaisingTheRainbow) {
  bar->AddColorToHystory(Color::White(), true, false);
  Wait(0.5);
  ASSERT_EQ(CustomColors().size(), 1u);
  EXPECT_TRUE(Same(CustomColors()[0], Color::White()));
  EXPECT_FALSE(Up(rainbow));
}

}  // namespace
}  // namespace colour_test
