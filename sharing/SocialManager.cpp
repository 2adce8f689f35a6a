/*
 * Connects the share buttons to Sharing, which does the sending. A canvas share runs through
 * ShareOnNextFrame, ShareRoutine and ShareDrawing, with sharing_ held over that path so that a
 * second request is dropped; a gallery share goes straight to SendSavedPicture and does not look
 * at the flag. Both turn the mode word into a method with share_mode::MethodOf and end a failed
 * send in Failed. Awake initializes Sharing before Start asks it which targets are installed.
 */
#include "sharing/SocialManager.h"

#include "catalogue/ColoringPageModel.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/Analytics.h"
#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "chrome/SettingsTheme.h"
#include "persistence/QuorvelIO.h"
#include "persistence/SaveLoad.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Texture.h"
#include "sharing/Sharing.h"

void SocialManager::Awake() { Sharing::Initialize(); }

void SocialManager::Start() {
  // The stored 1 keeps the flag true in later runs even when the package is no longer found; the
  // buttons below follow the present check alone.
  if (eng::Settings::GetInt(FB_INSTALLED_KEY) == 1) facebookInstalled = true;
  if (Sharing::IsPackageInstalled(sharingMethods::Facebook)) {
    ShowInstalled(facebookButton, galleryFacebookButton, true);
    facebookInstalled = true;
    eng::Settings::SetInt(FB_INSTALLED_KEY, 1);
  }
  ShowInstalled(twitterButton, galleryTwitterButton, Sharing::IsPackageInstalled(sharingMethods::Twitter));
  ShowInstalled(whatsappButton, galleryWhatsappButton, Sharing::IsPackageInstalled(sharingMethods::Whatsapp));
}

// Only ever switches buttons on, and either pointer may be null when the scene lacks that button.
void SocialManager::ShowInstalled(eng::GameObject* button, eng::GameObject* galleryButton, bool installed) {
  if (!installed) return;
  if (button) button->SetActive(true);
  if (galleryButton) galleryButton->SetActive(true);
}

std::string SocialManager::ShareMessage() {
  return LanguageManager::GetTranslatedText(MESSAGE_TERM, MESSAGE_DEFAULT) + SettingsTheme::AppHttpUrl();
}

void SocialManager::Failed() {
  eng::Log::Warning(std::string("Share: the drawing was not shared (") + FAILED_TERM + ")");
  PopupManager* popups = PopupManager::Instance();
  if (!popups) return;
  popups->ShowWait(false);
  popups->ShowNotificationBasedOnTerm(FAILED_TERM);
}

// The word is checked before anything is closed, so an unknown one leaves the open popups alone.
void SocialManager::ShareOnNextFrame(std::string_view mode) {
  PopupManager* popups = PopupManager::Instance();
  if (!share_mode::MethodOf(mode)) {
    eng::Log::Warning("Share: no share method is called \"" + std::string(mode) + "\"");
    if (popups) popups->ShowWait(false);
    return;
  }
  if (sharing_) {
    eng::Log::Info("Share: a share is already running");
    return;
  }
  // Set before the routine starts, so a second tap during the waiting frame is refused.
  sharing_ = true;
  if (popups) {
    popups->CloseAllPopups();
    popups->ShowWait(true);
  }
  // The routine gets its own string, because the caller's view may be gone by the next frame.
  StartRoutine(ShareRoutine(std::string(mode)));
}

eng::Routine SocialManager::ShareRoutine(std::string mode) {
  co_await eng::NextFrame{};
  ShareDrawing(mode);
  // Reached after every early return of ShareDrawing, so a failed share does not block the next
  // one.
  sharing_ = false;
}

void SocialManager::ShareDrawing(std::string_view mode) {
  std::optional<sharingMethods> method = share_mode::MethodOf(mode);
  PopupManager* popups = PopupManager::Instance();
  SaveLoad* saving = SaveLoad::Instance();
  if (!method || !saving) {
    if (popups) popups->ShowWait(false);
    return;
  }
  // ShareDrawing is public and can be called without ShareOnNextFrame, so it shows the panel
  // itself.
  if (popups) popups->ShowWait(true);
  bool puzzle = *method == sharingMethods::Puzzle;
  if (puzzle) saving->fetchTextureFullPuzzle();
  else saving->fetchTextureFullShare();
  // Bound only after the fetch above, and by reference to the SaveLoad member, so no second owner
  // of the texture is made.
  const std::shared_ptr<eng::Texture2D>& picture = puzzle ? saving->puzzleTexture : saving->sharingTexture;
  // Facebook gets the bare link; the others get the translated text with the link appended.
  std::string message = *method == sharingMethods::Facebook ? SettingsTheme::AppHttpUrl() : ShareMessage();
  Analytics::LogEvent("share", {"mode", mode});
  // A missing picture counts as a failed share. Failed hides the wait panel itself, hence the
  // plain return.
  if (!picture || !Sharing::ShareImageTextureWithMethod(message, *picture, *method)) {
    Failed();
    return;
  }
  if (popups) popups->ShowWait(false);
}

void SocialManager::ShareImageFromGallery(std::string_view mode) {
  InitColoringpageIndex* index = InitColoringpageIndex::Instance();
  // Mixing a Page with nullptr makes the conditional yield a temporary, which the const reference
  // keeps alive until the function ends.
  const InitColoringpageIndex::Page& page = index ? index->CurrentActiveThumbnail : nullptr;
  if (!page) {
    eng::Log::Warning("Share: the gallery has no current drawing");
    return;
  }
  ShareImageFromGallery(mode, *page);
}

std::optional<std::string> SocialManager::GalleryShareFile(const ColoringPageModel& coloringPage) {
  // The name becomes part of a path, so it is checked before the path is built.
  if (!SaveLoad::IsSafeName(coloringPage.Name)) return std::nullopt;
  std::string path =
      SaveLoad::GetOriginalFolderBasedOnColoringType(coloringPage.ColoringPageType) + coloringPage.Name + "_share";
  return QuorvelIO::GetValidatedExistingImageFileName(path, QuorvelIO::ImageEncoding::Any);
}

void SocialManager::SendSavedPicture(const std::string& message, const ColoringPageModel& coloringPage,
                                     sharingMethods method) {
  std::optional<std::string> file = GalleryShareFile(coloringPage);
  if (!file) {
    eng::Log::Warning("Share: " + coloringPage.Name + " has no share picture");
    Failed();
    return;
  }
  if (!Sharing::ShareImageFileWithMethod(message, *file, method)) Failed();
}

void SocialManager::ShareImageFromGallery(std::string_view mode, const ColoringPageModel& coloringPage) {
  // Logged before the word is checked, so refused words are counted too.
  Analytics::LogEvent("share_gallery", {"mode", mode});
  std::optional<sharingMethods> method = share_mode::MethodOf(mode);
  // Puzzle needs the square picture rendered from the canvas, while the gallery sends only the
  // saved "_share" one.
  if (!method || *method == sharingMethods::Puzzle) {
    eng::Log::Warning("Share: the gallery shares no \"" + std::string(mode) + "\"");
    return;
  }
  SendSavedPicture(ShareMessage(), coloringPage, *method);
}
