#include "scenes/ShareButton.h"

#include "canvas/DrawerMain.h"
#include "chrome/PopupManager.h"
#include "platform/ui/Button.h"
#include "scenes/CanvasUi.h"
#include "scenes/Style.h"

eng::Button* ShareButton::Add(eng::Transform* topBar, eng::Vec2 offset) {
  eng::Button* button = canvas_ui::IconButton(NAME, topBar, {1, 0.5f}, offset, style::ICON_SHARE);
  button->onClick.Add([] {
    // The stamp or text being edited is let go first, so the picture shows it as placed.
    if (DrawerMain* drawer = DrawerMain::Instance()) drawer->EndStampAndTextEditing();
    PopupManager::Instance()->OpenPopup(PopupType::ShareDrawing);
  });
  return button;
}
