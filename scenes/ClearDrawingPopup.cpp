/*
 * Describes the confirmation shown before the drawing is cleared and has the popup card builder
 * make it; both buttons look up the popup manager when pressed.
 */
#include "scenes/ClearDrawingPopup.h"

#include "chrome/PopupManager.h"
#include "scenes/PopupCard.h"
#include "scenes/SceneValues.h"

eng::GameObject* ClearDrawingPopup::Build(eng::Transform* canvasRoot) {
  popup_card::CardContents contents;
  contents.type = PopupType::ClearDrawing;
  contents.panelName = "ClearDrawingPopup";
  contents.titleTerm = SceneValues::CLEAR_POPUP_TITLE_TERM;
  contents.messageTerm = SceneValues::CLEAR_POPUP_MESSAGE_TERM;
  // Keep closes this popup type by name, while ConfirmClear passes the press on to the manager.
  contents.buttons = {
      {"Keep", SceneValues::CLEAR_POPUP_CANCEL_TERM,
       [] { PopupManager::Instance()->ClosePopup(PopupType::ClearDrawing); }},
      {"ConfirmClear", SceneValues::CLEAR_POPUP_CONFIRM_TERM, [] { PopupManager::Instance()->BtnUserPressedConfirm(); }},
  };
  return popup_card::BuildPanel(canvasRoot, contents).panel;
}
