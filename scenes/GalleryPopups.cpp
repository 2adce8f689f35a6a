#include "scenes/GalleryPopups.h"

#include <functional>

#include "catalogue/InitColoringpageIndex.h"
#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/CanvasUi.h"

using namespace canvas_ui;

namespace {

struct DeletePopup {
  PopupType type;
  const char* panelName;
  const char* titleTerm;
  const char* messageTerm;
  const char* keepName;
  const char* confirmName;
  void (InitColoringpageIndex::*remove)(const InitColoringpageIndex::Page&);
};

constexpr DeletePopup kPopups[] = {
    {PopupType::DeleteDrawingFromGallery, "DeleteDrawingPopup", "Popup.DeleteDrawing.Title",
     "Popup.DeleteDrawing.Message", "KeepDrawing", "ConfirmDeleteDrawing",
     &InitColoringpageIndex::DeleteSavedDrawingFromGallery},
    {PopupType::DeleteCreatedMandala, "DeleteDesignPopup", "Popup.DeleteDesign.Title", "Popup.DeleteDesign.Message",
     "KeepDesign", "ConfirmDeleteDesign", &InitColoringpageIndex::RemoveCreatedMandalaFromGallery},
};

// The page is taken before the popup closes, since closing may run actions that change it.
void Confirm(const DeletePopup& entry) {
  InitColoringpageIndex* index = InitColoringpageIndex::Instance();
  InitColoringpageIndex::Page page = index ? index->CurrentActiveThumbnail : nullptr;
  PopupManager::Instance()->ClosePopup(entry.type);
  if (index && page) (index->*entry.remove)(page);
}

// The label of one of the card's rows ("Title", "Message").
eng::Text* CardLabel(eng::GameObject* panel, const char* row) {
  eng::Transform* card = panel->transform()->Find("Card");
  eng::Transform* place = card ? card->Find(row) : nullptr;
  return place ? place->gameObject()->GetComponentInChildren<eng::Text>(true) : nullptr;
}

eng::GameObject* BuildPanel(eng::Transform* screenRoot, const DeletePopup& entry) {
  ConfirmationPopup popup =
      Confirmation(entry.panelName, screenRoot, {"", "", entry.keepName, "", entry.confirmName, ""});
  LanguageManager::BindText(CardLabel(popup.panel, "Title"), entry.titleTerm);
  LanguageManager::BindText(CardLabel(popup.panel, "Message"), entry.messageTerm);
  LanguageManager::BindText(popup.cancel->gameObject()->GetComponentInChildren<eng::Text>(true), "Popup.Delete.Cancel");
  LanguageManager::BindText(popup.confirm->gameObject()->GetComponentInChildren<eng::Text>(true),
                            "Popup.Delete.Confirm");
  PopupType type = entry.type;
  popup.cancel->onClick.Add([type] { PopupManager::Instance()->ClosePopup(type); });
  popup.confirm->onClick.Add([&entry] { Confirm(entry); });
  return popup.panel;
}

}  // namespace

void GalleryPopups::Build(eng::Transform* screenRoot, PopupManager& popups) {
  for (const DeletePopup& entry : kPopups) popups.RegisterPopupScreen(entry.type, BuildPanel(screenRoot, entry));
}
