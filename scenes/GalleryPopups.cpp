#include "scenes/GalleryPopups.h"

#include <functional>
#include <string>

#include "catalogue/InitColoringpageIndex.h"
#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/CanvasUi.h"
#include "scenes/Style.h"

using namespace canvas_ui;

namespace {

constexpr float kTitleHeight = style::TYPE_TITLE * style::REFERENCE_HEIGHT * 1.5f;
constexpr float kMessageHeight = style::TYPE_BODY * style::REFERENCE_HEIGHT * style::LINE_SPACING * 2;
constexpr float kCardHeight = style::POPUP_PADDING * 2 + kTitleHeight + style::POPUP_TITLE_GAP + kMessageHeight +
                              style::POPUP_BUTTONS_GAP + style::PILL_BUTTON_HEIGHT;
constexpr float kInnerWidth = style::POPUP_WIDTH - 2 * style::POPUP_PADDING;
constexpr float kButtonWidth = (kInnerWidth - style::POPUP_BUTTON_SPACING) / 2;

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
  eng::GameObject* panel = Fill(entry.panelName, screenRoot);
  Panel(panel, style::DIM_OVERLAY);
  eng::Transform* body = PopupCard(panel->transform(), kCardHeight)->transform();

  float top = -style::POPUP_PADDING;
  eng::GameObject* title = Place("Title", body, {0.5f, 1}, {0.5f, 1}, {0, top}, {kInnerWidth, kTitleHeight});
  Label("Text", title->transform(), LanguageManager::GetTranslatedText(entry.titleTerm), style::FONT_TITLE,
        style::TYPE_TITLE * style::REFERENCE_HEIGHT, true, style::TEXT_PRIMARY);
  top -= kTitleHeight + style::POPUP_TITLE_GAP;
  eng::GameObject* message = Place("Message", body, {0.5f, 1}, {0.5f, 1}, {0, top}, {kInnerWidth, kMessageHeight});
  Label("Text", message->transform(), LanguageManager::GetTranslatedText(entry.messageTerm), style::FONT_BODY,
        style::TYPE_BODY * style::REFERENCE_HEIGHT, false, style::TEXT_SECONDARY);

  float half = (kButtonWidth + style::POPUP_BUTTON_SPACING) / 2;
  eng::Button* keep = PillButton(
      entry.keepName,
      Place("", body, {0.5f, 0}, {0.5f, 0}, {-half, style::POPUP_PADDING}, {kButtonWidth, style::PILL_BUTTON_HEIGHT}),
      LanguageManager::GetTranslatedText("Popup.Delete.Cancel"), false);
  eng::Button* confirm = PillButton(
      entry.confirmName,
      Place("", body, {0.5f, 0}, {0.5f, 0}, {half, style::POPUP_PADDING}, {kButtonWidth, style::PILL_BUTTON_HEIGHT}),
      LanguageManager::GetTranslatedText("Popup.Delete.Confirm"), true);
  PopupType type = entry.type;
  keep->onClick.Add([type] { PopupManager::Instance()->ClosePopup(type); });
  confirm->onClick.Add([&entry] { Confirm(entry); });
  return panel;
}

}  // namespace

void GalleryPopups::Build(eng::Transform* screenRoot, PopupManager& popups) {
  for (const DeletePopup& entry : kPopups) popups.RegisterPopupScreen(entry.type, BuildPanel(screenRoot, entry));
}
