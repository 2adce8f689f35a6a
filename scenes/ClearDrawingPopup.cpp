#include "scenes/ClearDrawingPopup.h"

#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/CanvasUi.h"
#include "scenes/SceneValues.h"

using namespace canvas_ui;

namespace {

// The label of one of the card's rows ("Title", "Message").
eng::Text* CardLabel(eng::GameObject* panel, const char* row) {
  eng::Transform* card = panel->transform()->Find("Card");
  eng::Transform* place = card ? card->Find(row) : nullptr;
  return place ? place->gameObject()->GetComponentInChildren<eng::Text>(true) : nullptr;
}

}  // namespace

eng::GameObject* ClearDrawingPopup::Build(eng::Transform* canvasRoot) {
  ConfirmationPopup popup = Confirmation("ClearDrawingPopup", canvasRoot, {"", "", "Keep", "", "ConfirmClear", ""});
  LanguageManager::BindText(CardLabel(popup.panel, "Title"), SceneValues::CLEAR_POPUP_TITLE_TERM);
  LanguageManager::BindText(CardLabel(popup.panel, "Message"), SceneValues::CLEAR_POPUP_MESSAGE_TERM);
  LanguageManager::BindText(popup.cancel->gameObject()->GetComponentInChildren<eng::Text>(true),
                            SceneValues::CLEAR_POPUP_CANCEL_TERM);
  LanguageManager::BindText(popup.confirm->gameObject()->GetComponentInChildren<eng::Text>(true),
                            SceneValues::CLEAR_POPUP_CONFIRM_TERM);
  popup.cancel->onClick.Add([] { PopupManager::Instance()->ClosePopup(PopupType::ClearDrawing); });
  popup.confirm->onClick.Add([] { PopupManager::Instance()->BtnUserPressedConfirm(); });
  return popup.panel;
}
