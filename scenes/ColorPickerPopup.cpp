/*
 * Assembles the colour picker: a dimmed layer, a card filled with rows from the top down, and the
 * manager that the buttons talk to. Build puts the ColorPicker on the card first, since the new
 * swatch, the field's marker and the dropper are connected to it as they are made. The touch
 * fields, gradients and number fields are only told which colour axis they stand for. The manager
 * is added last, once the swatches it needs exist, and the buttons look it up when pressed.
 */
#include "scenes/ColorPickerPopup.h"

#include <string>

#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "colour/ColorPicker.h"
#include "colour/ColorPickerManager.h"
#include "colour/ColorPickerParts.h"
#include "colour/Dropper.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GradationGraphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/SvgImage.h"
#include "platform/ui/Text.h"
#include "scenes/CanvasUi.h"
#include "scenes/ColorPickerScriptState.h"
#include "scenes/SceneValues.h"
#include "scenes/Style.h"

using eng::GameObject;
using eng::Transform;
using eng::Vec2;
using namespace canvas_ui;

namespace {

// Lengths in units of the 1920-high reference.
constexpr float kInner = style::POPUP_WIDTH - 2 * style::POPUP_PADDING;
constexpr float kTitle = style::TYPE_TITLE * style::REFERENCE_HEIGHT * 1.5f;
constexpr float kSwatchRow = style::ICON_BUTTON;
constexpr float kField = 420;
constexpr float kBar = 56;
constexpr float kBarHandle = 20;
constexpr float kBarHandleHeight = 76;
constexpr float kMarker = 56;
constexpr float kMarkerInner = 40;
constexpr float kNumberLabel = 40;
constexpr float kNumberField = 88;
constexpr float kNumberGap = style::SPACE_S;
constexpr float kCodeField = 336;
constexpr int kSwatchColumns = 9;
constexpr float kSwatch = 72;
constexpr float kSwatchGap = 12;
constexpr float kTrayPadding = style::SPACE_S;
// Room for two rows of swatches: 2 * 72 + 12 is 156, plus the padding above and below.
constexpr float kTray = 2 * kSwatch + kSwatchGap + 2 * kTrayPadding;
constexpr float kGap = style::SPACE_M;
constexpr float kSmallGap = style::SPACE_S;
// Adds up the same rows and gaps, in the same order, that Build steps through, then the gap and
// the height of the bottom buttons. A row added or removed in Build has to be added or removed
// here as well, or the last rows and the buttons, which hang from the card's bottom edge, would
// overlap or drift apart.
constexpr float kCardHeight = 2 * style::POPUP_PADDING + kTitle + kGap + kSwatchRow + kGap + kField + kGap + kBar +
                              kSmallGap + kBar + kGap + kNumberLabel + style::SPACE_XS + kNumberField + kGap +
                              kNumberField + kSmallGap + kTray + style::POPUP_BUTTONS_GAP +
                              style::PILL_BUTTON_HEIGHT;
constexpr int kDropperSortingOrder = SceneValues::CANVAS_UI_SORTING_ORDER + 100;

constexpr const char* kTitleTerm = "ColorPicker.Title";
constexpr const char* kCancelTerm = "ColorPicker.Cancel";
constexpr const char* kConfirmTerm = "ColorPicker.Confirm";
constexpr const char* kDropperHintTerm = "ColorPicker.DropperHint";

eng::ImageShadow Shadow(const style::ShadowStyle& s) {
  return {{style::SHADOW.r, style::SHADOW.g, style::SHADOW.b, s.alpha}, {0, s.offsetY}, s.blur};
}

// A typed entry replaces what the field showed: a tap selects all of it.
class SelectAllInputField : public eng::InputField {
 public:
  void OnPointerClick(eng::PointerEventData& data) override {
    InputField::OnPointerClick(data);
    // Runs after the base handling, so that whatever the tap does to the caret there does not
    // replace the selection.
    SelectAll();
  }
};

// A row of the card, `top` units below its top edge (negative), the inner width wide.
GameObject* Row(const std::string& name, Transform* card, float top, float height) {
  // Anchor and pivot are both the top centre, so a `top` of -100 puts the row's upper edge 100
  // units below the card's, whatever the row's height.
  return Place(name, card, {0.5f, 1}, {0.5f, 1}, {0, top}, {kInner, height});
}

// A child of a row at `x` units from its left edge, centred vertically.
GameObject* InRow(const std::string& name, Transform* row, float x, Vec2 size) {
  return Place(name, row, {0, 0.5f}, {0, 0.5f}, {x, 0}, size);
}

eng::Image* Disc(const std::string& name, Transform* parent, float size, eng::Color color) {
  eng::Image* disc =
      Panel(Place(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {size, size}), color, size / 2);
  // The discs lie on top of a touch field; left out of hit testing, they let a drag that starts on
  // the marker reach the field.
  disc->SetRaycastTarget(false);
  return disc;
}

eng::GradationGraphic* Gradation(GameObject* object, float radius) {
  auto* graphic = object->AddComponent<eng::GradationGraphic>();
  graphic->SetCornerRadius(radius);
  return graphic;
}

// Makes the object set the given axes of the colour from a touch, with `marker` as its pointer.
// The bars pass ColorAxis::None for y, as they pick along their length only.
GetColorInRect* TouchField(GameObject* object, ColorAxis x, ColorAxis y, Transform* marker) {
  auto* field = object->AddComponent<GetColorInRect>();
  field->X_Axis = x;
  field->Y_Axis = y;
  field->colorPointer = marker->gameObject();
  return field;
}

// The field's marker: a white ring around the colour being edited.
Transform* FieldMarker(Transform* field, ColorPicker* picker) {
  GameObject* marker = Place("Marker", field, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {kMarker, kMarker});
  Disc("Ring", marker->transform(), kMarker, style::SURFACE)->SetShadow(Shadow(style::SHADOW_FLOATING));
  // The callback stays with the picker, so it holds a checked reference to the image instead of a
  // bare pointer.
  eng::Ref<eng::Image> inner = Disc("Colour", marker->transform(), kMarkerInner, eng::Color::White());
  picker->OnChange_Color.Add([inner](eng::Color c) {
    // The marker shows the colour opaque; at an alpha of 0 the ring would otherwise look empty
    // while the hue is still being chosen.
    c.a = 1;
    if (inner) inner->SetColor(c);
  });
  return marker->transform();
}

// The handle is taller than the bar, 76 against 56, so it stands out by 10 units above and below.
Transform* BarHandle(Transform* bar) {
  GameObject* handle =
      Place("Handle", bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {kBarHandle, kBarHandleHeight});
  eng::Image* image = Panel(handle, style::SURFACE, kBarHandle / 2);
  image->SetShadow(Shadow(style::SHADOW_FLOATING));
  image->SetRaycastTarget(false);
  return handle->transform();
}

// The gradient that is drawn and the field that is touched get the same two axes. They have to
// match, or a touch would pick another colour than the one shown under it.
void SaturationValueField(Transform* card, float top, ColorPicker* picker) {
  GameObject* field = Row("SaturationValueField", card, top, kField);
  Gradation(field, style::RADIUS_SWATCH);
  auto* gradient = field->AddComponent<GradationRect>();
  gradient->X_Axis = ColorAxis::Saturation;
  gradient->Y_Axis = ColorAxis::Value;
  TouchField(field, ColorAxis::Saturation, ColorAxis::Value, FieldMarker(field->transform(), picker));
}

// The hue circle in six blended segments, one from each primary or secondary colour to the next.
void HueBar(Transform* card, float top) {
  GameObject* bar = Row("HueBar", card, top, kBar);
  constexpr int kSegments = 6;
  // Within a sixth of the hue circle, at full saturation and value, only one channel changes, and
  // it does so linearly, so a blend of the two end colours gives the hues between them. For i = 1
  // the segment covers 1/6 to 2/6 of the bar and runs from yellow to green; the last one ends in
  // red again. The casts keep the division from being done in whole numbers, which would give 0.
  for (int i = 0; i < kSegments; ++i) {
    GameObject* segment = Fill("Segment", bar->transform());
    segment->transform()->SetAnchors({static_cast<float>(i) / kSegments, 0}, {static_cast<float>(i + 1) / kSegments, 1});
    eng::Color32 from = eng::Color32::From(HSV{static_cast<float>(i) / kSegments, 1, 1, 1}.ToColor());
    eng::Color32 to = eng::Color32::From(HSV{static_cast<float>(i + 1) / kSegments, 1, 1, 1}.ToColor());
    // The first two corners share the starting colour and the last two the ending one, so the
    // blend runs along the bar.
    Gradation(segment, 0)->SetCornerColors({from, from, to, to});
  }
  TouchField(bar, ColorAxis::Hue, ColorAxis::None, BarHandle(bar->transform()));
}

// The colour from clear to opaque, over the muted surface so the clear end reads as such.
void AlphaBar(Transform* card, float top) {
  GameObject* bar = Row("AlphaBar", card, top, kBar);
  Panel(bar, style::DIVIDER);
  // The bar's own graphic is the muted surface, so the gradient needs a child of its own. That
  // child takes no touches, which leaves them to the touch field on the bar.
  GameObject* overlay = Fill("Alpha", bar->transform());
  Gradation(overlay, 0)->SetRaycastTarget(false);
  auto* gradient = overlay->AddComponent<GradationRect>();
  gradient->useAlpha = true;
  gradient->X_Axis = ColorAxis::Alpha;
  TouchField(bar, ColorAxis::Alpha, ColorAxis::None, BarHandle(bar->transform()));
}

// Adds the background, the text and the input component to `object`. The text has to exist before
// it is handed to the field, and it starts empty.
eng::InputField* TextField(GameObject* object, eng::InputField::ContentType type) {
  Panel(object, style::SURFACE_MUTED, style::RADIUS_SWATCH);
  auto* field = object->AddComponent<SelectAllInputField>();
  eng::Text* text = Label("Text", object->transform(), "", style::FONT_BODY, style::TYPE_BODY * style::REFERENCE_HEIGHT,
                          true, style::TEXT_PRIMARY);
  field->SetTextComponent(text);
  field->SetContentType(type);
  field->caretColor = style::ACCENT;
  return field;
}

void NumberFields(Transform* card, float top) {
  struct Entry {
    const char* label;
    const char* name;
    ColorAxis axis;
  };
  constexpr Entry kEntries[] = {
      {"R", "PickerRed", ColorAxis::Red},        {"G", "PickerGreen", ColorAxis::Green},
      {"B", "PickerBlue", ColorAxis::Blue},      {"H", "PickerHue", ColorAxis::Hue},
      {"S", "PickerSaturation", ColorAxis::Saturation}, {"V", "PickerValue", ColorAxis::Value},
  };
  constexpr int kCount = static_cast<int>(std::size(kEntries));
  // What is left of the inner width after the gaps, split evenly. With an inner width of 800 and
  // gaps of 16, each column is (800 - 80) / 6 = 120 wide, and they start at 0, 136, 272 and so on,
  // the last ending at 800.
  constexpr float kWidth = (kInner - (kCount - 1) * kNumberGap) / kCount;
  GameObject* labels = Row("NumberLabels", card, top, kNumberLabel);
  GameObject* fields = Row("NumberFields", card, top - kNumberLabel - style::SPACE_XS, kNumberField);
  for (int i = 0; i < kCount; ++i) {
    float x = i * (kWidth + kNumberGap);
    Label("Label", InRow("Label", labels->transform(), x, {kWidth, kNumberLabel})->transform(), kEntries[i].label,
          style::FONT_BODY, style::TYPE_CAPTION * style::REFERENCE_HEIGHT, true, style::TEXT_SECONDARY);
    GameObject* object = InRow(kEntries[i].name, fields->transform(), x, {kWidth, kNumberField});
    eng::InputField* input = TextField(object, eng::InputField::ContentType::DecimalNumber);
    input->SetCharacterLimit(6);
    auto* number = object->AddComponent<ColorInputField>();
    // The axis is all that tells one number field from another; the input component is shared in
    // kind and knows nothing of colours.
    number->Property = kEntries[i].axis;
    number->inputField = input;
  }
}

// Makes one swatch for MemoryColor. It is switched off before its components are added and
// returned that way, so showing it is left to the code that asked for it. Its position is not set
// here, as the tray's grid lays it out.
GameObject* MakeSwatch(Transform* tray) {
  GameObject* swatch = Place("PickerSwatch", tray, {0, 1}, {0.5f, 0.5f}, {}, {kSwatch, kSwatch});
  swatch->SetActive(false);
  Gradation(swatch, style::RADIUS_SWATCH);
  swatch->AddComponent<GradationUI>()->useAlpha = true;
  swatch->AddComponent<eng::Button>();
  return swatch;
}

MemoryColor* SwatchTray(Transform* card, float top) {
  GameObject* tray = Row("Swatches", card, top, kTray);
  Panel(tray, style::SURFACE_MUTED, style::RADIUS_SWATCH)->SetRaycastTarget(false);
  auto* grid = tray->AddComponent<eng::GridLayoutGroup>();
  grid->SetCellSize({kSwatch, kSwatch});
  grid->SetSpacing({kSwatchGap, kSwatchGap});
  grid->SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount, kSwatchColumns);
  // Centres the columns: nine swatches and eight gaps take 9 * 72 + 8 * 12 = 744 units, and half
  // of the rest goes to each side. With an inner width of 900 that is 78. An inner width below 744
  // would make the padding negative.
  constexpr float kSide = (kInner - kSwatchColumns * kSwatch - (kSwatchColumns - 1) * kSwatchGap) / 2;
  grid->SetPadding({kSide, kSide, kTrayPadding, kTrayPadding});
  auto* memory = tray->AddComponent<MemoryColor>();
  // A function rather than a finished object, so each call makes a new swatch under the parent it
  // is given.
  memory->buttonTemplate = [](Transform* row) { return MakeSwatch(row); };
  return memory;
}

