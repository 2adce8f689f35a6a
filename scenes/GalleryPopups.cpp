#include "scenes/GalleryPopups.h"

#include <functional>

#include "catalogue/InitColoringpageIndex.h"
#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "platform/ui/Button.h"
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

eng::GameObject* BuildPanel(eng::Transform* screenRoot, const DeletePopup& entry) {
  ConfirmationPopup popup = Confirmation(
      entry.panelName, screenRoot,
      {LanguageManager::GetTranslatedText(entry.titleTerm), LanguageManager::GetTranslatedText(entry.messageTerm),
       entry.keepName, LanguageManager::GetTranslatedText("Popup.Delete.Cancel"), entry.confirmName,
       LanguageManager::GetTranslatedText("Popup.Delete.Confirm")});
  PopupType type = entry.type;
  popup.cancel->onClick.Add([type] { PopupManager::Instance()->ClosePopup(type); });
  popup.confirm->onClick.Add([&entry] { Confirm(entry); });
  return popup.panel;
}

}  // namespace

void GalleryPopups::Build(eng::Transform* screenRoot, PopupManager& popups) {
  for (const DeletePopup& entry : kPopups) popups.RegisterPopupScreen(entry.type, BuildPanel(screenRoot, entry));
}
