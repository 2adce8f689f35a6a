// The popups the manager opens by itself or from its show/close pairs, each a popup card
// (scenes/PopupCard.h): the zoom explanation, the rating requests, the promoted app, the page of
// other apps, the example video, the mystery question, and the consent panel of the first start.
// Building them also binds the manager to the layers above chrome/: the remote promo rules, the
// screen manager's links and quitting, the pages' clock and the first installed build.
#pragma once

#include <functional>

namespace eng {
class Transform;
}  // namespace eng
class PopupManager;

namespace PopupPanels {

inline constexpr const char* CONSENT_PANEL = "PrivacyPolicyPopup";
// A stored setting may point the example video elsewhere; by default a placeholder page.
inline constexpr const char* EXAMPLE_VIDEO_LINK_KEY = "ExampleVideoLink";

// Builds every panel under `root` (a full-screen UI rectangle) and registers it with `popups`.
void Build(eng::Transform* root, PopupManager& popups);

// The rating request before the canvas is cleared: in a beta build the canvas is cleared at once.
void ShowReviewClean();
// Opening names the screen `Mystery` and asks the question; `onConfirm` runs when the user says
// yes. Closing gives the screen its previous name back.
void ShowMysteryPopup(bool status, std::function<void()> onConfirm = {});

}  // namespace PopupPanels
