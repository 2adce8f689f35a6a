// The dropper: while it waits the popup steps aside and its overlay takes the next tap before
// anything else; the colour is the drawing's pixel under the tap, opaque. A second press cancels
// the wait, and so does the popup going away, after which taps reach the screen again.
#include <gtest/gtest.h>

#include "colour/Dropper.h"
#include "platform/Compositor.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/colour/ColorPickerFixture.h"

namespace picker_test {
namespace {

// Stacks a green page under a popup panel with a white card, then checks which of them, or the
// dropper's overlay, gets each tap. The dropper lives on the panel, fades it through the
// CanvasGroup and asks the fixture's factory for an overlay whenever a wait starts. The picker
// begins white, so a colour taken from the page is easy to tell from no pick. Tests begin a wait
// with a tap or a direct call, let frames run so the screen is composed and finished overlays are
// gone, then read the picker, overlay count, group and button tint.
class ColorPickerDropperTest : public ColorPickerFixture {
 public:
  // Each channel is a whole byte over 255, so the 8-bit screen pixel (10, 200, 30) converts back
  // to this colour within Same's tolerance.
  static constexpr Color kDrawing{10 / 255.0f, 200 / 255.0f, 30 / 255.0f, 1};

  eng::Canvas* drawingCanvas = nullptr;
  eng::Image* drawing = nullptr;
  eng::Button* drawingButton = nullptr;
  int drawingClicks = 0;
  GameObject* panel = nullptr;
  eng::CanvasGroup* group = nullptr;
  eng::Image* buttonGraphic = nullptr;
  Dropper* dropper = nullptr;
  // Counts factory calls, not live overlays: a second press that built another overlay and dropped
  // both would pass on Overlays() alone.
  int overlaysMade = 0;

  ColorPickerDropperTest() {
    GameObject* below = GameObject::CreateIn(scene, "Drawing");
    below->SetLayer(5);
    drawingCanvas = below->AddComponent<eng::Canvas>();
    // Puts the page below the picker's canvas, which sets no order, so at full alpha the card
    // covers it and an ordinary tap at (60, 60) never counts as a page click.
    drawingCanvas->SetSortingOrder(-1);
    drawing = MakeRect("Page", below->transform(), {0, 0, W, H})->AddComponent<eng::Image>();
    drawing->SetColor(kDrawing);
    drawingButton = drawing->gameObject()->AddComponent<eng::Button>();
    drawingButton->onClick.Add([this] { ++drawingClicks; });

    panel = MakeRect("Panel", under(), {0, 0, W, H});
    group = panel->AddComponent<eng::CanvasGroup>();
    MakeRect("Card", panel->transform(), {0, 0, W, H})->AddComponent<eng::Image>()->SetColor(Color::White());
    // Covers 180 to 200 on both axes, so a tap at (190, 190) hits its middle and one at (60, 60)
    // misses it.
    GameObject* buttonObject = MakeRect("DropperButton", panel->transform(), {180, 180, 20, 20});
    buttonGraphic = buttonObject->AddComponent<eng::Image>();
    buttonGraphic->SetColor({0.3f, 0.3f, 0.3f, 1});
    dropper = panel->AddComponent<Dropper>();
    dropper->DropperButton = buttonObject->AddComponent<eng::Button>();
    dropper->graph = buttonGraphic;
    dropper->ActiveColor = {0, 0.5f, 0.5f, 1};
    dropper->stepAside = group;
    dropper->dropperCanvas = [this] { return MakeOverlay(); };
    picker->Show(Color{1, 1, 1, 1});
    Frame();
  }

  GameObject* MakeOverlay() {
    ++overlaysMade;
    // Made without a parent, so neither the panel's group nor its active state reaches the
    // overlay; it has to be removed on its own account.
    GameObject* overlay = GameObject::Create("Overlay");
    overlay->SetLayer(5);
    overlay->AddComponent<eng::Canvas>()->SetSortingOrder(-5);  // below all: only its priority puts it first
    overlay->AddComponent<DropperGraphicRaycaster>();
    GameObject* catcher = MakeRect("Catcher", overlay->transform(), {0, 0, W, H});
    // A clear image adds nothing to the pixel being picked but still gives the overlay's raycaster
    // a target across the whole screen.
    catcher->AddComponent<eng::Image>()->SetColor(Color::Clear());
    catcher->AddComponent<DropperGetColor>();
    return overlay;
  }

