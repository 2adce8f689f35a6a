/*
 * Turns a CardContents into a hidden popup panel whose height is worked out from the same contents
 * that fill it. CardHeight and BuildPanel both walk the optional rows with a Rows cursor, one to
 * add up the height, the other to place each row from the card's top edge. Buttons and link are
 * placed from the bottom edge instead, so the two walks must agree on rows, order and gaps, or the
 * two halves no longer meet. Build adds the registration with the popup manager to what BuildPanel
 * does.
 */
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
// Type sizes are fractions of the screen height, turned into pixels by the reference height: at
// 1920, a title size of 0.02 would give type of 38.4 pixels in a row 57.6 high.
constexpr float kTitleHeight = style::TYPE_TITLE * style::REFERENCE_HEIGHT * 1.5f;
constexpr float kLineHeight = style::TYPE_BODY * style::REFERENCE_HEIGHT * style::LINE_SPACING;
constexpr float kIconSize = style::LARGE_BUTTON_ICON;
constexpr float kLinkHeight = 80;
constexpr float kLinkGap = style::SPACE_S;
constexpr float kTwoButtonWidth = (kInnerWidth - style::POPUP_BUTTON_SPACING) / 2;

// A message that the caller sets later still needs its row now, even with an empty term, because
// the card's height is fixed when it is built.
bool HasMessage(const CardContents& contents) { return !contents.messageTerm.empty() || contents.messageSetByCaller; }

float MessageHeight(const CardContents& contents) { return kLineHeight * static_cast<float>(contents.messageLines); }

// The rows from the top, each with the gap above it; the first row sits on the padding.
struct Rows {
  float top = style::POPUP_PADDING;
  bool first = true;
  // Returns the offset of the row's top edge and moves the cursor past the row. With a padding of
  // 40, a first row 100 high starts at 40, and a second one with a gap of 20 starts at 160. The
  // first row's gap is ignored, whichever row that turns out to be.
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
                const CardContents& contents, bool title) {
  eng::GameObject* place = Row(row, card, top, height);
  // A message is quieter only under a title; on a card without one it is the main text and takes
  // the primary colour.
  eng::Color color = title || contents.titleTerm.empty() ? style::TEXT_PRIMARY : style::TEXT_SECONDARY;
  eng::Text* label = title ? Label("Text", place->transform(), "", style::FONT_TITLE,
                                   style::TYPE_TITLE * style::REFERENCE_HEIGHT, true, color)
                           : Label("Text", place->transform(), "", style::FONT_BODY,
                                   style::TYPE_BODY * style::REFERENCE_HEIGHT, false, color);
  // A message set by the caller is not bound to a term, so a change of language does not overwrite
  // it.
  if (!contents.textsAreTerms || (!title && contents.messageSetByCaller)) label->SetText(text);
  else LanguageManager::BindText(label, text);
  return label;
}

void BindLabel(eng::Button* button, const CardButton& contents, bool textsAreTerms) {
  eng::Text* label = button->gameObject()->GetComponentInChildren<eng::Text>(true);
  if (textsAreTerms) LanguageManager::BindText(label, contents.term);
  else if (label) label->SetText(contents.term);
  if (contents.onClick) button->onClick.Add(contents.onClick);
}

eng::Button* Link(eng::Transform* card, float bottom, const CardButton& contents, bool textsAreTerms) {
  eng::GameObject* object =
      Place(contents.name, card, {0.5f, 0}, {0.5f, 0}, {0, bottom}, {kInnerWidth, kLinkHeight});
  // The clear panel makes the whole strip touchable, while the press tint goes to the label, the
  // part the user can see.
  eng::Image* area = Panel(object, eng::Color::Clear(), kLinkHeight / 2);
  area->SetRaycastTarget(true);
  eng::Text* label = Label("Label", object->transform(), "", style::FONT_BODY,
                           style::TYPE_LABEL * style::REFERENCE_HEIGHT, true, style::TEXT_SECONDARY);
  auto* button = object->AddComponent<eng::Button>();
  button->SetTargetGraphic(label);
  eng::ColorBlock colors;
  colors.pressedColor = {0.55f, 0.55f, 0.55f, 1};
  button->SetColors(colors);
  BindLabel(button, contents, textsAreTerms);
  return button;
}

