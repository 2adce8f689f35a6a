/*
 * Builds a test screen with one of each common UI control and publishes the state of those
 * controls as named reports. The helpers at the top assemble single controls out of plain
 * rectangles; Build places them on a canvas, connects their handlers and then registers the
 * reports. Handlers and reports outlive the Build call, so they share counters through shared
 * pointers and hold controls through references that they test before use. RegisterUiTestScene
 * makes the screen loadable by name and adds a script command that opens it.
 */
#include "scenes/UiTestScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/backend/Backend.h"
#include "platform/backend/ScriptCommands.h"
#include "platform/backend/StateReport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenKeyboard.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SvgImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Rect;
using eng::Transform;
using eng::Vec2;

// The screen is laid out on a 360 x 640 reference, scaled with the window height.
constexpr float REFERENCE_HEIGHT = 640;
constexpr Color BACKGROUND{1.0f, 0.973f, 0.941f};
constexpr Color INK{0.306f, 0.239f, 0.357f};
constexpr Color ACCENT{0.910f, 0.455f, 0.400f};
constexpr Color CARD{1, 1, 1};
constexpr Color TRACK{0.898f, 0.851f, 0.831f};
// The ink colour at a quarter of its opacity; a change to INK has to be repeated here by hand.
constexpr Color SHADOW{0.306f, 0.239f, 0.357f, 0.25f};
constexpr const char* FONT = "Lato";
// With the spacing and the 8 units of padding at both ends the rows need 20 * 40 + 19 * 6 + 16 =
// 930 units, far more than the 240 of the list, so there is something to scroll.
constexpr int LIST_ROWS = 20;
constexpr float ROW_HEIGHT = 40;
constexpr float ROW_SPACING = 6;
constexpr const char* STAR_ICON =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)"
    R"(<path fill="#ffffff" d="M12 2l2.9 6.9 7.1.6-5.4 4.7 1.6 7-6.2-3.8-6.2 3.8 1.6-7L2 9.5l7.1-.6z"/></svg>)";

int uiLayer() { return eng::Layers::NameToLayer("UI"); }

// Anchors and pivot all sit at the lower left corner, so `r` is measured from the parent's lower
// left with y going up, in reference units. Callers that want stretching override the anchors
// afterwards.
GameObject* Rectangle(const std::string& name, Transform* parent, Rect r) {
  GameObject* g = GameObject::Create(name, parent);
  g->SetLayer(uiLayer());
  Transform* t = g->transform();
  t->MakeRect();
  t->SetAnchors({0, 0}, {0, 0});
  t->SetPivot({0, 0});
  t->SetSizeDelta({r.width, r.height});
  t->SetAnchoredPosition({r.x, r.y});
  return g;
}

// Fills its parent, inset by `inset` on every side.
GameObject* Filling(const std::string& name, Transform* parent, float inset = 0) {
  // The empty rectangle is only a start: once the anchors span the parent, the two offsets set
  // both size and position.
  GameObject* g = Rectangle(name, parent, {});
  g->transform()->SetAnchors({0, 0}, {1, 1});
  g->transform()->SetOffsetMin({inset, inset});
  g->transform()->SetOffsetMax({-inset, -inset});
  return g;
}

eng::Image* Card(const std::string& name, Transform* parent, Rect r, Color color, float radius) {
  auto* image = Rectangle(name, parent, r)->AddComponent<eng::Image>();
  image->SetColor(color);
  image->SetCornerRadius(radius);
  return image;
}

// The text fills its parent, so callers place a label by making a rectangle for it first. It takes
// no raycasts, which leaves the tap to the button, toggle or field it is written on.
eng::Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Color color,
                 eng::TextAlignment alignment = eng::TextAlignment::Center) {
  auto* label = Filling(name, parent)->AddComponent<eng::Text>();
  eng::TextStyle style;
  style.fontName = FONT;
  style.size = size;
  style.alignment = alignment;
  style.verticalAlignment = eng::TextVerticalAlignment::Middle;
  label->SetStyle(style);
  label->SetColor(color);
  label->SetText(text);
  label->SetRaycastTarget(false);
  return label;
}

// The box is the tap area and the mark inside it shows the on state. An empty `text` makes no
// label, and a null `group` leaves the toggle independent of others.
eng::Toggle* Toggle(const std::string& name, Transform* parent, Rect r, const std::string& text,
                    eng::ToggleGroup* group) {
  eng::Image* box = Card(name, parent, r, CARD, 8);
  box->SetShadow({SHADOW, {0, -1}, 3});
  auto* toggle = box->gameObject()->AddComponent<eng::Toggle>();
  eng::Image* mark = Card(name + "Mark", box->transform(), {}, ACCENT, 6);
  // The mark follows the size of the box, 4 units in from each edge: a 32 x 32 box gets a 24 x 24
  // mark.
  mark->transform()->SetAnchors({0, 0}, {1, 1});
  mark->transform()->SetOffsetMin({4, 4});
  mark->transform()->SetOffsetMax({-4, -4});
  toggle->SetGraphic(mark);
  if (!text.empty()) Label(name + "Label", box->transform(), text, 15, INK);
  toggle->SetGroup(group);
  return toggle;
}

