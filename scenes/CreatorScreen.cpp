/*
 * Adds the mandala drawing screen to a canvas scene that already exists. Build looks up the canvas
 * objects by name, so it has to run after they are made. It puts MandalaCreator on an inactive
 * object, creates the tools, guides, bars and popups, filling the creator's fields on the way,
 * hands the bars to WindowManager, and activates the creator last. Later input goes from the
 * controls to the MandalaCreator singleton, looked up at the time of the event; undo and redo go
 * to DrawerMain instead.
 */
#include "scenes/CreatorScreen.h"

#include <algorithm>
#include <string>

#include "canvas/DrawerMain.h"
#include "canvas/ZoomContainer.h"
#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "colour/SliderToText.h"
#include "colour/UndoClickShow.h"
#include "creator/FreehandMandalaDrawer.h"
#include "creator/MandalaCreator.h"
#include "creator/MirroredMandalaDrawer.h"
#include "creator/ShapeMandalaDrawers.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/lines/LineRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SvgImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "scenes/CanvasUi.h"
#include "scenes/Style.h"
#include "session/WindowManager.h"

using eng::GameObject;
using eng::Transform;
using eng::Vec2;
using namespace canvas_ui;

namespace {

constexpr float kToolRowHeight = style::TOOL_BAR_HEIGHT;
constexpr float kSliderRowHeight = style::SELECT_BAR_HEIGHT;
// The slider row is pinned to the top of this area and the tool bar to its bottom, so the sum
// makes them meet without a gap.
constexpr float kBottomHeight = kToolRowHeight + kSliderRowHeight;
constexpr float kNumberWidth = 112;
constexpr float kGuideLineWidth = 2;
// Each segment spans 360 / 96 = 3.75 degrees, fine enough for the ring to look round.
constexpr int kRingSegments = 96;
// The round area keeps this far inside the viewport's shorter side.
constexpr float kRingMargin = style::SPACE_M;

// Ends a segment drag: the tools adopt the count only when the finger lifts.
class SegmentSliderRelease : public eng::Component, public eng::PointerUpHandler {
 public:
  bool WantsUpdate() const override { return false; }
  // Reads no position from the event: the creator already has the slider and takes the count from
  // the drag that just ended.
  void OnPointerUp(eng::PointerEventData& /*data*/) override {
    if (MandalaCreator* creator = MandalaCreator::Instance()) creator->SetNumberOfSegmentsFromSliderEndDrag();
  }
};

// `top` sets anchor and pivot together, so the bar grows inwards from the screen edge it is pinned
// to. The width of 0 is relative to anchors stretched across the parent, which makes the bar full
// width.
eng::Image* Bar(const std::string& name, Transform* screen, bool top, float height) {
  GameObject* bar = Place(name, screen, {0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f}, {}, {0, height});
  bar->transform()->SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
  eng::Image* image = Panel(bar, style::SURFACE);
  const style::ShadowStyle& shadow = top ? style::SHADOW_TOP_BAR : style::SHADOW_BOTTOM_BAR;
  image->SetShadow({{style::SHADOW.r, style::SHADOW.g, style::SHADOW.b, shadow.alpha}, {0, shadow.offsetY}, shadow.blur});
  return image;
}

// The make-page button in two looks: the accent disc while a design exists, a faded icon otherwise.
void MakePageButton(Transform* bar, float edge, MandalaCreator* creator) {
  // Both looks are built on the same spot. Neither is hidden here; the creator receives both
  // objects below so that it can show the one that fits.
  eng::Button* active = IconButton("MakePageActive", bar, {1, 0.5f}, {-edge, 0}, style::ICON_MAKE_PAGE);
  eng::Image* disc = Panel(Fill("Disc", active->transform()), style::ACCENT, style::ICON_BUTTON / 2);
  disc->SetRaycastTarget(false);
  // Fill adds the disc after the icon, which would cover it; as first sibling it is drawn beneath.
  // It also ignores taps, leaving them to the button.
  disc->transform()->SetAsFirstSibling();
  if (auto* icon = active->gameObject()->GetComponentInChildren<eng::SvgImage>()) icon->SetColor(style::TEXT_ON_ACCENT);
  active->onClick.Add([] { MandalaCreator::Instance()->BtnMakeColoringPage(); });
  eng::SvgImage* faded = nullptr;
  eng::Button* inactive = IconButton("MakePageInactive", bar, {1, 0.5f}, {-edge, 0}, style::ICON_MAKE_PAGE, &faded);
  if (faded) faded->SetColor({style::TEXT_SECONDARY.r, style::TEXT_SECONDARY.g, style::TEXT_SECONDARY.b, style::DISABLED_ALPHA});
  // The faded look is a real button that can't be pressed, so it needs no click handler.
  inactive->SetInteractable(false);
  creator->activeOkButton = active->gameObject();
  creator->inactiveOkButton = inactive->gameObject();
}

// Undo, or redo (greyed while there is nothing to redo), `x` from the bar's right edge.
void HistoryButton(const char* name, Transform* bar, float x, const char* icon, bool redo) {
  eng::Button* button = IconButton(name, bar, {1, 0.5f}, {x, 0}, icon);
  undoClickShow* shown = button->gameObject()->AddComponent<undoClickShow>();
  // Tells the component which of the two histories its button stands for.
  if (shown) shown->isRedo = redo;
  eng::Ref<undoClickShow> punch = shown;
  // The Ref covers only the animation: if that component is gone, the undo or redo still happens.
  button->onClick.Add([punch, redo] {
    if (punch) punch->showRotateAndBack();
    if (redo) DrawerMain::Instance()->RedoLastDraw();
    else DrawerMain::Instance()->UndoLastDraw();
  });
}

GameObject* BuildTopBar(Transform* screen, MandalaCreator* creator) {
  eng::Image* bar = Bar("CreatorTopBar", screen, true, style::TOP_BAR_HEIGHT);
  Transform* t = bar->transform();
  // The distance from the bar's side to a button's centre. It serves the home button on the left
  // and, negated, the make-page button on the right.
  float edge = style::BAR_PADDING_X + style::ICON_BUTTON / 2;
  eng::Button* home = IconButton("CreatorHome", t, {0, 0.5f}, {edge, 0}, style::ICON_HOME);
  home->onClick.Add([] {
    // The view zooms out before the creator hears of the tap, so whatever it does about leaving
    // starts after that call.
    ZoomContainer::Instance()->ZoomOut();
    MandalaCreator::Instance()->handleHomeButtonWhenCreating();
  });
  MakePageButton(t, edge, creator);
  // The spacing between button centres. From the right edge the order is make page, redo, undo, at
  // `edge`, `edge` + `step` and `edge` + 2 * `step`, so undo ends up to the left of redo.
  const float step = style::ICON_BUTTON + style::SPACE_XS;
  HistoryButton("CreatorRedo", t, -edge - step, style::ICON_REDO, true);
  HistoryButton("CreatorUndo", t, -edge - 2 * step, style::ICON_UNDO, false);
  return bar->gameObject();
}

// One tool of the row. `select` is the creator's method for it and takes the toggle's state, so it
// is told about being left as well as being chosen.
struct ToolEntry {
  const char* name;
  const char* icon;
  void (MandalaCreator::*select)(bool);
};

// The order here is the order on screen, from left to right. A new tool needs its entry here and
// its drawer object in Build.
constexpr ToolEntry kTools[] = {
    {"CreatorFreehand", style::ICON_FREEHAND, &MandalaCreator::setDrawerToFreehand},
    {"CreatorMirror", style::ICON_MIRROR, &MandalaCreator::setDrawerToSymmetry},
    {"CreatorLine", style::ICON_LINE, &MandalaCreator::setDrawerToStraight},
    {"CreatorEllipse", style::ICON_ELLIPSE, &MandalaCreator::setDrawerToEllipse},
    {"CreatorDiamond", style::ICON_DIAMOND, &MandalaCreator::setDrawerToSquare},
    {"CreatorTriangle", style::ICON_TRIANGLE, &MandalaCreator::setDrawerToTriangle},
};
// Has to equal one of the names above; otherwise no toggle starts switched on.
constexpr const char* kStartTool = "CreatorMirror";

void ToolToggle(const ToolEntry& entry, Transform* row, eng::ToggleGroup* group) {
  GameObject* slot = Place(std::string(entry.name) + "Slot", row, {0, 1}, {0.5f, 0.5f}, {}, {});
  // The slots share the row's width equally, while the button inside each keeps its fixed round
  // size in the middle.
  slot->AddComponent<eng::LayoutElement>()->SetFlexibleWidth(1);
  GameObject* object =
      Place(entry.name, slot->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {style::ICON_BUTTON, style::ICON_BUTTON});
  Panel(object, eng::Color::Clear(), style::ICON_BUTTON / 2);
  eng::Image* selected = Panel(Fill("Selected", object->transform()), style::ACCENT_SOFT, style::ICON_BUTTON / 2);
  selected->SetRaycastTarget(false);
  // Making a std::string of the name compares the characters and not the two pointers.
  const bool on = std::string(entry.name) == kStartTool;
  eng::SvgImage* icon =
      Icon(object->transform(), entry.icon, style::ICON_BUTTON_ICON, on ? style::ACCENT : style::TEXT_SECONDARY);
  auto* toggle = object->AddComponent<eng::Toggle>();
  toggle->SetGraphic(selected);
  toggle->SetGroup(group);
  // Set without a notification, because the creator is still inactive while the screen is built.
  // That is also why the icon above gets its starting colour directly.
  toggle->SetIsOnWithoutNotify(on);
  eng::Ref<eng::SvgImage> iconRef = icon;
  auto select = entry.select;
  // Runs for both changes of state: with false the icon goes grey and the creator's method hears
  // that the tool is off, with true the opposite.
  toggle->onValueChanged.Add([iconRef, select](bool isOn) {
    if (iconRef) iconRef->SetColor(isOn ? style::ACCENT : style::TEXT_SECONDARY);
    (MandalaCreator::Instance()->*select)(isOn);
  });
}

void BuildSegmentSlider(Transform* row, MandalaCreator* creator) {
  // The slider stops exactly where the number begins: the number is kNumberWidth wide and ends
  // BAR_PADDING_X from the right edge, so its left side lies at the sum of the two.
  const float left = style::SCREEN_MARGIN, right = style::BAR_PADDING_X + kNumberWidth;
  GameObject* sliderObject = Fill("SegmentSlider", row, {left, 0}, {right, 0});
  eng::Slider* slider = canvas_ui::AccentSlider(sliderObject, kSliderRowHeight);
  slider->SetRange(CreatorScreen::MIN_SEGMENTS, CreatorScreen::MAX_SEGMENTS);
  // No listener is told of this starting value, so the number's text is set to the same constant
  // by hand further down.
  slider->SetValueWithoutNotify(MandalaCreator::START_NUMBER_OF_SEGMENTS);
  // Sits on the slider's own object to receive the lifting of the finger that dragged it.
  sliderObject->AddComponent<SegmentSliderRelease>();

  GameObject* numberObject =
      Place("SegmentNumber", row, {1, 0.5f}, {1, 0.5f}, {-style::BAR_PADDING_X, 0}, {kNumberWidth, kSliderRowHeight});
  eng::Text* text = Label("Text", numberObject->transform(), "", style::FONT_BODY,
                          style::TYPE_LABEL * style::REFERENCE_HEIGHT, true, style::TEXT_PRIMARY);
  auto* number = numberObject->AddComponent<SliderToText>();
  number->text = text;
  number->SetText(MandalaCreator::START_NUMBER_OF_SEGMENTS);
  eng::Ref<SliderToText> numberRef = number;
  // Runs throughout a drag: it keeps the number current and passes the value on as a preview. The
  // final count is taken by SegmentSliderRelease.
  slider->onValueChanged.Add([numberRef](float value) {
    if (numberRef) numberRef->SetText(value);
    MandalaCreator::Instance()->SetNumberOfSegmentsFromSlider(value);
  });
  // The creator needs the slider itself, since the call at the end of a drag carries no value.
  creator->segmentSlider = slider;
}

GameObject* BuildBottomBar(Transform* screen, MandalaCreator* creator) {
  GameObject* bottom = Place("CreatorBottomBars", screen, {0.5f, 0}, {0.5f, 0}, {}, {0, kBottomHeight});
  bottom->transform()->SetAnchors({0, 0}, {1, 0});
  Panel(bottom, style::SURFACE);
  GameObject* sliderRow = Place("SegmentRow", bottom->transform(), {0.5f, 1}, {0.5f, 1}, {}, {0, kSliderRowHeight});
  sliderRow->transform()->SetAnchors({0, 1}, {1, 1});
  BuildSegmentSlider(sliderRow->transform(), creator);
  Transform* toolBar = Bar("CreatorToolBar", bottom->transform(), false, kToolRowHeight)->transform();
  GameObject* row = Fill("CreatorToolRow", toolBar);
  row->AddComponent<eng::HorizontalLayoutGroup>()->SetPadding({style::BAR_PADDING_X, style::BAR_PADDING_X, 0, 0});
  // The group sits on the bar and is handed to each toggle, so the six act as one choice although
  // each lies in its own slot.
  auto* group = toolBar->gameObject()->AddComponent<eng::ToggleGroup>();
  for (const ToolEntry& entry : kTools) ToolToggle(entry, row->transform(), group);
  return bottom;
}

// The guide lines and the round area lie over the drawing, in its space, so they follow zoom and
// pan with the strokes; their meshes are made in their own space before they are turned.
eng::LineRenderer* GuideLine(const std::string& name, Transform* parent, int points) {
  eng::LineRenderer* line = eng::LineRenderer::Create(name, points, kGuideLineWidth, eng::LineJoins::Fill, parent);
  line->SetSortingLayerName("Background");
  line->SetSortingOrder(0);
  return line;
}

void BuildGuides(Transform* guides, float radius, MandalaCreator* creator) {
  // A closed ring of 96 segments needs 97 points, the last one lying on the first.
  eng::LineRenderer* ring = GuideLine("CreatorRound", guides, kRingSegments + 1);
  const Vec2 origin = guides->TransformPoint({0, 0});
  ring->MakeEllipse(origin, radius, radius, kRingSegments, 0);
  // Takes the index of the last point to draw, not a number of points: 96 for the ring's 97
  // points, and 1 for a guide line's two.
  ring->SetDrawEnd(kRingSegments);
  ring->SetColor(creator->passiveHelperLineColor);
  ring->Draw();
  creator->helperLinesParent = guides;
  // The creator calls this whenever it needs a guide line, after this function has returned, so
  // the radius is captured by value. Each line runs from the parent's origin straight up to the
  // ring; turning it is left to the caller, and so is its colour.
  creator->helperLineMaster = [radius](Transform* parent) {
    eng::LineRenderer* line = GuideLine("GuideLine", parent, 2);
    line->points()[0] = parent->TransformPoint({0, 0});
    line->points()[1] = parent->TransformPoint({0, radius});
    line->SetDrawEnd(1);
    line->Draw();
    return line->gameObject();
  };
}

// Puts one drawing tool on an object of its own. The names come from MandalaCreator's constants,
// so both sides use the same ones.
template <class T>
void AddTool(eng::Scene& scene, const char* objectName) {
  GameObject::CreateIn(scene, objectName)->AddComponent<T>();
}

void BuildPopups(Transform* uiRoot, PopupManager& popups) {
  // The texts are looked up once, while building, with the English wording passed beside each key.
  // The fields run title, message, then object name and label of the cancel button and of the
  // confirm button.
  ConfirmationPopup make = Confirmation(
      "MakeColoringpageOfMandalaPopup", uiRoot,
      {LanguageManager::GetTranslatedText("Popup.MakePage.Title", "Colour your design?"),
       LanguageManager::GetTranslatedText("Popup.MakePage.Message",
                                          "Your design becomes a new page in My designs, ready to colour."),
       "KeepDrawing", LanguageManager::GetTranslatedText("Popup.MakePage.Cancel", "Keep drawing"), "MakePage",
       LanguageManager::GetTranslatedText("Popup.MakePage.Confirm", "Colour it")});
  // Backing out only closes the popup, so the drawing goes on as it was.
  make.cancel->onClick.Add([] { PopupManager::Instance()->ClosePopup(PopupType::MakeColoringpageOfMandala); });
  make.confirm->onClick.Add([] { MandalaCreator::Instance()->BtnCreateMandalaColoringPage(); });
  popups.RegisterPopupScreen(PopupType::MakeColoringpageOfMandala, make.panel);

  ConfirmationPopup leave = Confirmation(
      "SaveMandalaGoingHomePopup", uiRoot,
      {LanguageManager::GetTranslatedText("Popup.SaveDesign.Title", "Keep your design?"),
       LanguageManager::GetTranslatedText("Popup.SaveDesign.Message", "Save it in My designs before you leave."),
       "DontSaveDesign", LanguageManager::GetTranslatedText("Popup.SaveDesign.No", "No"), "SaveDesign",
       LanguageManager::GetTranslatedText("Popup.SaveDesign.Yes", "Save")});
  // Both answers go to the creator, as "No" also has to carry on with leaving and not just close
  // the popup.
  leave.cancel->onClick.Add([] { MandalaCreator::Instance()->handleNoButtonOnSavePopup(); });
  leave.confirm->onClick.Add([] { MandalaCreator::Instance()->handleYesButtonOnSavePopup(); });
  popups.RegisterPopupScreen(PopupType::SaveMandalaGoingHome, leave.panel);
}

}  // namespace

