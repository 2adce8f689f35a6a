/*
 * Opens and closes the colour picker popup and carries colours into and out of it. Opening copies
 * the drawer's current colour into both swatches and the picker, then refreshes the picker's
 * parts; confirming hands the "new" swatch to the colour bar and closes the popup. A scene
 * reference that is empty just skips its own step.
 */
#include "colour/ColorPickerManager.h"

#include "canvas/DrawerMain.h"
#include "canvas/InputKeyManager.h"
#include "chrome/PopupManager.h"
#include "colour/ColorPicker.h"
#include "colour/ComplexColorbar.h"
#include "colour/PencilImages.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"

void ColorPickerManager::Start() {
  if (eng::GameObject* parent = popupColorPickerParent.get()) parent->SetActive(true);
}

void ColorPickerManager::Btn_OpenColorPicker(bool status) {
  InputKeyManager::Instance()->UserPressedButton(InputKeyManager::Buttons::ComplexColorPaletteSetVisible);
  OpenColorPicker(status);
}

void ColorPickerManager::OpenColorPicker(bool status) {
  PopupManager::Instance()->ShowColorPicker(status);
  eng::Color current = DrawerMain::Instance()->CurColor();
  if (eng::Image* image = oldColor.get()) image->SetColor(current);
  if (eng::Image* image = PencilImages::ImageOf(newColor.get())) image->SetColor(current);
  if (ColorPicker* picker = colorPicker.get()) {
    picker->SetColor(current);
    picker->UpdateUI();
  }
}

void ColorPickerManager::CloseColorPicker() { PopupManager::Instance()->ShowColorPicker(false); }

void ColorPickerManager::SelectNewColor() {
  if (eng::GameObject* swatch = newColor.get()) ComplexColorbar::Instance()->SelectNewColorFromTintSelector(swatch);
  // Read after the colour bar has taken the new swatch, so the old swatch follows the drawer's
  // colour as the choice left it.
  if (eng::Image* image = oldColor.get()) image->SetColor(DrawerMain::Instance()->CurColor());
  CloseColorPicker();
}

bool ColorPickerManager::IsOpen() const {
  return PopupManager::Instance()->CurrentlyOpenPopup() == PopupType::ColorPicker;
}