eng::Slider* Slider(Transform* parent, Rect r) {
  GameObject* g = Rectangle("VolumeSlider", parent, r);
  auto* slider = g->AddComponent<eng::Slider>();
  eng::Image* track = Card("Track", g->transform(), {}, TRACK, 4);
  track->transform()->SetAnchors({0, 0.5f}, {1, 0.5f});
  track->transform()->SetSizeDelta({0, 8});
  track->transform()->SetPivot({0.5f, 0.5f});
  GameObject* fillArea = Filling("Fill Area", track->transform());
  eng::Image* fill = Card("Fill", fillArea->transform(), {}, ACCENT, 4);
  fill->transform()->SetSizeDelta({});
  GameObject* handleArea = Filling("Handle Slide Area", g->transform());
  // Half a handle is kept free at both ends so that the round handle does not stick out past the
  // track. For the 280 x 24 slider the area is 256 wide, from 12 to 268.
  handleArea->transform()->SetOffsetMin({r.height / 2, 0});
  handleArea->transform()->SetOffsetMax({-r.height / 2, 0});
  eng::Image* handle = Card("Handle", handleArea->transform(), {}, CARD, r.height / 2);
  handle->SetShadow({SHADOW, {0, -1}, 3});
  handle->transform()->SetPivot({0.5f, 0.5f});
  // Only the width is fixed here, equal to the slider's height; together with the corner radius of
  // half that height it makes the handle a circle.
  handle->transform()->SetSizeDelta({r.height, 0});
  slider->SetFillRect(fill->transform());
  slider->SetHandleRect(handle->transform());
  slider->SetTargetGraphic(handle);
  // Whole steps from 0 to 10, which lets the volume label cast the value to int without losing
  // anything.
  slider->SetWholeNumbers(true);
  slider->SetRange(0, 10);
  return slider;
}

eng::InputField* NameField(Transform* parent, Rect r) {
  eng::Image* back = Card("NameField", parent, r, CARD, 10);
  back->SetShadow({SHADOW, {0, -1}, 4});
  auto* field = back->gameObject()->AddComponent<eng::InputField>();
  eng::Text* text = Label("Text", back->transform(), "", 18, INK, eng::TextAlignment::Left);
  // Text and placeholder need the same insets, or the line would jump sideways when the first
  // character replaces the placeholder.
  text->transform()->SetOffsetMin({12, 4});
  text->transform()->SetOffsetMax({-12, -4});
  eng::Text* placeholder = Label("Placeholder", back->transform(), "Your name", 18, {INK.r, INK.g, INK.b, 0.45f},
                                 eng::TextAlignment::Left);
  placeholder->transform()->SetOffsetMin({12, 4});
  placeholder->transform()->SetOffsetMax({-12, -4});
  field->SetTextComponent(text);
  field->SetPlaceholder(placeholder);
  field->caretColor = ACCENT;
  field->SetCharacterLimit(24);
  return field;
}

// `lastRow` is shared by the click handlers of the rows and the "ui.row" report; it holds the name
// of the row clicked last, or "none" before the first click.
struct ListView {
  eng::ScrollRect* scroll;
  std::shared_ptr<std::string> lastRow;
};

ListView List(Transform* parent, Rect r) {
  eng::Image* view = Card("List", parent, r, {1, 1, 1, 0.6f}, 12);
  view->gameObject()->AddComponent<eng::RectMask2D>();
  auto* scroll = view->gameObject()->AddComponent<eng::ScrollRect>();
  scroll->horizontal = false;
  GameObject* content = Rectangle("Content", view->transform(), {});
  // Content hangs from the top edge and grows downwards, so its anchored y is 0 at the start and
  // rises as the list scrolls. The "ui.scrollRow" report depends on this.
  content->transform()->SetAnchors({0, 1}, {1, 1});
  content->transform()->SetPivot({0.5f, 1});
  content->transform()->SetSizeDelta({});
  auto* layout = content->AddComponent<eng::VerticalLayoutGroup>();
  // The top padding of 8 is repeated as a number in the "ui.scrollRow" report; change both
  // together.
  layout->SetPadding({8, 8, 8, 8});
  layout->SetSpacing(ROW_SPACING);
  // Rows stretch to the full width but not in height, where each keeps its preferred ROW_HEIGHT.
  layout->SetChildForceExpand(true, false);
  content->AddComponent<eng::ContentSizeFitter>()->SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
  scroll->SetContent(content->transform());
  auto lastRow = std::make_shared<std::string>("none");
  for (int i = 1; i <= LIST_ROWS; ++i) {
    std::string name = "Row " + std::to_string(i);
    eng::Image* row = Card(name, content->transform(), {0, 0, 0, ROW_HEIGHT}, CARD, 8);
    auto* element = row->gameObject()->AddComponent<eng::LayoutElement>();
    element->SetPreferredHeight(ROW_HEIGHT);
    Label("Label", row->transform(), name, 16, INK);
    auto* button = row->gameObject()->AddComponent<eng::Button>();
    // The name is captured by copy because the loop variable is gone by the time a row is clicked.
    button->onClick.Add([lastRow, name] { *lastRow = name; });
  }
  return {scroll, lastRow};
}