// The dropper's overlay: its own canvas over everything, caught before every other canvas, clear
// but for a hint at the top that the next tap picks a colour.
GameObject* DropperOverlay() {
  // Created without a parent, so the overlay is not part of the popup's panel and does not follow
  // that panel's visibility or canvas group.
  GameObject* root = GameObject::Create("DropperOverlay");
  root->SetLayer(eng::Layers::NameToLayer(SceneValues::UI_LAYER));
  auto* canvas = root->AddComponent<eng::Canvas>();
  canvas->SetReferenceHeight(style::REFERENCE_HEIGHT);
  canvas->SetSortingOrder(kDropperSortingOrder);
  root->AddComponent<DropperGraphicRaycaster>();
  GameObject* catcher = Fill("DropperCatcher", root->transform());
  // The clear panel spans the whole overlay and shares its object with DropperGetColor, so the tap
  // can land anywhere on the screen.
  Panel(catcher, eng::Color::Clear());
  catcher->AddComponent<DropperGetColor>();
  GameObject* hint = Place("Hint", catcher->transform(), {0.5f, 1}, {0.5f, 1}, {0, -style::SPACE_L},
                           {style::POPUP_WIDTH * 0.75f, style::PILL_BUTTON_HEIGHT});
  Panel(hint, style::SURFACE, style::PILL_BUTTON_HEIGHT / 2)->SetShadow(Shadow(style::SHADOW_FLOATING));
  GameObject* hintLabel = Fill("Label", hint->transform(), {style::PILL_BUTTON_PADDING_X, 0},
                               {style::PILL_BUTTON_PADDING_X, 0});
  LanguageManager::BindText(Label("Text", hintLabel->transform(), "", style::FONT_BODY,
                                  style::TYPE_LABEL * style::REFERENCE_HEIGHT, true, style::TEXT_PRIMARY),
                            kDropperHintTerm);
  return root;
}