void CreatorScreen::Build(eng::Scene& scene) {
  GameObject* screenObject = GameObject::FindIncludingInactive("CanvasScreen");
  GameObject* contentObject = GameObject::FindIncludingInactive("CanvasContent");
  GameObject* frameObject = GameObject::FindIncludingInactive("ColoringPageGUIFrame");
  GameObject* uiObject = GameObject::FindIncludingInactive("CanvasUI");
  WindowManager* windows = WindowManager::Instance();
  // Checked before anything is created, so a scene that lacks one of these is left exactly as it
  // was.
  if (!screenObject || !contentObject || !frameObject || !uiObject || !windows) return;
  Transform* screen = screenObject->transform();

  GameObject* creatorObject = GameObject::CreateIn(scene, "MandalaCreator");
  // Kept inactive while its fields are filled; the last line of this method switches it on, when
  // the tool objects, guides, slider and buttons are in place.
  creatorObject->SetActive(false);
  auto* creator = creatorObject->AddComponent<MandalaCreator>();
  AddTool<FreehandMandalaDrawer>(scene, MandalaCreator::FREEHAND_OBJECT);
  AddTool<StraightLineMandalaDrawer>(scene, MandalaCreator::STRAIGHT_OBJECT);
  AddTool<EllipseMandalaDrawer>(scene, MandalaCreator::ELLIPSE_OBJECT);
  AddTool<DiamondMandalaDrawer>(scene, MandalaCreator::DIAMOND_OBJECT);
  AddTool<TriangleMandalaDrawer>(scene, MandalaCreator::TRIANGLE_OBJECT);
  AddTool<MirroredMandalaDrawer>(scene, MandalaCreator::MIRROR_OBJECT);

  GameObject* surface = GameObject::Create("MandalaCreatorCanvas", contentObject->transform());
  surface->transform()->MakeRect();
  creator->creatorCanvas = surface->transform();
  auto corners = frameObject->transform()->GetWorldCorners();
  // Corners 0 and 2 are opposite each other, so their differences are the frame's width and
  // height. A frame of 1080 by 1400 gives a side of 1080 and a radius of 540 less the margin.
  const float side = std::min(corners[2].x - corners[0].x, corners[2].y - corners[0].y);
  GameObject* guides = GameObject::Create("MandalaCreationHelperLines", contentObject->transform());
  // The floor of 1 keeps the radius positive when the frame is very small or has no size yet.
  BuildGuides(guides->transform(), std::max(side / 2 - kRingMargin, 1.0f), creator);

  GameObject* topBar = BuildTopBar(screen, creator);
  GameObject* bottomBars = BuildBottomBar(screen, creator);
  // Without a popup manager the two dialogs are left out and the rest of the screen is still
  // built.
  if (PopupManager* popups = PopupManager::Instance()) BuildPopups(uiObject->transform(), *popups);

  windows->FunctionBarCreatorTools = topBar;
  windows->SelectBarCreatorTools = bottomBars;
  windows->MandalaCreationHelperLines = guides;
  windows->FunctionBarColoringTools = GameObject::FindIncludingInactive("TopBar");
  windows->SelectBarColoringTools = GameObject::FindIncludingInactive("BottomBars");
  // Called once all the bars and guides are assigned, since it switches between the two sets. The
  // scene starts with the colouring tools showing.
  windows->SetGuiForMandalaCreation(false);
  creatorObject->SetActive(true);
}