// Gives "none" when there is no event system or no keyboard, as well as for a status outside the
// four cases.
std::string KeyboardStatus() {
  eng::EventSystem* events = eng::EventSystem::current();
  eng::OnScreenKeyboard* keyboard = events ? events->keyboard() : nullptr;
  if (!keyboard) return "none";
  switch (keyboard->status()) {
    case eng::OnScreenKeyboard::Status::Visible: return "visible";
    case eng::OnScreenKeyboard::Status::Done: return "done";
    case eng::OnScreenKeyboard::Status::Canceled: return "canceled";
    case eng::OnScreenKeyboard::Status::LostFocus: return "lostFocus";
  }
  return "none";
}

}  // namespace

void UiTestScene::Build(eng::Scene& scene) {
  GameObject* root = GameObject::CreateIn(scene, "UiTestCanvas");
  root->SetLayer(uiLayer());
  auto* canvas = root->AddComponent<eng::Canvas>();
  canvas->SetReferenceHeight(REFERENCE_HEIGHT);
  canvas->SetSortingOrder(100);
  Transform* screen = root->transform();
  // The background alone stretches with the canvas. The other pieces keep fixed places from the
  // lower left, so a window wider than 360 units leaves free room on the right.
  Filling("Background", screen)->AddComponent<eng::Image>()->SetColor(BACKGROUND);

  GameObject* title = Rectangle("Title", screen, {20, 590, 320, 40});
  eng::Text* titleText = Label("Text", title->transform(), "UI test", 26, INK);
  // Label has no parameter for bold, so its finished style is copied, changed and set again, which
  // keeps font, size and alignment.
  eng::TextStyle bold = titleText->style();
  bold.bold = true;
  titleText->SetStyle(bold);

  eng::Image* tap = Card("TapButton", screen, {80, 530, 200, 48}, ACCENT, 16);
  tap->SetShadow({SHADOW, {0, -2}, 6});
  auto* button = tap->gameObject()->AddComponent<eng::Button>();
  // The 24 x 24 icon matches the view box of the SVG and is centred in the 48 high button, 12
  // units from its bottom edge.
  auto* icon = Rectangle("Icon", tap->transform(), {16, 12, 24, 24})->AddComponent<eng::SvgImage>();
  icon->SetSvg(STAR_ICON);
  icon->SetRaycastTarget(false);
  Label("Label", tap->transform(), "Tap me", 18, CARD);
  GameObject* counter = Rectangle("Counter", screen, {80, 494, 200, 28});
  eng::Text* clicksText = Label("Text", counter->transform(), "Clicks: 0", 16, INK);
  // Shared by the handler and the "ui.clicks" report. The count goes up even if the label no
  // longer exists, so the report does not depend on the text.
  auto clicks = std::make_shared<int>(0);
  eng::Ref<eng::Text> clicksLabel = clicksText;
  button->onClick.Add([clicks, clicksLabel] {
    ++*clicks;
    if (clicksLabel) clicksLabel->SetText("Clicks: " + std::to_string(*clicks));
  });

  eng::Toggle* sound = Toggle("SoundToggle", screen, {40, 440, 32, 32}, "", nullptr);
  GameObject* soundLabel = Rectangle("SoundLabel", screen, {80, 440, 80, 32});
  Label("Text", soundLabel->transform(), "Sound", 16, INK, eng::TextAlignment::Left);
  auto* group = Rectangle("SizeGroup", screen, {180, 440, 140, 32})->AddComponent<eng::ToggleGroup>();
  // The report "ui.size" cuts the four letters of "Size" off these names, so they must keep that
  // prefix. The rectangles are relative to the group, not to the screen.
  eng::Toggle* sizes[] = {Toggle("SizeS", group->transform(), {0, 0, 40, 32}, "S", group),
                          Toggle("SizeM", group->transform(), {50, 0, 40, 32}, "M", group),
                          Toggle("SizeL", group->transform(), {100, 0, 40, 32}, "L", group)};

  eng::Slider* volume = Slider(screen, {40, 390, 280, 24});
  GameObject* volumeLabel = Rectangle("VolumeLabel", screen, {40, 360, 280, 24});
  // The starting text is written by hand to match the slider's lowest value, since the handler
  // that updates it is added only afterwards.
  eng::Ref<eng::Text> volumeText = Label("Text", volumeLabel->transform(), "Volume: 0", 15, INK);
  volume->onValueChanged.Add([volumeText](float v) {
    if (volumeText) volumeText->SetText("Volume: " + std::to_string(static_cast<int>(v)));
  });

  eng::InputField* name = NameField(screen, {40, 300, 280, 44});
  ListView list = List(screen, {40, 40, 280, 240});

  // Reports can be asked for after the screen is gone. Each then falls back to a plain value:
  // false, "none", 0, an empty name or row 1. The click count and the last row live in shared
  // pointers and keep their last values.
  eng::Ref<eng::Toggle> soundRef = sound;
  eng::Ref<eng::Slider> volumeRef = volume;
  eng::Ref<eng::InputField> nameRef = name;
  eng::Ref<eng::ScrollRect> scrollRef = list.scroll;
  // Copied into a vector because the `sizes` array ends with Build while the report goes on using
  // the references.
  std::vector<eng::Ref<eng::Toggle>> sizeRefs(std::begin(sizes), std::end(sizes));
  using eng::StateReport;
  StateReport::Register("ui.clicks", [clicks] { return StateReport::JsonNumber(*clicks); });
  StateReport::Register("ui.sound", [soundRef] {
    eng::Toggle* toggle = soundRef.get();
    return toggle && toggle->isOn() ? "true" : "false";
  });
  StateReport::Register("ui.size", [sizeRefs] {
    // The first toggle that is on decides: with "SizeM" on, substr(4) leaves "M". None on gives
    // "none".
    for (const auto& ref : sizeRefs)
      if (eng::Toggle* toggle = ref.get(); toggle && toggle->isOn())
        return StateReport::JsonString(toggle->gameObject()->name().substr(4));
    return StateReport::JsonString("none");
  });
  StateReport::Register("ui.volume", [volumeRef] {
    eng::Slider* slider = volumeRef.get();
    return StateReport::JsonNumber(slider ? slider->value() : 0);
  });
  StateReport::Register("ui.name", [nameRef] {
    eng::InputField* field = nameRef.get();
    return StateReport::JsonString(field ? field->text() : "");
  });
  StateReport::Register("ui.keyboard", [] { return StateReport::JsonString(KeyboardStatus()); });
  StateReport::Register("ui.row", [lastRow = list.lastRow] { return StateReport::JsonString(*lastRow); });
  // The first list row whose top is in view, counting from 1: how far the list has scrolled.
  StateReport::Register("ui.scrollRow", [scrollRef] {
    eng::ScrollRect* scroll = scrollRef.get();
    float scrolled = scroll ? scroll->content()->anchoredPosition().y : 0;
    // Row n starts 8 + (n - 1) * 46 units below the top of the content. Scrolled by 100, (100 - 8)
    // / 46 is 2 and the result is row 3, whose top is exactly at the edge; at 101 the ceiling
    // moves on to row 4. The max keeps row 1 for offsets below the padding, including negative
    // ones when the list is pulled past its top.
    return StateReport::JsonNumber(1 + std::ceil(std::max(0.0f, scrolled - 8) / (ROW_HEIGHT + ROW_SPACING)));
  });
  StateReport::Register("ui.scrollMoving", [scrollRef] {
    eng::ScrollRect* scroll = scrollRef.get();
    // True while the list still glides, so a script can wait for false before it relies on
    // "ui.scrollRow".
    return scroll && scroll->velocity() != Vec2{} ? "true" : "false";
  });
}

// Must run before the scene is asked for by name. The command takes no arguments and turns a
// failed load into a failure exit code with a message.
void RegisterUiTestScene() {
  eng::SceneManager::Register(UiTestScene::kName, UiTestScene::Build);
  eng::ScriptCommands::Register("open-ui-test", {}, [](eng::ScriptHost&, const std::vector<eng::ScriptValue>&) {
    if (!eng::SceneManager::LoadSceneAsync(UiTestScene::kName))
      return eng::ScriptOutcome::Fail(eng::kExitFailure, "the UI test scene did not load");
    return eng::ScriptOutcome::Ok();
  });
}
