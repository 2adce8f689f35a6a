#include "scenes/ClearDrawingPopup.h"

#include "chrome/PopupManager.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/CanvasUi.h"
#include "scenes/SceneValues.h"
#include "scenes/Style.h"

using namespace canvas_ui;

namespace {

constexpr float kTitleHeight = style::TYPE_TITLE * style::REFERENCE_HEIGHT * 1.5f;
constexpr float kMessageHeight = style::TYPE_BODY * style::REFERENCE_HEIGHT * style::LINE_SPACING * 2;
constexpr float kCardHeight = style::POPUP_PADDING * 2 + kTitleHeight + style::POPUP_TITLE_GAP + kMessageHeight +
                              style::POPUP_BUTTONS_GAP + style::PILL_BUTTON_HEIGHT;
constexpr float kInnerWidth = style::POPUP_WIDTH - 2 * style::POPUP_PADDING;
constexpr float kButtonWidth = (kInnerWidth - style::POPUP_BUTTON_SPACING) / 2;

}  // namespace

eng::GameObject* ClearDrawingPopup::Build(eng::Transform* canvasRoot) {
  eng::GameObject* panel = Fill("ClearDrawingPopup", canvasRoot);
  Panel(panel, style::DIM_OVERLAY);

  eng::GameObject* card = PopupCard(panel->transform(), kCardHeight);
  eng::Transform* body = card->transform();

  float top = -style::POPUP_PADDING;
  eng::GameObject* title = Place("Title", body, {0.5f, 1}, {0.5f, 1}, {0, top}, {kInnerWidth, kTitleHeight});
  Label("Text", title->transform(), SceneValues::CLEAR_POPUP_TITLE, style::FONT_TITLE,
        style::TYPE_TITLE * style::REFERENCE_HEIGHT, true, style::TEXT_PRIMARY);
  top -= kTitleHeight + style::POPUP_TITLE_GAP;
  eng::GameObject* message = Place("Message", body, {0.5f, 1}, {0.5f, 1}, {0, top}, {kInnerWidth, kMessageHeight});
  Label("Text", message->transform(), SceneValues::CLEAR_POPUP_MESSAGE, style::FONT_BODY,
        style::TYPE_BODY * style::REFERENCE_HEIGHT, false, style::TEXT_SECONDARY);

  float half = (kButtonWidth + style::POPUP_BUTTON_SPACING) / 2;
  eng::Button* keep = PillButton(
      "Keep",
      Place("", body, {0.5f, 0}, {0.5f, 0}, {-half, style::POPUP_PADDING}, {kButtonWidth, style::PILL_BUTTON_HEIGHT}),
      SceneValues::CLEAR_POPUP_CANCEL, false);
  eng::Button* clear = PillButton(
      "ConfirmClear",
      Place("", body, {0.5f, 0}, {0.5f, 0}, {half, style::POPUP_PADDING}, {kButtonWidth, style::PILL_BUTTON_HEIGHT}),
      SceneValues::CLEAR_POPUP_CONFIRM, true);
  keep->onClick.Add([] { PopupManager::Instance()->ClosePopup(PopupType::ClearDrawing); });
  clear->onClick.Add([] { PopupManager::Instance()->BtnUserPressedConfirm(); });
  return panel;
}
