/*
 * Puts up the gallery's delete confirmations and runs the print export. Build goes through a table
 * whose entries pair a popup's type, names and texts with the index method that deletes, so one
 * Confirm serves both popups. The export is a routine on the index: it starts background work,
 * polls it once a frame so that the screen keeps drawing, and tells the outcome through the popup
 * manager.
 */
#include "scenes/GalleryPopups.h"

#include <chrono>
#include <functional>
#include <future>

#include "catalogue/InitColoringpageIndex.h"
#include "chrome/PopupManager.h"
#include "persistence/PrintExport.h"
#include "platform/Routine.h"
#include "scenes/PopupCard.h"

namespace {

struct DeletePopup {
  PopupType type;
  const char* panelName;
  const char* titleTerm;
  const char* messageTerm;
  const char* keepName;
  const char* confirmName;
  // Called on the index with the page taken from CurrentActiveThumbnail; both deletions must keep
  // this signature to fit the table.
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

eng::GameObject* BuildPanel(eng::Transform* screenRoot, const DeletePopup& entry, PopupManager& popups) {
  const PopupType type = entry.type;
  popup_card::CardContents contents;
  contents.type = type;
  contents.panelName = entry.panelName;
  contents.titleTerm = entry.titleTerm;
  contents.messageTerm = entry.messageTerm;
  // The confirm action keeps a reference to its table entry, which is valid for the whole run
  // because kPopups has static storage. An entry from a local table would dangle by the time of
  // the tap.
  contents.buttons = {{entry.keepName, "Popup.Delete.Cancel", [type] { PopupManager::Instance()->ClosePopup(type); }},
                      {entry.confirmName, "Popup.Delete.Confirm", [&entry] { Confirm(entry); }}};
  return popup_card::Build(screenRoot, contents, popups).panel;
}

constexpr int kPrintScale = 2;

// The page is taken by value: the routine's own share keeps the model alive over the frames it
// waits, even if the gallery drops its tile.
eng::Routine Export(std::shared_ptr<ColoringPageModel> page) {
  PopupManager* popups = PopupManager::Instance();
  popups->ShowWait(true);
  std::shared_future<print_export::Result> done = print_export::ExportToPicturesInBackground(*page, kPrintScale);
  // A plain frame wait: GCC 12 destroys a capturing awaitable's temporaries twice.
  while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) co_await eng::NextFrame{};
  // The popups may have gone with the scene while the export ran.
  if (PopupManager* now = PopupManager::Instance()) {
    now->ShowWait(false);
    // The loop has seen the result ready, so get returns without blocking the frame.
    now->ShowNotificationBasedOnTerm(done.get().ok ? "Gallery.Export.Done" : "Gallery.Export.Failed");
  }
}

}  // namespace

void GalleryPopups::ExportForPrint(std::shared_ptr<ColoringPageModel> page) {
  InitColoringpageIndex* index = InitColoringpageIndex::Instance();
  if (!index || !page || !PopupManager::Instance()) return;
  // The routine belongs to the index component, which is why nothing is started without an index.
  index->StartRoutine(Export(std::move(page)));
}

void GalleryPopups::Build(eng::Transform* screenRoot, PopupManager& popups) {
  for (const DeletePopup& entry : kPopups) BuildPanel(screenRoot, entry, popups);
}
