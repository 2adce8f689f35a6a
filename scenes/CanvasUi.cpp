/*
 * Builds the rectangles, graphics and controls that the canvas screen's popups are put together
 * from. Objects created here start in UiObject, which puts them on the UI layer and makes them
 * rectangles; Place or Fill then sets the anchors, and Panel, Label or Icon adds a graphic. The
 * buttons, the slider and the popup card combine these pieces. No state is kept between calls: the
 * caller gets pointers back and binds actions and ranges itself.
 */
#include "scenes/CanvasUi.h"

#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SvgImage.h"
#include "platform/ui/Text.h"
#include "scenes/PopupCard.h"
#include "scenes/SceneValues.h"
#include "scenes/Style.h"

using eng::GameObject;
using eng::Transform;
using eng::Vec2;

namespace canvas_ui {

namespace {

GameObject* UiObject(const std::string& name, Transform* parent) {
  GameObject* object = GameObject::Create(name, parent);
  object->SetLayer(eng::Layers::NameToLayer(SceneValues::UI_LAYER));
  object->transform()->MakeRect();
  return object;
}

}  // namespace

// Both anchors are the same point, so the size delta is the rectangle's whole size and does not
// follow the parent's. In a parent 1000 wide, anchor and pivot 0.5, no offset and a width of 200
// give a rectangle from 400 to 600.
GameObject* Place(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size) {
  GameObject* object = UiObject(name, parent);
  Transform* t = object->transform();
  t->SetAnchors(anchor, anchor);
  t->SetPivot(pivot);
  t->SetSizeDelta(size);
  t->SetAnchoredPosition(offset);
  return object;
}

GameObject* Fill(const std::string& name, Transform* parent, Vec2 insetMin, Vec2 insetMax) {
  GameObject* object = UiObject(name, parent);
  Transform* t = object->transform();
  t->SetAnchors({0, 0}, {1, 1});
  t->SetOffsetMin(insetMin);
  // The upper offset is measured from the parent's top-right corner, so an inset has to be
  // negative: an insetMax of {10, 20} becomes {-10, -20}.
  t->SetOffsetMax({-insetMax.x, -insetMax.y});
  return object;
}

eng::Image* Panel(GameObject* object, eng::Color color, float radius) {
  auto* image = object->AddComponent<eng::Image>();
  image->SetColor(color);
  // A radius of zero or less leaves the image's corners as the component made them.
  if (radius > 0) image->SetCornerRadius(radius);
  return image;
}

GameObject* PopupCard(Transform* panel, float height) {
  GameObject* card = Place("Card", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {style::POPUP_WIDTH, height});
  eng::Image* cardImage = Panel(card, style::SURFACE, style::RADIUS_CARD);
  // The shadow's alpha comes from the card's own shadow style, not from the shared shadow colour.
  cardImage->SetShadow({{style::SHADOW.r, style::SHADOW.g, style::SHADOW.b, style::SHADOW_CARD.alpha},
                        {0, style::SHADOW_CARD.offsetY},
                        style::SHADOW_CARD.blur});
  return card;
}

eng::Text* Label(const std::string& name, Transform* parent, const std::string& text, const char* font, float size,
                 bool bold, eng::Color color) {
  auto* label = Fill(name, parent)->AddComponent<eng::Text>();
  eng::TextStyle style;
  style.fontName = font;
  style.size = size;
  style.bold = bold;
  style.alignment = eng::TextAlignment::Center;
  style.verticalAlignment = eng::TextVerticalAlignment::Middle;
  style.lineSpacing = style::LINE_SPACING;
  label->SetStyle(style);
  label->SetColor(color);
  label->SetText(text);
  // Keeps the text out of hit testing, so a touch on a label goes to the graphic beneath it, such
  // as a button's body.
  label->SetRaycastTarget(false);
  return label;
}

eng::SvgImage* Icon(Transform* parent, const char* path, float size, eng::Color color) {
  auto* icon = Place("Icon", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {size, size})->AddComponent<eng::SvgImage>();
  icon->LoadSvg(path);
  icon->SetColor(color);
  icon->SetRaycastTarget(false);
  return icon;
}

// Makes a square object with a round clear disc and a smaller icon in its centre. The icon is
// written to iconOut only when that is not null, for callers that recolour it later, as the colour
// picker's dropper does.
eng::Button* IconButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset, const char* icon,
                        eng::SvgImage** iconOut) {
  GameObject* object =
      Place(name, parent, anchor, {0.5f, 0.5f}, offset, {style::ICON_BUTTON, style::ICON_BUTTON});
  // A clear disc catches the touch; the icon shows the pressed state.
  eng::Image* disc = Panel(object, eng::Color::Clear(), style::ICON_BUTTON / 2);
  disc->SetRaycastTarget(true);
  eng::SvgImage* image = Icon(object->transform(), icon, style::ICON_BUTTON_ICON, style::TEXT_PRIMARY);
  auto* button = object->AddComponent<eng::Button>();
  button->SetTargetGraphic(image);
  eng::ColorBlock colors;
  colors.pressedColor = {0.55f, 0.55f, 0.55f, 1};
  colors.disabledColor = {1, 1, 1, style::DISABLED_ALPHA};
  button->SetColors(colors);
  if (iconOut) *iconOut = image;
  return button;
}

