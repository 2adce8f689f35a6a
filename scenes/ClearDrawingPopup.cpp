#include "scenes/ClearDrawingPopup.h"

#include "chrome/PopupManager.h"
#include "scenes/PopupCard.h"
#include "scenes/SceneValues.h"

eng::GameObject* ClearDrawingPopup::Build(eng::Transform* canvasRoot) {
  popup_card::CardSpec spec;
  spec.type = PopupType::ClearDrawing;
  spec.panelName = "ClearDrawingPopup";
  spec.titleTerm = SceneValues::CLEAR_POPUP_TITLE_TERM;
  spec.messageTerm = SceneValues::CLEAR_POPUP_MESSAGE_TERM;
  spec.buttons = {
      {"Keep", SceneValues::CLEAR_POPUP_CANCEL_TERM,
       [] { PopupManager::Instance()->ClosePopup(PopupType::ClearDrawing); }},
      {"ConfirmClear", SceneValues::CLEAR_POPUP_CONFIRM_TERM, [] { PopupManager::Instance()->BtnUserPressedConfirm(); }},
  };
  return popup_card::BuildPanel(canvasRoot, spec).panel;
}
