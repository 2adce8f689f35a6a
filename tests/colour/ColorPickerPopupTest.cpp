// The picker in the app: opening loads the current colour into both swatches and the picker;
// confirming makes the new colour current and adds it at the strip's left end; closing otherwise
// changes nothing; closing the picker never closes another popup or runs its follow-up.
#include <gtest/gtest.h>

#include "chrome/PopupManager.h"
#include "colour/ColorPicker.h"
#include "colour/ColorPickerManager.h"
#include "tests/colour/ColourBarFixture.h"

namespace colour_test {
namespace {

// Runs the picker through its manager on top of the colour bar scene and compares the open popup,
// the swatches, the bar's current colour and its custom pencils. The constructor builds the panel,
// wires picker and swatches to the manager and registers the panel with the popup manager. A test
// opens the popup, types a colour code to change the picker, then ends with SelectNewColor or
// CloseColorPicker, and a frame runs before it reads that the popup has closed.
class ColorPickerPopupTest : public ColourBarFixture {
 public:
  ColorPickerManager* manager = nullptr;
  ColorPicker* picker = nullptr;
  eng::Image* oldSwatch = nullptr;
  eng::Image* newSwatch = nullptr;
  GameObject* clearPanel = nullptr;

  ColorPickerPopupTest() {
    // Static state would otherwise carry over from the previous test in the same process, so it is
    // cleared before this test's manager exists.
    ColorPickerManager::ResetForTests();
    GameObject* root = GameObject::CreateIn(scene, "PickerCanvas");
    root->SetLayer(5);
    root->AddComponent<eng::Canvas>();
    GameObject* parent = MakeRect("PickerParent", root->transform(), {0, 0, W, H});
    GameObject* panel = MakeRect("PickerPanel", parent->transform(), {0, 0, W, H});
    picker = panel->AddComponent<ColorPicker>();
    oldSwatch = AddImage("Old", panel->transform(), {0, 300, 40, 40}, Color::White());
    newSwatch = AddImage("New", panel->transform(), {40, 300, 40, 40}, Color::White());
    eng::Ref<eng::Image> follow = newSwatch;
    // This listener is what carries the picker's colour to the new swatch. The handle is tested on
    // each call, so a colour change does nothing once it is empty.
    picker->OnChange.Add([follow](Color c) {
      if (follow) follow->SetColor(c);
    });
    // The manager sits on the parent and not on the registered panel, so hiding the panel does not
    // switch the manager off.
    manager = parent->AddComponent<ColorPickerManager>();
    manager->popupColorPickerParent = parent;
    manager->colorPicker = picker;
    manager->oldColor = oldSwatch;
    manager->newColor = newSwatch->gameObject();
    PopupManager::Instance()->RegisterPopupScreen(PopupType::ColorPicker, panel);
    // A second registered popup, so a test can have something other than the picker open.
    clearPanel = MakeRect("ClearPanel", root->transform(), {0, 0, 10, 10});
    PopupManager::Instance()->RegisterPopupScreen(PopupType::ClearDrawing, clearPanel);
    Frame();
  }
  PopupType Open() const { return PopupManager::Instance()->CurrentlyOpenPopup(); }
};

TEST_F(ColorPickerPopupTest, OpensWithTheCurrentColourInBothSwatches) {
  // Differs from the white both swatches were built with and from the bar's start pencil, so a
  // swatch that was not loaded shows up.
  DrawerMain::Instance()->ChangeCurColor(Color{0.2f, 0.4f, 0.6f, 1});
  manager->Btn_OpenColorPicker(true);
  EXPECT_EQ(Open(), PopupType::ColorPicker);
  EXPECT_TRUE(Same(oldSwatch->color(), {0.2f, 0.4f, 0.6f, 1}));
  EXPECT_TRUE(Same(newSwatch->color(), {0.2f, 0.4f, 0.6f, 1}));
  EXPECT_NEAR(picker->color().b, 0.6f, 1e-5f);
}

TEST_F(ColorPickerPopupTest, ConfirmMakesTheNewColourCurrentAndACustomPencil) {
  manager->OpenColorPicker(true);
  picker->SetColorByColorCode("#FF8000");
  // Hex 80 is 128, so green is 128/255, about 0.502 and not 0.5.
  EXPECT_TRUE(Same(newSwatch->color(), {1, 128 / 255.0f, 0, 1}));
  manager->SelectNewColor();
  Frame();
  EXPECT_EQ(Open(), PopupType::none);
  EXPECT_TRUE(Same(Current(), {1, 128 / 255.0f, 0, 1}));
  ASSERT_EQ(CustomColors().size(), 1u);
  EXPECT_TRUE(Same(CustomColors()[0], {1, 128 / 255.0f, 0, 1}));
  // Slot 0 belonged to the first default pencil; the name tells that the custom one now stands
  // before it.
  EXPECT_EQ(container->transform()->GetChild(0)->gameObject()->name(), ComplexColorbar::CUSTOM_PENCIL_NAME);
  EXPECT_TRUE(Same(oldSwatch->color(), {1, 128 / 255.0f, 0, 1}));
}

TEST_F(ColorPickerPopupTest, ClosingWithoutConfirmChangesNothing) {
  // Read before opening, so a change made by the opening itself would be caught as well as one
  // made by closing.
  Color before = Current();
  manager->OpenColorPicker(true);
  // Moves the picker and the new swatch while the popup is open; the bar's current colour must not
  // follow without a confirm.
  picker->SetColorByColorCode("#123456");
  manager->CloseColorPicker();
  Frame();
  EXPECT_EQ(Open(), PopupType::none);
  EXPECT_TRUE(Same(Current(), before));
  EXPECT_TRUE(CustomColors().empty());
}

TEST_F(ColorPickerPopupTest, ClosingThePickerLeavesAnotherPopupAndItsFollowUp) {
  int followUps = 0;
  // The picker was never opened here, so its close has to notice that the open popup is of another
  // type.
  PopupManager::Instance()->OpenPopup(PopupType::ClearDrawing, [&] { ++followUps; });
  manager->CloseColorPicker();
  EXPECT_EQ(Open(), PopupType::ClearDrawing);
  EXPECT_EQ(followUps, 0);
  EXPECT_TRUE(clearPanel->activeSelf());
}

}  // namespace
}  // namespace colour_test
