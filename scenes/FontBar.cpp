/*
 * Builds the scrolling row of font buttons and hands its parts to the text manager. Build makes
 * the bar, a horizontal scroll view clipped to its own area and two content rows; the scroll view
 * first holds the Latin row, while the other starts hidden with its single button. The Latin row
 * is left empty here, and the manager gets a function that makes one button for a named font. The
 * buttons share the scroll view and the text drawer through references taken while Build runs, so
 * manager.textDrawer has to be set before.
 */
#include "scenes/FontBar.h"

#include <string>
#include <string_view>

#include "chrome/SettingsTheme.h"
#include "decorations/FontTable.h"
#include "decorations/TextDrawer.h"
#include "decorations/TextManager.h"
#include "decorations/TextSelectionButton.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "scenes/CanvasUi.h"
#include "scenes/Style.h"

using eng::GameObject;
using eng::Transform;
using eng::Vec2;
using namespace canvas_ui;

namespace {

constexpr float kButtonHeight = style::SELECT_BAR_ITEM;
constexpr float kButtonWidth = 2 * style::SELECT_BAR_ITEM;
constexpr float kMark = 6;  // the font mark's ring around the button
constexpr float kLabelInset = style::SPACE_S;
constexpr float kOutlineWidth = 3;
constexpr float kLargestLabel = 44;  // so that short names stand no taller than long ones
constexpr float kDeceleration = 0.135f;

GameObject* FontButton(Transform* content, std::string_view font, const std::string& label,
                       eng::Ref<eng::ScrollRect> scroll, eng::Ref<TextDrawer> drawer) {
  GameObject* button = Place("FontButton", content, {0, 0.5f}, {0.5f, 0.5f}, {}, {kButtonWidth, kButtonHeight});
  auto* element = button->AddComponent<eng::LayoutElement>();
  element->SetPreferredWidth(kButtonWidth);
  element->SetPreferredHeight(kButtonHeight);
  GameObject* markObject = Fill("FontMark", button->transform());
  // The mark fills the whole button and the face on top is inset by kMark, so just a ring of 6
  // units shows. Its corner radius is larger by the same 6, which keeps the ring equally wide
  // around the corners.
  eng::Image* mark = Panel(markObject, style::ACCENT, style::RADIUS_SWATCH + kMark);
  mark->SetRaycastTarget(false);
  mark->SetEnabled(false);
  GameObject* face = Fill("Face", button->transform(), {kMark, kMark}, {kMark, kMark});
  Panel(face, style::SURFACE, style::RADIUS_SWATCH);

  GameObject* labelObject = Fill("Label", face->transform(), {kLabelInset, kLabelInset}, {kLabelInset, kLabelInset});
  auto* text = labelObject->AddComponent<eng::Text>();
  eng::TextStyle s;
  s.fontName = std::string(font);
  s.alignment = eng::TextAlignment::Center;
  s.verticalAlignment = eng::TextVerticalAlignment::Middle;
  s.wrap = eng::TextWrap::None;
  s.autoSize = true;
  s.maxSize = kLargestLabel;
  // The theme is read while the button is made, so the outline is fixed from then on; buttons made
  // later follow the theme of their own time.
  if (!SettingsTheme::IsSimpleTheme()) {
    s.outlineWidth = kOutlineWidth;
    s.outlineColor = style::ACCENT_SOFT;
  }
  text->SetStyle(s);
  text->SetText(label);
  text->SetColor(style::TEXT_PRIMARY);
  text->SetRaycastTarget(false);

  button->AddComponent<eng::Button>();
  auto* selection = button->AddComponent<TextSelectionButton>();
  selection->font = std::string(font);
  selection->backgroundImage = mark;
  selection->scrollRect = scroll;
  selection->textDrawer = drawer;
  return button;
}

GameObject* Content(const char* name, Transform* view) {
  GameObject* content = Place(name, view, {0, 0}, {0, 0.5f}, {}, {});
  // Anchored to the view's left edge over its full height, so the height follows the bar while the
  // width has to be set from outside. It starts at zero.
  content->transform()->SetAnchors({0, 0}, {0, 1});
  auto* layout = content->AddComponent<eng::HorizontalLayoutGroup>();
  layout->SetPadding({style::BAR_PADDING_X, style::BAR_PADDING_X, 0, 0});
  layout->SetSpacing(style::SPACE_XS);
  layout->SetChildForceExpand(false, false);
  layout->SetChildAlignment(eng::TextAnchor::MiddleLeft);
  return content;
}

}  // namespace

GameObject* FontBar::Build(Transform* bottom, float y, TextManager& manager) {
  GameObject* bar = Place("FontBar", bottom, {0.5f, 0}, {0.5f, 0}, {0, y}, {0, style::SELECT_BAR_HEIGHT});
  // Stretched between the left and right edges of the parent, which is why the width given above
  // is 0.
  bar->transform()->SetAnchors({0, 0}, {1, 0});
  Panel(bar, style::SURFACE_MUTED);

  GameObject* view = Fill("FontScrollView", bar->transform());
  Panel(view, eng::Color::Clear());
  view->AddComponent<eng::RectMask2D>();
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  scroll->vertical = false;
  scroll->decelerationRate = kDeceleration;
  eng::Ref<eng::ScrollRect> scrollRef = scroll;
  eng::Ref<TextDrawer> drawer = manager.textDrawer;

  GameObject* latin = Content("FontPanelContentLatin", view->transform());
  scroll->SetContent(latin->transform());
  GameObject* nonLatin = Content("FontPanelContentNonLatin", view->transform());
  FontButton(nonLatin->transform(), decorations::kNonLatinFont, NON_LATIN_SAMPLE, scrollRef, drawer)
      ->SetName(NON_LATIN_BUTTON);
  // Both anchors lie on the left edge, so the right offset is the row's width: one button and the
  // padding on either side of it. The y offset is kept, as it belongs to the vertical stretch.
  nonLatin->transform()->SetOffsetMax(
      {kButtonWidth + 2 * style::BAR_PADDING_X, nonLatin->transform()->offsetMax().y});
  nonLatin->SetActive(false);

  manager.fontPanelContentLatin = latin;
  manager.fontPanelContentNonLatin = nonLatin;
  manager.fontScroll = scroll;
  manager.fontButtonWidth = kButtonWidth;
  // Buttons from the template come back inactive, so whoever asks for one has to activate it once
  // it is ready to show.
  manager.fontButtonTemplate = [scrollRef, drawer](Transform* content, std::string_view font) {
    GameObject* button = FontButton(content, font, std::string(font), scrollRef, drawer);
    button->SetActive(false);
    return button;
  };
  return bar;
}