  size_t Overlays() const { return engine.FindComponents<DropperGetColor>().size(); }
  eng::Color32 Pixel(int x, int y) { return engine.compositor().ScreenPixel(x, y); }
};

TEST_F(ColorPickerDropperTest, PicksTheDrawingsColourUnderTheTapOpaque) {
  Tap({190, 190});
  EXPECT_TRUE(dropper->Waiting());
  EXPECT_EQ(Overlays(), 1u);
  EXPECT_EQ(buttonGraphic->color(), dropper->ActiveColor);
  // The tap only changes the group; a frame has to compose the screen before Pixel can see the
  // page where the white card was.
  Frame();
  EXPECT_EQ(Pixel(60, 60), (eng::Color32{10, 200, 30, 255})) << "the card stepped aside";

  Tap({60, 60});
  Frames(2);
  EXPECT_TRUE(Same(picker->color(), kDrawing));
  EXPECT_FALSE(dropper->Waiting());
  EXPECT_EQ(Overlays(), 0u);
  EXPECT_EQ(drawingClicks, 0) << "the tap was the dropper's alone";
  EXPECT_EQ(buttonGraphic->color(), (Color{0.3f, 0.3f, 0.3f, 1}));
  EXPECT_EQ(group->alpha(), 1);
  // Alpha alone is not enough: a card that shows again but lets taps through would click the page
  // behind it.
  EXPECT_TRUE(group->blocksRaycasts());
}

TEST_F(ColorPickerDropperTest, ATranslucentDrawingGivesTheOpaqueColourOnScreen) {
  drawing->SetColor({1, 0, 0, 0.5f});
  dropper->OnDropperButton();
  Frame();
  // The expected colour is read from the screen before the tap, so the test need not know what
  // lies behind the half-clear page.
  eng::Color32 shown = Pixel(60, 60);
  Tap({60, 60});
  Frames(2);
  EXPECT_EQ(picker->color().a, 1);
  // Half of one 8-bit step, so a pick that is a single level off in one channel already fails.
  EXPECT_TRUE(Same(picker->color(), shown.ToColor(), 0.5f / 255)) << "the screen's blend, as seen";
}

TEST_F(ColorPickerDropperTest, ASecondPressCancelsTheWaitingOne) {
  dropper->OnDropperButton();
  // No frame runs between the presses, so the cancel must work even before the first wait has seen
  // a frame.
  dropper->OnDropperButton();
  Frame();
  EXPECT_FALSE(dropper->Waiting());
  EXPECT_EQ(overlaysMade, 1);
  EXPECT_EQ(Overlays(), 0u);
  EXPECT_EQ(group->alpha(), 1);
  Tap({60, 60});
  Frames(2);
  // White is the value set in the constructor; a wait still alive would have put the page's green
  // here.
  EXPECT_TRUE(Same(picker->color(), Color::White())) << "the card takes the tap again";
}

TEST_F(ColorPickerDropperTest, ThePopupGoingAwayRemovesTheOverlay) {
  dropper->OnDropperButton();
  Frame();
  // The dropper sits on the panel, so switching the panel off switches the dropper off in the
  // middle of its wait.
  panel->SetActive(false);
  Frame();
  EXPECT_EQ(Overlays(), 0u);
  EXPECT_EQ(buttonGraphic->color(), (Color{0.3f, 0.3f, 0.3f, 1}));
  Tap({60, 60});
  // With the panel off the card is gone too, so the page's button is the next thing under the tap;
  // a leftover overlay would keep the count at 0.
  EXPECT_EQ(drawingClicks, 1) << "the next tap is not swallowed";
  panel->SetActive(true);
  Frame();
  EXPECT_EQ(group->alpha(), 1) << "the popup comes back whole";
}

}  // namespace
}  // namespace picker_test