std::vector<eng::Button*> Buttons(eng::Transform* card, float bottom, const CardContents& contents) {
  std::vector<eng::Button*> buttons;
  const size_t count = contents.buttons.size();
  const float width = count == 1 ? style::PILL_BUTTON_MIN_WIDTH : kTwoButtonWidth;
  // Two buttons fill the inner width exactly. With an inner width of 800 and a spacing of 40, each
  // is 380 wide and centred 210 from the middle, so the right one spans 20 to 400. Any index after
  // the first gets the right-hand position, so the layout holds for at most two.
  const float half = (kTwoButtonWidth + style::POPUP_BUTTON_SPACING) / 2;
  for (size_t i = 0; i < count; ++i) {
    const float x = count == 1 ? 0 : (i == 0 ? -half : half);
    eng::GameObject* place = Place("", card, {0.5f, 0}, {0.5f, 0}, {x, bottom}, {width, style::PILL_BUTTON_HEIGHT});
    const bool primary = i + 1 == count;
    eng::Button* button = PillButton(contents.buttons[i].name, place, "", primary);
    BindLabel(button, contents.buttons[i], contents.textsAreTerms);
    buttons.push_back(button);
  }
  return buttons;
}

// The link's name, not its term, decides whether there is a link, here and in BuildPanel.
float LinkSpace(const CardContents& contents) { return contents.link.name.empty() ? 0 : kLinkGap + kLinkHeight; }

}  // namespace

float CardHeight(const CardContents& contents) {
  Rows rows;
  if (contents.icon) rows.Next(kIconSize, style::POPUP_TITLE_GAP);
  if (contents.pictureHeight > 0) rows.Next(contents.pictureHeight, style::POPUP_TITLE_GAP);
  if (!contents.titleTerm.empty()) rows.Next(kTitleHeight, style::POPUP_TITLE_GAP);
  if (HasMessage(contents)) rows.Next(MessageHeight(contents), style::POPUP_TITLE_GAP);
  if (contents.contentHeight > 0) rows.Next(contents.contentHeight, style::POPUP_TITLE_GAP);
  // The buttons count as the last row here, though BuildPanel places them from the bottom: what
  // remains below them is the link's space and the padding, the same sum as buttonsBottom.
  if (!contents.buttons.empty()) rows.Next(style::PILL_BUTTON_HEIGHT, style::POPUP_BUTTONS_GAP);
  return rows.top + LinkSpace(contents) + style::POPUP_PADDING;
}

Card BuildPanel(eng::Transform* root, const CardContents& contents) {
  Card built;
  built.panel = Fill(contents.panelName, root);
  Panel(built.panel, style::DIM_OVERLAY);
  built.card = canvas_ui::PopupCard(built.panel->transform(), CardHeight(contents))->transform();
  eng::Transform* card = built.card;

  Rows rows;
  if (contents.icon) {
    eng::GameObject* row = Row("Icon", card, rows.Next(kIconSize, style::POPUP_TITLE_GAP), kIconSize);
    built.icon = Icon(row->transform(), contents.icon, kIconSize, style::ACCENT);
  }
  if (contents.pictureHeight > 0)
    built.picture = Row("Picture", card, rows.Next(contents.pictureHeight, style::POPUP_TITLE_GAP), contents.pictureHeight)
                        ->transform();
  if (!contents.titleTerm.empty())
    built.title =
        TextRow("Title", card, rows.Next(kTitleHeight, style::POPUP_TITLE_GAP), kTitleHeight, contents.titleTerm, contents, true);
  if (HasMessage(contents))
    built.message = TextRow("Message", card, rows.Next(MessageHeight(contents), style::POPUP_TITLE_GAP), MessageHeight(contents),
                         contents.messageTerm, contents, false);
  if (contents.contentHeight > 0)
    built.content = Row("Content", card, rows.Next(contents.contentHeight, style::POPUP_TITLE_GAP), contents.contentHeight)
                        ->transform();

  const float buttonsBottom = style::POPUP_PADDING + LinkSpace(contents);
  built.buttons = Buttons(card, buttonsBottom, contents);
  if (!contents.link.name.empty()) built.link = Link(card, style::POPUP_PADDING, contents.link, contents.textsAreTerms);

  built.screen = contents.promo ? built.panel->AddComponent<PromoPopupScreen>() : built.panel->AddComponent<PopupScreen>();
  built.screen->Type = contents.type;
  built.screen->card = card;
  built.panel->SetActive(false);
  return built;
}

Card Build(eng::Transform* root, const CardContents& contents, PopupManager& popups) {
  Card built = BuildPanel(root, contents);
  popups.RegisterPopupScreen(contents.type, built.panel);
  return built;
}

}  // namespace popup_card