// The two swatches that Build passes to the manager, in the forms its fields take: the old one as
// an image, the new one as an object.
struct SwatchRow {
  eng::Image* oldColor;
  GameObject* newColor;
};

SwatchRow Swatches(Transform* card, float top, ColorPicker* picker, eng::CanvasGroup* group) {
  GameObject* row = Row("ColourSwatches", card, top, kSwatchRow);
  // Two equal swatches share what the dropper button and the gaps leave. With an inner width of
  // 900, a button of 100, kGap 30 and SPACE_XS 10, each is 380 wide: they cover 0 to 380 and 390
  // to 770, and the button takes 800 to 900.
  constexpr float kWidth = (kInner - style::ICON_BUTTON - kGap - style::SPACE_XS) / 2;
  eng::Image* oldColor =
      Panel(InRow("OldColor", row->transform(), 0, {kWidth, kSwatchRow}), eng::Color::White(), style::RADIUS_SWATCH);
  GameObject* newColor = InRow("NewColor", row->transform(), kWidth + style::SPACE_XS, {kWidth, kSwatchRow});
  eng::Ref<eng::Image> newImage = Panel(newColor, eng::Color::White(), style::RADIUS_SWATCH);
  // The new swatch follows each change with its alpha kept, unlike the field's marker.
  picker->OnChange.Add([newImage](eng::Color c) {
    if (newImage) newImage->SetColor(c);
  });

  eng::SvgImage* icon = nullptr;
  eng::Button* button = IconButton("PickerDropper", row->transform(), {1, 0.5f}, {-style::ICON_BUTTON / 2, 0},
                                   style::ICON_PIPETTE, &icon);
  // The dropper sits on a row inside the card because the script state searches for it below the
  // picker's object. It receives the overlay as a function to call, and the canvas group of the
  // whole panel as the part that steps aside.
  auto* dropper = row->AddComponent<Dropper>();
  dropper->dropperCanvas = DropperOverlay;
  dropper->ActiveColor = style::ACCENT;
  dropper->DropperButton = button;
  dropper->graph = icon;
  dropper->stepAside = group;
  dropper->colorPicker = picker;
  return {oldColor, newColor};
}