// Turns an existing object into a button and renames it, so the object may have been made with an
// empty name. The secondary look is two nested pills: the body in the accent colour and a
// surface-coloured one inset by the outline width, which leaves a ring. The radius assumes the
// object is PILL_BUTTON_HEIGHT high.
eng::Button* PillButton(const std::string& name, GameObject* object, const std::string& label, bool primary) {
  object->SetName(name);
  float radius = style::PILL_BUTTON_HEIGHT / 2;
  eng::Image* body = Panel(object, primary ? style::ACCENT : style::SURFACE, radius);
  if (!primary) {
    // The inner radius shrinks by the outline too, so the ring keeps its width round the ends.
    // With a height of 100 and an outline of 4, the radii are 50 and 46, and 46 is half of the
    // inner pill's height of 92.
    eng::Image* inner = Panel(Fill("Inner", object->transform(), {style::SECONDARY_BUTTON_OUTLINE, style::SECONDARY_BUTTON_OUTLINE},
                                   {style::SECONDARY_BUTTON_OUTLINE, style::SECONDARY_BUTTON_OUTLINE}),
                              style::SURFACE, radius - style::SECONDARY_BUTTON_OUTLINE);
    inner->SetRaycastTarget(false);
    body->SetColor(style::ACCENT);
  }
  Label("Label", object->transform(), label, style::FONT_BODY, style::TYPE_LABEL * style::REFERENCE_HEIGHT, true,
        primary ? style::TEXT_ON_ACCENT : style::ACCENT);
  auto* button = object->AddComponent<eng::Button>();
  button->SetTargetGraphic(body);
  eng::ColorBlock colors;
  colors.pressedColor = {0.85f, 0.85f, 0.85f, 1};
  button->SetColors(colors);
  return button;
}

ConfirmationPopup Confirmation(const std::string& panelName, Transform* root, const ConfirmationTexts& texts) {
  popup_card::CardContents contents;
  contents.panelName = panelName;
  contents.titleTerm = texts.title;
  contents.messageTerm = texts.message;
  // This order fixes the indices read below: swapping the entries would hand the caller the
  // confirming button as cancel. The actions stay empty because the caller binds them.
  contents.buttons = {{texts.cancelName, texts.cancelLabel, {}}, {texts.confirmName, texts.confirmLabel, {}}};
  contents.textsAreTerms = false;
  popup_card::Card card = popup_card::BuildPanel(root, contents);
  return {card.panel, card.buttons[0], card.buttons[1]};
}

// The clear panel covers the whole row, while the thin track and its fill are left out of hit
// testing. The fill lies inside the track, but the handle's area belongs to the row, because its
// ends are inset differently.
eng::Slider* AccentSlider(eng::GameObject* object, float rowHeight) {
  Panel(object, eng::Color::Clear());
  auto* slider = object->AddComponent<eng::Slider>();
  eng::GameObject* track =
      Place("Track", object->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0, style::SLIDER_TRACK});
  // Place gave the track a single anchor point and no width. Moving the anchors to the row's two
  // sides makes it as wide as the row and keeps its height.
  track->transform()->SetAnchors({0, 0.5f}, {1, 0.5f});
  Panel(track, style::DIVIDER, style::SLIDER_TRACK / 2)->SetRaycastTarget(false);
  eng::GameObject* fillArea = Fill("FillArea", track->transform());
  eng::Image* fill = Panel(Fill("Fill", fillArea->transform()), style::ACCENT, style::SLIDER_TRACK / 2);
  fill->SetRaycastTarget(false);
  // The area is inset by half a knob at each end, so the knob stops at the row's edges instead of
  // hanging over them. In a row 500 wide with a knob of 40, its centre runs from 20 to 480.
  eng::GameObject* handleArea =
      Fill("HandleSlideArea", object->transform(), {style::SLIDER_KNOB / 2, 0}, {style::SLIDER_KNOB / 2, 0});
  // The slider stretches the handle over the row's height; the size delta brings it to a round knob.
  eng::GameObject* handle = Place("Handle", handleArea->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {},
                                  {style::SLIDER_KNOB, style::SLIDER_KNOB - rowHeight});
  eng::Image* knob = Panel(handle, style::SURFACE, style::SLIDER_KNOB / 2);
  knob->SetShadow({{style::SHADOW.r, style::SHADOW.g, style::SHADOW.b, style::SHADOW_FLOATING.alpha},
                   {0, style::SHADOW_FLOATING.offsetY},
                   style::SHADOW_FLOATING.blur});
  slider->SetFillRect(fill->transform());
  slider->SetHandleRect(handle->transform());
  slider->SetTargetGraphic(knob);
  slider->SetWholeNumbers(true);
  return slider;
}

}  // namespace canvas_ui
