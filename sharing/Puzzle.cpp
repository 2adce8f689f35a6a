/*
 * Sends a drawing to the puzzle app, or remembers the request while the user fetches that app. The
 * canvas and gallery entry points each either send at once or open the download popup and set
 * their own flag. GoToPuzzleAppDownloadPage adds the store flag, and OnApplicationFocus reads the
 * flags together to decide what to send.
 */
#include "sharing/Puzzle.h"

#include "canvas/DrawerMain.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/Analytics.h"
#include "chrome/PopupManager.h"
#include "session/WindowManager.h"
#include "sharing/Sharing.h"
#include "sharing/SocialManager.h"

bool Puzzle::PuzzleAppInstalled() { return Sharing::IsPackageInstalled(sharingMethods::Puzzle); }

void Puzzle::puzzleFromCanvas() {
  if (DrawerMain* drawer = DrawerMain::Instance()) drawer->EndStampAndTextEditing();
  Analytics::LogEvent("puzzle_canvas", {"installed", PuzzleAppInstalled()});
  if (PuzzleAppInstalled()) {
    if (SocialManager* social = SocialManager::Instance()) social->ShareOnNextFrame(share_mode::Puzzle);
    return;
  }
  if (PopupManager* popups = PopupManager::Instance()) popups->OpenPopup(PopupType::PuzzleAskDownload);
  busyWithPuzzleFromCanvas = true;
}

void Puzzle::puzzleFromGallery() {
  InitColoringpageIndex* index = InitColoringpageIndex::Instance();
  if (index && index->CurrentActiveThumbnail) puzzleFromGallery(index->CurrentActiveThumbnail);
}

void Puzzle::puzzleFromGallery(std::shared_ptr<ColoringPageModel> thumb) {
  if (!thumb) return;
  Analytics::LogEvent("puzzle_gallery", {"installed", PuzzleAppInstalled()});
  if (PuzzleAppInstalled()) {
    SocialManager::SendSavedPicture(MESSAGE, *thumb, sharingMethods::Puzzle);
    return;
  }
  if (PopupManager* popups = PopupManager::Instance()) popups->OpenPopup(PopupType::PuzzleAskDownload);
  busyWithSharingFromGallery = true;
  // Shared ownership keeps this drawing alive through the detour, even if the gallery's current
  // thumbnail changes meanwhile.
  galleryDrawing = std::move(thumb);
}

void Puzzle::GoToPuzzleAppDownloadPage() {
  directedToPlayStore = true;
  // Packagenames does not initialize by itself, so without this call the lookup could run on an
  // empty map.
  Sharing::Initialize();
  auto package = Sharing::Packagenames().find(sharingMethods::Puzzle);
  WindowManager* windows = WindowManager::Instance();
  if (package != Sharing::Packagenames().end() && windows) windows->OpenAppStore(package->second);
}

// Acts only on gaining focus, because losing it on the way to the store must leave the flags
// standing. The early return keeps ordinary focus changes from querying the installed apps.
void Puzzle::OnApplicationFocus(bool focused) {
  if (!focused) return;
  if (!busyWithPuzzleFromCanvas && !busyWithSharingFromGallery && !directedToPlayStore) return;
  bool installed = PuzzleAppInstalled();
  if (busyWithPuzzleFromCanvas && directedToPlayStore && installed) {
    Analytics::LogEvent("puzzle_installed", {"from", "canvas"});
    if (SocialManager* social = SocialManager::Instance()) social->ShareOnNextFrame(share_mode::Puzzle);
  } else if (busyWithSharingFromGallery && directedToPlayStore && installed) {
    Analytics::LogEvent("puzzle_installed", {"from", "gallery"});
    if (galleryDrawing) SocialManager::SendSavedPicture(MESSAGE, *galleryDrawing, sharingMethods::Puzzle);
  } else if (directedToPlayStore) {
    Analytics::LogEvent("puzzle_not_installed");
  }
  // Cleared after the check, so a later focus change does not send the same drawing again.
  ClearFlags();
}

void Puzzle::ClearFlags() {
  busyWithPuzzleFromCanvas = false;
  busyWithSharingFromGallery = false;
  directedToPlayStore = false;
  galleryDrawing.reset();
}
