#include "scenes/ClearDrawingPopup.h"

#include "chrome/PopupManager.h"
#include "platform/ui/Button.h"
#include "scenes/CanvasUi.h"
#include "scenes/SceneValues.h"

using namespace canvas_ui;

eng::GameObject* ClearDrawingPopup::Build(eng::Transform* canvasRoot) {
  ConfirmationPopup popup = Confirmation(
      "ClearDrawingPopup", canvasRoot,
      {SceneValues::CLEAR_POPUP_TITLE, SceneValues::CLEAR_POPUP_MESSAGE, "Keep", SceneValues::CLEAR_POPUP_CANCEL,
       "ConfirmClear", SceneValues::CLEAR_POPUP_CONFIRM});
  popup.cancel->onClick.Add([] { PopupManager::Instance()->ClosePopup(PopupType::ClearDrawing); });
  popup.confirm->onClick.Add([] { PopupManager::Instance()->BtnUserPressedConfirm(); });
  return popup.panel;
}
