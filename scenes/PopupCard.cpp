#include "scenes/PopupCard.h"

#include "chrome/LanguageManager.h"
#include "chrome/PopupScreen.h"
#include "chrome/PromoPopupScreen.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SvgImage.h"
#include "platform/ui/Text.h"
#include "scenes/CanvasUi.h"
#include "scenes/Style.h"

using namespace canvas_ui;

namespace popup_card {

namespace {

constexpr float kInnerWidth = style::POPUP_WIDTH - 2 * style::POPUP_PADDING;
constexpr float kTitleHeight = style::TYPE_TITLE * style::REFERENCE_HEIGHT * 1.5f;
constexpr float kLineHeight = style::TYPE_BODY * style::REFERENCE_HEIGHT * style::LINE_SPACING;
constexpr float kIconSize = style::LARGE_BUTTON_ICON;
constexpr float kLinkHeight = 80;
constexpr float kLinkGap = style::SPACE_S;
constexpr float kTwoButtonWidth = (kInnerWidth - style::POPUP_BUTTON_SPACING) / 2;

bool HasMessage(const CardSpec& spec) { return !spec.messageTerm.empty() || spec.messageSetByCaller; }

float MessageHeight(const CardSpec& spec) { return kLineHeight * static_cast<float>(spec.messageLines); }

// The rows from the top, each with the gap above it; the first row sits on the padding.
struct Rows {
  float top = style::POPUP_PADDING;
  bool first = true;
  float Next(float height, float gap) {
    if (!first) top += gap;
    first = false;
    float at = top;
    top += height;
    return at;
  }
};

eng::GameObject* Row(const char* name, eng::Transform* card, float top, float height) {
  return Place(name, card, {0.5f, 1}, {0.5f, 1}, {0, -top}, {kInnerWidth, height});
}

eng::Text* TextRow(const char* row, eng::Transform* card, float top, float height, const std::string& text,
                const CardSpec& spec, bool title) {
  eng::GameObject* place = Row(row, card, top, height);
  eng::Color color = title || spec.titleTerm.empty() ? style::TEXT_PRIMARY : style::TEXT_SECONDARY;
  eng::Text* label = title ? Label("Text", place->transform(), "", style::FONT_TITLE,
                                   style::TYPE_TITLE * style::REFERENCE_HEIGHT, true, color)
                           : Label("Text", place->transform(), "", style::FONT_BODY,
                                   style::TYPE_BODY * style::REFERENCE_HEIGHT, false, color);
  if (!spec.textsAreTerms || (!title && spec.messageSetByCaller)) label->SetText(text);
  else LanguageManager::BindText(label, text);
  return label;
}

void BindLabel(eng::Button* button, const CardButton& spec, bool textsAreTerms) {
  eng::Text* label = button->gameObject()->GetComponentInChildren<eng::Text>(true);
  if (textsAreTerms) LanguageManager::BindText(label, spec.term);
  else if (label) label->SetText(spec.term);
  if (spec.onClick) button->onClick.Add(spec.onClick);
}

eng::Button* Link(eng::Transform* card, float bottom, const CardButton& spec, bool textsAreTerms) {
  eng::GameObject* object =
      Place(spec.name, card, {0.5f, 0}, {0.5f, 0}, {0, bottom}, {kInnerWidth, kLinkHeight});
  eng::Image* area = Panel(object, eng::Color::Clear(), kLinkHeight / 2);
  area->SetRaycastTarget(true);
  eng::Text* label = Label("Label", object->transform(), "", style::FONT_BODY,
                           style::TYPE_LABEL * style::REFERENCE_HEIGHT, true, style::TEXT_SECONDARY);
  auto* button = object->AddComponent<eng::Button>();
  button->SetTargetGraphic(label);
  eng::ColorBlock colors;
  colors.pressedColor = {0.55f, 0.55f, 0.55f, 1};
  button->SetColors(colors);
  BindLabel(button, spec, textsAreTerms);
  return button;
}

std::vector<eng::Button*> Buttons(eng::Transform* card, float bottom, const CardSpec& spec) {
  std::vector<eng::Button*> buttons;
  const size_t count = spec.buttons.size();
  const float width = count == 1 ? style::PILL_BUTTON_MIN_WIDTH : kTwoButtonWidth;
  const float half = (kTwoButtonWidth + style::POPUP_BUTTON_SPACING) / 2;
  for (size_t i = 0; i < count; ++i) {
    const float x = count == 1 ? 0 : (i == 0 ? -half : half);
    eng::GameObject* place = Place("", card, {0.5f, 0}, {0.5f, 0}, {x, bottom}, {width, style::PILL_BUTTON_HEIGHT});
    const bool primary = i + 1 == count;
    eng::Button* button = PillButton(spec.buttons[i].name, place, "", primary);
    BindLabel(button, spec.buttons[i], spec.textsAreTerms);
    buttons.push_back(button);
  }
  return buttons;
}

float LinkSpace(const CardSpec& spec) { return spec.link.name.empty() ? 0 : kLinkGap + kLinkHeight; }

}  // namespace

float CardHeight(const CardSpec& spec) {
  Rows rows;
  if (spec.icon) rows.Next(kIconSize, style::POPUP_TITLE_GAP);
  if (spec.pictureHeight > 0) rows.Next(spec.pictureHeight, style::POPUP_TITLE_GAP);
  if (!spec.titleTerm.empty()) rows.Next(kTitleHeight, style::POPUP_TITLE_GAP);
  if (HasMessage(spec)) rows.Next(MessageHeight(spec), style::POPUP_TITLE_GAP);
  if (spec.contentHeight > 0) rows.Next(spec.contentHeight, style::POPUP_TITLE_GAP);
  if (!spec.buttons.empty()) rows.Next(style::PILL_BUTTON_HEIGHT, style::POPUP_BUTTONS_GAP);
  return rows.top + LinkSpace(spec) + style::POPUP_PADDING;
}

Card BuildPanel(eng::Transform* root, const CardSpec& spec) {
  Card built;
  built.panel = Fill(spec.panelName, root);
  Panel(built.panel, style::DIM_OVERLAY);
  built.card = canvas_ui::PopupCard(built.panel->transform(), CardHeight(spec))->transform();
  eng::Transform* card = built.card;

  Rows rows;
  if (spec.icon) {
    eng::GameObject* row = Row("Icon", card, rows.Next(kIconSize, style::POPUP_TITLE_GAP), kIconSize);
    built.icon = Icon(row->transform(), spec.icon, kIconSize, style::ACCENT);
  }
  if (spec.pictureHeight > 0)
    built.picture = Row("Picture", card, rows.Next(spec.pictureHeight, style::POPUP_TITLE_GAP), spec.pictureHeight)
                        ->transform();
  if (!spec.titleTerm.empty())
    built.title =
        TextRow("Title", card, rows.Next(kTitleHeight, style::POPUP_TITLE_GAP), kTitleHeight, spec.titleTerm, spec, true);
  if (HasMessage(spec))
    built.message = TextRow("Message", card, rows.Next(MessageHeight(spec), style::POPUP_TITLE_GAP), MessageHeight(spec),
                         spec.messageTerm, spec, false);
  if (spec.contentHeight > 0)
    built.content = Row("Content", card, rows.Next(spec.contentHeight, style::POPUP_TITLE_GAP), spec.contentHeight)
                        ->transform();

  const float buttonsBottom = style::POPUP_PADDING + LinkSpace(spec);
  built.buttons = Buttons(card, buttonsBottom, spec);
  if (!spec.link.name.empty()) built.link = Link(card, style::POPUP_PADDING, spec.link, spec.textsAreTerms);

  built.screen = spec.promo ? built.panel->AddComponent<PromoPopupScreen>() : built.panel->AddComponent<PopupScreen>();
  built.screen->Type = spec.type;
  built.screen->card = card;
  built.panel->SetActive(false);
  return built;
}

Card Build(eng::Transform* root, const CardSpec& spec, PopupManager& popups) {
  Card built = BuildPanel(root, spec);
  popups.RegisterPopupScreen(spec.type, built.panel);
  return built;
}

}  // namespace popup_card
