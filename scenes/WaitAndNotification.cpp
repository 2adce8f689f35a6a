#include "scenes/WaitAndNotification.h"

#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SvgImage.h"
#include "platform/ui/Text.h"
#include "scenes/CanvasUi.h"
#include "scenes/Style.h"

using namespace canvas_ui;

namespace {

constexpr const char* kNotificationButton = "NotificationOk";
constexpr const char* kNotificationButtonTerm = "Popup.Notification.Ok";
constexpr float kMessageHeight = style::TYPE_BODY * style::REFERENCE_HEIGHT * style::LINE_SPACING * 3;
constexpr float kCardHeight =
    style::POPUP_PADDING * 2 + kMessageHeight + style::POPUP_BUTTONS_GAP + style::PILL_BUTTON_HEIGHT;
constexpr float kInnerWidth = style::POPUP_WIDTH - 2 * style::POPUP_PADDING;

// Turns its object once every SPINNER_TURN_SECONDS at an even pace while it is shown.
class Spinner : public eng::Component {
 public:
  void Update() override {
    angle -= 360.0f * eng::Time::unscaledDeltaTime() / style::SPINNER_TURN_SECONDS;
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

eng::GameObject* BuildNotification(eng::Transform* canvasRoot, eng::Text*& message) {
  eng::GameObject* panel = Fill("NotificationPopup", canvasRoot);
  Panel(panel, style::DIM_OVERLAY);
  eng::GameObject* card = PopupCard(panel->transform(), kCardHeight);
  eng::Transform* body = card->transform();
  eng::GameObject* text =
      Place("Message", body, {0.5f, 1}, {0.5f, 1}, {0, -style::POPUP_PADDING}, {kInnerWidth, kMessageHeight});
  message = Label("Text", text->transform(), "", style::FONT_BODY, style::TYPE_BODY * style::REFERENCE_HEIGHT, false,
                  style::TEXT_PRIMARY);
  eng::Button* ok = PillButton(
      kNotificationButton,
      Place("", body, {0.5f, 0}, {0.5f, 0}, {0, style::POPUP_PADDING}, {style::PILL_BUTTON_MIN_WIDTH, style::PILL_BUTTON_HEIGHT}),
      "", true);
  LanguageManager::BindText(ok->gameObject()->GetComponentInChildren<eng::Text>(true), kNotificationButtonTerm);
  ok->onClick.Add([] { PopupManager::Instance()->ClosePopup(PopupType::Notification); });
  return panel;
}

}  // namespace

void WaitAndNotification::Build(eng::Transform* canvasRoot, PopupManager& popups) {
  eng::Text* message = nullptr;
  popups.RegisterPopupScreen(PopupType::Notification, BuildNotification(canvasRoot, message));
  popups.NotificationText = message;
  popups.waitPanel = BuildWaitPanel(canvasRoot);
}