void CodeAndSwatchButtons(Transform* card, float top, MemoryColor* memory) {
  GameObject* row = Row("CodeRow", card, top, kNumberField);
  GameObject* code = InRow("PickerCode", row->transform(), 0, {kCodeField, kNumberField});
  auto* codeField = code->AddComponent<ColorCodeField>();
  codeField->inputField = TextField(code, eng::InputField::ContentType::Standard);
  struct Entry {
    const char* name;
    const char* icon;
    void (MemoryColor::*action)();
  };
  constexpr Entry kButtons[] = {
      {"PickerAddSwatch", style::ICON_INCREASE, &MemoryColor::AddButton},
      {"PickerDeleteSwatch", style::ICON_DECREASE, &MemoryColor::DeleteButton},
      {"PickerClearSwatches", style::ICON_CLEAR, &MemoryColor::Clear},
  };
  // The buttons keep a checked reference, so a press after the tray is destroyed does nothing.
  eng::Ref<MemoryColor> memoryRef = memory;
  float x = -style::ICON_BUTTON / 2;
  // Goes from the last entry to the first because x starts at the row's right edge and moves left,
  // which leaves add, delete and clear reading from left to right. With buttons of 100 and a
  // spacing of 10, clear is centred at -50, delete at -160 and add at -270.
  for (int i = static_cast<int>(std::size(kButtons)) - 1; i >= 0; --i, x -= style::ICON_BUTTON + style::SPACE_XS) {
    // Copied out of the table so that the callback owns its value; the loop variable is gone by
    // the time of a press.
    auto action = kButtons[i].action;
    IconButton(kButtons[i].name, row->transform(), {1, 0.5f}, {x, 0}, kButtons[i].icon)->onClick.Add([memoryRef, action] {
      if (MemoryColor* live = memoryRef.get()) (live->*action)();
    });
  }
}

