/*
 * Builds the popup panels once, hidden or ready for the manager to show, and leaves in
 * PopupManager the two handles it needs later: the notification's message text and the wait panel
 * object. Build adds the wait panel last, after the popups, which puts it on top of them. The
 * spinner runs on its own through Update.
 */
#include "scenes/WaitAndNotification.h"

#include "chrome/PopupManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/SvgImage.h"
#include "scenes/CanvasUi.h"
#include "scenes/PopupCard.h"
#include "scenes/PopupPanels.h"
#include "scenes/Style.h"

using namespace canvas_ui;

namespace {

// Turns its object once every SPINNER_TURN_SECONDS at an even pace while it is shown.
class Spinner : public eng::Component {
 public:
  void Update() override {
    // Unscaled time keeps the spinner turning even when game time is slowed or stopped.
    angle -= 360.0f * eng::Time::unscaledDeltaTime() / style::SPINNER_TURN_SECONDS;
    // Adding a full turn back leaves the picture unchanged and stops the angle from growing
    // without end.
    if (angle <= -360.0f) angle += 360.0f;
    transform()->SetLocalRotation(angle);
  }

 private:
  float angle = 0;
};

eng::GameObject* BuildWaitPanel(eng::Transform* canvasRoot) {
  eng::GameObject* panel = Fill("WaitPanel", canvasRoot);
  Panel(panel, style::DIM_OVERLAY);
  eng::GameObject* spinner =
      Place("Spinner", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {style::SPINNER, style::SPINNER});
  Icon(spinner->transform(), style::ICON_SPINNER, style::SPINNER, style::SURFACE);
  spinner->AddComponent<Spinner>();
  panel->SetActive(false);
  return panel;
}

void BuildNotification(eng::Transform* canvasRoot, PopupManager& popups) {
  popup_card::CardContents contents;
  contents.type = PopupType::Notification;
  contents.panelName = "NotificationPopup";
  contents.messageLines = 3;
  contents.messageSetByCaller = true;
  // The button looks the manager up when pressed, so the callback holds no reference to `popups`.
  contents.buttons = {{"NotificationOk", "Popup.Notification.Ok",
                       [] { PopupManager::Instance()->ClosePopup(PopupType::Notification); }}};
  popups.NotificationText = popup_card::Build(canvasRoot, contents, popups).message;
}

}  // namespace

void WaitAndNotification::Build(eng::Transform* canvasRoot, PopupManager& popups) {
  BuildNotification(canvasRoot, popups);
  PopupPanels::Build(canvasRoot, popups);
  popups.waitPanel = BuildWaitPanel(canvasRoot);
}
