// The share buttons and the two ways a drawing is shared. From the canvas the popup's buttons ask
// for a mode word: the popups close, the wait panel shows, and one frame later (so the panel is on
// screen) the canvas is rendered into its share picture, or its square puzzle picture, and sent.
// From the gallery the saved drawing's "_share" picture is sent. Either way a failure says so
// ("Popup_message_share_failed") and the wait panel goes; the buttons of targets that are not
// installed stay as the scene has them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "platform/Routine.h"
#include "sharing/sharingMethods.h"

namespace eng {
class GameObject;
}  // namespace eng
class ColoringPageModel;

class SocialManager : public Singleton<SocialManager> {
 public:
  static inline const std::string FB_INSTALLED_KEY = "FBInstalled";
  static constexpr const char* FAILED_TERM = "Popup_message_share_failed";
  static constexpr const char* MESSAGE_TERM = "Sharing_Message";
  static constexpr const char* MESSAGE_DEFAULT = "Try this app: ";

  // Scene values: the buttons of the canvas's share popup and of the gallery's.
  eng::GameObject* facebookButton = nullptr;
  eng::GameObject* twitterButton = nullptr;
  eng::GameObject* whatsappButton = nullptr;
  eng::GameObject* galleryFacebookButton = nullptr;
  eng::GameObject* galleryTwitterButton = nullptr;
  eng::GameObject* galleryWhatsappButton = nullptr;

  bool FacebookInstalled() const { return facebookInstalled; }

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }

  // Canvas: the mode's picture is rendered and sent one frame after the wait panel shows; an
  // unknown word only closes the wait panel again.
  void ShareOnNextFrame(std::string_view mode);
  void ShareDrawing(std::string_view mode);
  bool ShareRunning() const { return sharing_; }

  // Gallery: the drawing of the gallery's current tile, or the given one.
  void ShareImageFromGallery(std::string_view mode);
  void ShareImageFromGallery(std::string_view mode, const ColoringPageModel& coloringPage);
  // A saved drawing's "_share" picture of any encoding (path relative to the data folder).
  static std::optional<std::string> GalleryShareFile(const ColoringPageModel& coloringPage);
  // Sends a saved drawing's picture; the failure notice when it cannot.
  static void SendSavedPicture(const std::string& message, const ColoringPageModel& coloringPage,
                               sharingMethods method);

  // The localised message and the app's web link.
  static std::string ShareMessage();

  void ShareAppOnFacebook() {}
  void OpenFacebookPage() {}

 private:
  eng::Routine ShareRoutine(std::string mode);
  static void ShowInstalled(eng::GameObject* button, eng::GameObject* galleryButton, bool installed);
  static void Failed();

  bool facebookInstalled = false;
  bool sharing_ = false;
};