void CancelAndConfirm(Transform* card) {
  constexpr float kButtonWidth = (kInner - style::POPUP_BUTTON_SPACING) / 2;
  // The distance of each button's centre from the card's middle. With an inner width of 900 and a
  // spacing of 20, the buttons are 440 wide and `half` is 230, so Cancel covers -450 to -10 and
  // Confirm 10 to 450.
  float half = (kButtonWidth + style::POPUP_BUTTON_SPACING) / 2;
  auto button = [&](const std::string& name, const char* term, float x, bool primary) {
    // The name is left empty here because PillButton sets it.
    GameObject* place = Place("", card, {0.5f, 0}, {0.5f, 0}, {x, style::POPUP_PADDING},
                              {kButtonWidth, style::PILL_BUTTON_HEIGHT});
    eng::Button* pill = PillButton(name, place, "", primary);
    // The pill is made with an empty label, which is then found among its children and bound to
    // the term, so the language manager supplies the text.
    LanguageManager::BindText(pill->gameObject()->GetComponentInChildren<eng::Text>(true), term);
    return pill;
  };
  button("PickerCancel", kCancelTerm, -half, false)->onClick.Add([] {
    if (ColorPickerManager* manager = ColorPickerManager::Instance()) manager->CloseColorPicker();
  });
  button("PickerConfirm", kConfirmTerm, half, true)->onClick.Add([] {
    if (ColorPickerManager* manager = ColorPickerManager::Instance()) manager->SelectNewColor();
  });
}

}  // namespace

void ColorPickerPopup::Build(Transform* root) {
  GameObject* parent = Fill("ColorPickerPopupParent", root);
  GameObject* panel = Fill("ColorPickerPopup", parent->transform());
  auto* group = panel->AddComponent<eng::CanvasGroup>();
  // Made before the card, so the card lies over it and only the area around the card belongs to
  // the closing button.
  GameObject* outside = Fill("PickerOutside", panel->transform());
  Panel(outside, style::DIM_OVERLAY);
  outside->AddComponent<eng::Button>()->onClick.Add([] {
    if (ColorPickerManager* manager = ColorPickerManager::Instance()) manager->CloseColorPicker();
  });

  GameObject* cardObject = PopupCard(panel->transform(), kCardHeight);
  auto* picker = cardObject->AddComponent<ColorPicker>();
  Transform* card = cardObject->transform();
  // The upper edge of the next row, measured from the card's top and growing more negative; after
  // each row its height and the following gap are taken off.
  float top = -style::POPUP_PADDING;
  LanguageManager::BindText(Label("Text", Row("Title", card, top, kTitle)->transform(), "", style::FONT_TITLE,
                                  style::TYPE_TITLE * style::REFERENCE_HEIGHT, true, style::TEXT_PRIMARY),
                            kTitleTerm);
  top -= kTitle + kGap;
  SwatchRow swatches = Swatches(card, top, picker, group);
  top -= kSwatchRow + kGap;
  SaturationValueField(card, top, picker);
  top -= kField + kGap;
  HueBar(card, top);
  top -= kBar + kSmallGap;
  AlphaBar(card, top);
  top -= kBar + kGap;
  NumberFields(card, top);
  top -= kNumberLabel + style::SPACE_XS + kNumberField + kGap;
  // The tray lies below the code row but is built first, because the row's buttons act on its
  // MemoryColor. Its position is therefore worked out from the code row's top.
  MemoryColor* memory = SwatchTray(card, top - kNumberField - kSmallGap);
  CodeAndSwatchButtons(card, top, memory);
  CancelAndConfirm(card);

  // The manager sits on the parent, while the popup manager is given the panel inside it. Hiding
  // the panel alone leaves the manager's object active.
  auto* manager = parent->AddComponent<ColorPickerManager>();
  manager->popupColorPickerParent = parent;
  manager->colorPicker = picker;
  manager->oldColor = swatches.oldColor;
  manager->newColor = swatches.newColor;
  PopupManager::Instance()->RegisterPopupScreen(PopupType::ColorPicker, panel);
  ColorPickerScriptState::Register(manager, memory);
}
