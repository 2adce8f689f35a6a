#include "scenes/CanvasScreen.h"

#include <memory>
#include <string>
#include <vector>

#include "canvas/CanvasBackground.h"
#include "canvas/DrawerMain.h"
#include "canvas/FillDrawer.h"
#include "canvas/InputKeyManager.h"
#include "canvas/SavingCameraControl.h"
#include "canvas/ZoomContainer.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/Analytics.h"
#include "chrome/PopupManager.h"
#include "chrome/TutorialManager.h"
#include "colour/ShowExtendBar.h"
#include "colour/UndoClickShow.h"
#include "core/AppOptions.h"
#include "decorations/StampDrawer.h"
#include "decorations/StampManager.h"
#include "decorations/TextDrawer.h"
#include "decorations/TextManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/SvgImage.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "scenes/CanvasUi.h"
#include "scenes/ClearDrawingPopup.h"
#include "scenes/ColourBarScreen.h"
#include "scenes/DrawingTools.h"
#include "scenes/FontBar.h"
#include "scenes/IndexScreen.h"
#include "scenes/SceneValues.h"
#include "scenes/ShareButton.h"
#include "scenes/SharePanels.h"
#include "scenes/ScreenTransitions.h"
#include "scenes/SplashScreen.h"
#include "scenes/StampBar.h"
#include "scenes/StampTemplate.h"
#include "scenes/TextTemplate.h"
#include "scenes/Style.h"
#include "scenes/ToolSettingsBars.h"
#include "scenes/WaitAndNotification.h"
#include "session/Coloring.h"
#include "session/SplashLoader.h"
#include "session/WindowManager.h"

using eng::GameObject;
using eng::Transform;
using eng::Vec2;
using namespace canvas_ui;

namespace {

constexpr float kBottomHeight = style::TOOL_BAR_HEIGHT + style::SELECT_BAR_HEIGHT;
constexpr const char* kStartPageObject = "StartPage";

// An inactive object, so that its components wake only once the builder has set their references.
GameObject* Sleeping(eng::Scene& scene, const std::string& name) {
  GameObject* object = GameObject::CreateIn(scene, name);
  object->SetActive(false);
  return object;
}

eng::SpriteRenderer* Layer(const std::string& name, Transform* parent, const char* sortingLayer, int order) {
  GameObject* object = GameObject::Create(name, parent);
  object->transform()->MakeRect();
  auto* renderer = object->AddComponent<eng::SpriteRenderer>();
  renderer->SetSortingLayerName(sortingLayer);
  renderer->SetSortingOrder(order);
  return renderer;
}

// Stamps and texts are UI in the drawing's world: they zoom and pan with it, each a world canvas of
// its own (the stamp manager sees to that), and the container's child order is their one stacking
// order.
GameObject* BuildStampAndTextCanvas(Transform* zoom) {
  GameObject* object = GameObject::Create("TextAndStampContainer", zoom);
  object->transform()->MakeRect();
  return object;
}

// The stamp tool and its manager; the manager wakes once the container and the bar are set.
StampManager* BuildStampTools(eng::Scene& scene) {
  GameObject* drawerObject = GameObject::CreateIn(scene, "stampDrawerObject");
  auto* drawer = drawerObject->AddComponent<StampDrawer>();
  auto* manager = Sleeping(scene, "StampManager")->AddComponent<StampManager>();
  manager->stampDrawer = drawer;
  manager->stampTemplate = &StampTemplate::Build;
  return manager;
}

// The text tool and its manager, which wakes once the container and the bar are set.
TextManager* BuildTextTools(eng::Scene& scene) {
  auto* drawer = GameObject::CreateIn(scene, "textDrawerObject")->AddComponent<TextDrawer>();
  auto* manager = Sleeping(scene, "TextManager")->AddComponent<TextManager>();
  manager->textDrawer = drawer;
  manager->textTemplate = &TextTemplate::Build;
  return manager;
}

// The drawing: saved picture, fill areas and line art, all under the zoom container. The paper is
// the main camera's white background, which the drawing always covers the viewport with.
// Returns the zoom container's content, under which finished strokes are placed.
Transform* BuildLayers(eng::Scene& scene, Transform* viewportFrame) {
  GameObject* root = Sleeping(scene, "CanvasBackground");
  auto* layers = root->AddComponent<CanvasBackground>();
  GameObject* zoomObject = GameObject::Create("ZoomContainer", root->transform());
  zoomObject->AddComponent<ZoomContainer>();
  Transform* zoom = zoomObject->transform();
  // What the drawing shows is only on while the canvas is; the container itself stays findable.
  GameObject* content = GameObject::Create("CanvasContent", zoom);
  zoom = content->transform();

  eng::SpriteRenderer* loaded = Layer("LoadedColoringPage", zoom, "Default", 1);
  GameObject* fillParent = GameObject::Create("FillObjectParent", zoom);
  eng::SpriteRenderer* lineArt = Layer("CleanColoringPage", zoom, "ColoringPage", 2);
  eng::SpriteRenderer* overlay1 = Layer("CleanColoringPageOffsetOverlay1", zoom, "ColoringPage", 0);
  eng::SpriteRenderer* overlay2 = Layer("CleanColoringPageOffsetOverlay2", zoom, "ColoringPage", 1);
  GameObject* stampsAndTexts = BuildStampAndTextCanvas(zoom);

  layers->coloringPageGUIFrame = viewportFrame;
  layers->zoomContainer = zoomObject->transform();
  layers->loadedColoringPage = loaded;
  layers->cleanColoringPage = lineArt;
  layers->cleanColoringPageOffsetOverlay1 = overlay1;
  layers->cleanColoringPageOffsetOverlay2 = overlay2;
  layers->textAndStampContainer = stampsAndTexts;
  layers->safeNotchArea = viewportFrame->Find("SafeNotchArea");
  layers->canvasOnlyObjects = {content};
  root->SetActive(true);

  GameObject* fillObject = Sleeping(scene, "fillDrawerObject");
  fillObject->AddComponent<FillDrawer>()->fillObjectParent = fillParent->transform();
  fillObject->SetActive(true);

  GameObject* capture = GameObject::CreateIn(scene, "SavingCamera");
  capture->SetActive(false);
  auto* camera = capture->AddComponent<eng::Camera>();
  camera->SetCullingMask(eng::Layers::Mask({"Default"}));
  camera->SetBackgroundColor(SceneValues::PAPER);
  capture->AddComponent<SavingCameraControl>();
  return content->transform();
}

// The viewport between the top bar and the bottom bars; the frame inside it is what the canvas
// layers measure and fit the page into.
Transform* BuildViewport(Transform* screen) {
  GameObject* area = Fill("ViewportArea", screen, {0, kBottomHeight}, {0, style::TOP_BAR_HEIGHT});
  GameObject* frame = Fill("ColoringPageGUIFrame", area->transform());
  // The filler for a display notch sits on the frame's top edge; the desktop has none.
  Place("SafeNotchArea", frame->transform(), {0.5f, 1}, {0.5f, 0}, {}, {0, 0});
  return frame->transform();
}

void Divider(Transform* bar, bool atTop) {
  GameObject* line = Fill("Divider", bar);
  Transform* t = line->transform();
  t->SetAnchors({0, atTop ? 1.0f : 0.0f}, {1, atTop ? 1.0f : 0.0f});
  t->SetPivot({0.5f, atTop ? 0.0f : 1.0f});
  t->SetSizeDelta({0, style::PAGE_FRAME_WIDTH});
  t->SetAnchoredPosition({});
  Panel(line, style::DIVIDER)->SetRaycastTarget(false);
}

eng::Image* Bar(const std::string& name, Transform* screen, bool top, float y, float height, eng::Color color,
                const style::ShadowStyle& shadow) {
  GameObject* bar = Place(name, screen, {0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f}, {0, y}, {0, height});
  bar->transform()->SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
  eng::Image* image = Panel(bar, color);
  image->SetShadow(
      {{style::SHADOW.r, style::SHADOW.g, style::SHADOW.b, shadow.alpha}, {0, shadow.offsetY}, shadow.blur});
  return image;
}

void UndoAndClear(eng::Button* undo, eng::Button* clear) {
  eng::Ref<undoClickShow> punch = undo->gameObject()->AddComponent<undoClickShow>();
  undo->onClick.Add([punch] {
    if (punch) punch->showRotateAndBack();
    DrawerMain::Instance()->UndoLastDraw();
  });
  clear->onClick.Add([] { DrawerMain::Instance()->askClear(); });
}

// Greyed while there is nothing to redo.
void RedoButton(eng::Button* redo) {
  undoClickShow* shown = redo->gameObject()->AddComponent<undoClickShow>();
  if (shown) shown->isRedo = true;
  eng::Ref<undoClickShow> punch = shown;
  redo->onClick.Add([punch] {
    if (punch) punch->showRotateAndBack();
    DrawerMain::Instance()->RedoLastDraw();
  });
}

// From the right: clear, then redo and undo, so that undo comes before redo in reading order.
void BuildTopBar(Transform* screen) {
  Transform* bar =
      Bar("TopBar", screen, true, 0, style::TOP_BAR_HEIGHT, style::SURFACE, style::SHADOW_TOP_BAR)->transform();
  Divider(bar, false);
  float edge = style::BAR_PADDING_X + style::ICON_BUTTON / 2;
  float step = style::ICON_BUTTON + style::SPACE_XS;
  eng::Button* home = IconButton("Home", bar, {0, 0.5f}, {edge, 0}, style::ICON_HOME);
  home->onClick.Add([] { WindowManager::Instance()->CanvasToIndex(); });
  eng::Button* clear = IconButton("Clear", bar, {1, 0.5f}, {-edge, 0}, style::ICON_CLEAR);
  RedoButton(IconButton("Redo", bar, {1, 0.5f}, {-edge - step, 0}, style::ICON_REDO));
  eng::Button* undo = IconButton("Undo", bar, {1, 0.5f}, {-edge - 2 * step, 0}, style::ICON_UNDO);
  UndoAndClear(undo, clear);
  ShareButton::Add(bar, {-edge - 3 * step, 0});
}

struct ToolBarParts {
  GameObject* bottom;
  GameObject* fillButton;
  GameObject* settingsSlot;
  eng::Toggle* fillToggle;
  eng::Toggle* brushToggle;
  eng::Toggle* eraserToggle;
  eng::Toggle* stampToggle;
  eng::Toggle* textToggle;
};

// An equal share of the tool bar, laid out from the left; a hidden one gives its share to the rest.
Transform* ToolSlot(const std::string& name, Transform* bar) {
  GameObject* slot = Place(name, bar, {0, 1}, {0.5f, 0.5f}, {}, {});
  slot->AddComponent<eng::LayoutElement>()->SetFlexibleWidth(1);
  return slot->transform();
}

// A tool's toggle in the group: a soft disc behind the icon and the accent colour while it is on;
// turning it on selects the tool.
eng::Toggle* ToolToggle(const std::string& name, Transform* slot, const char* iconPath, eng::ToggleGroup* group,
                        bool on, void (DrawerMain::*select)(bool)) {
  GameObject* object = Place(name, slot, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {style::ICON_BUTTON, style::ICON_BUTTON});
  Panel(object, eng::Color::Clear(), style::ICON_BUTTON / 2);
  eng::Image* selectedDisc = Panel(Fill("Selected", object->transform()), style::ACCENT_SOFT, style::ICON_BUTTON / 2);
  selectedDisc->SetRaycastTarget(false);
  eng::SvgImage* icon =
      Icon(object->transform(), iconPath, style::ICON_BUTTON_ICON, on ? style::ACCENT : style::TEXT_SECONDARY);
  auto* toggle = object->AddComponent<eng::Toggle>();
  toggle->SetGraphic(selectedDisc);
  toggle->SetGroup(group);
  toggle->SetIsOnWithoutNotify(on);
  eng::Ref<eng::SvgImage> iconRef = icon;
  toggle->onValueChanged.Add([iconRef, select, name](bool isOn) {
    if (iconRef) iconRef->SetColor(isOn ? style::ACCENT : style::TEXT_SECONDARY);
    (DrawerMain::Instance()->*select)(isOn);
    if (isOn) Analytics::LogEvent("tool", {"name", name});
  });
  return toggle;
}

ToolBarParts BuildBottomBars(Transform* screen, StampManager& stamps, TextManager& texts) {
  GameObject* bottom = Place("BottomBars", screen, {0.5f, 0}, {0.5f, 0}, {}, {0, kBottomHeight});
  bottom->transform()->SetAnchors({0, 0}, {1, 0});
  ColourBarScreen::Build(bottom->transform(), style::TOOL_BAR_HEIGHT);
  // Lowered behind the tool bar until the stamp tool raises it.
  StampBar::Build(bottom->transform(), style::TOOL_BAR_HEIGHT - style::SELECT_BAR_HEIGHT, stamps);
  FontBar::Build(bottom->transform(), style::TOOL_BAR_HEIGHT - style::SELECT_BAR_HEIGHT, texts);
  Transform* bar =
      Bar("ToolBar", bottom->transform(), false, 0, style::TOOL_BAR_HEIGHT, style::SURFACE, style::SHADOW_BOTTOM_BAR)
          ->transform();
  GameObject* row = Fill("ToolBarRow", bar);
  auto* layout = row->AddComponent<eng::HorizontalLayoutGroup>();
  layout->SetPadding({style::BAR_PADDING_X, style::BAR_PADDING_X, 0, 0});
  Transform* tools = row->transform();

  auto* group = bar->gameObject()->AddComponent<eng::ToggleGroup>();
  Transform* fillSlot = ToolSlot("FillSlot", tools);
  eng::Toggle* fill = ToolToggle("Fill", fillSlot, style::ICON_FILL, group, true, &DrawerMain::ChangeDrawingModeToFill);
  eng::Toggle* brush = ToolToggle("Brush", ToolSlot("BrushSlot", tools), style::ICON_BRUSH, group, false,
                                  &DrawerMain::ChangeDrawingModeToLine);
  eng::Toggle* eraser = ToolToggle("Eraser", ToolSlot("EraserSlot", tools), style::ICON_ERASER, group, false,
                                   &DrawerMain::ChangeDrawingModeToEraser);
  eng::Toggle* stamp = ToolToggle("Stamp", ToolSlot("StampSlot", tools), style::ICON_STAMP, group, false,
                                  &DrawerMain::ChangeDrawingModeToStamp);
  eng::Toggle* text = ToolToggle("Text", ToolSlot("TextSlot", tools), style::ICON_TEXT, group, false,
                                 &DrawerMain::ChangeDrawingModeToText);
  GameObject* settings = Place("ToolSettings", ToolSlot("ToolSettingsSlot", tools), {0.5f, 0.5f}, {0.5f, 0.5f}, {},
                               {style::ICON_BUTTON, style::ICON_BUTTON});

  eng::Button* undo = IconButton("ToolBarUndo", ToolSlot("UndoSlot", tools), {0.5f, 0.5f}, {}, style::ICON_UNDO);
  eng::Button* clear = IconButton("ToolBarClear", ToolSlot("ClearSlot", tools), {0.5f, 0.5f}, {}, style::ICON_CLEAR);
  UndoAndClear(undo, clear);
  return {bottom, fillSlot->gameObject(), settings, fill, brush, eraser, stamp, text};
}

// Opens the page named on the command line once every manager has started and the splash has gone;
// without one the app stays on the index.
class StartPageOpener : public eng::Component {
 public:
  bool opened = false;
  eng::Ref<GameObject> indexRoot, canvasRoot;

  void Start() override {
    // The transitions take over the screen roots only now, after everything under the canvas
    // screen has started with its layout in place; entering their first state shows the index.
    WindowManager* windows = WindowManager::Instance();
    windows->windowNavigation = ScreenTransitions::Build(windows->gameObject(), indexRoot.get(), canvasRoot.get());
    // The start ends once the splash has gone: only then can the user reach the screens.
    if (SplashLoader::CurrentState() == SplashLoader::State::hidden) return Finish();
    eng::Ref<StartPageOpener> self = this;
    SplashLoader::OnSplashLoaderHide.Add(
        [self] {
          SplashLoader::OnSplashLoaderHide.Remove(self.get());
          if (StartPageOpener* live = self.get()) live->Finish();
        },
        this);
  }
  void OnDestroy() override { SplashLoader::OnSplashLoaderHide.Remove(this); }
  bool WantsUpdate() const override { return false; }

 private:
  void Finish() {
    opened = true;
    const std::string& name = AppOptions::Get().page;
    if (name.empty()) return;
    std::shared_ptr<ColoringPageModel> page = CanvasScreen::CataloguePage(name);
    if (!page) page = std::make_shared<ColoringPageModel>(name, ColoringPageTypes::CleanColoringPage);
    Coloring::Instance()->StartNormalColoring(page, true, true);
  }
};

}  // namespace

std::shared_ptr<ColoringPageModel> CanvasScreen::CataloguePage(const std::string& name) {
  InitColoringpageIndex* index = InitColoringpageIndex::Instance();
  if (!index) return nullptr;
  for (const auto& page : index->ColoringPagesIndex)
    if (page->Name == name && !page->IsSavedDrawing() && page->Category &&
        page->Category->IndexCatType == ColoringPageCategoryType::NormalContent)
      return page;
  return nullptr;
}

bool CanvasScreen::Started() {
  GameObject* object = GameObject::Find(kStartPageObject);
  auto* opener = object ? object->GetComponent<StartPageOpener>() : nullptr;
  return opener && opener->opened;
}

void CanvasScreen::Build(eng::Scene& scene) {
  for (const char* name : {"WindowManager", "PopupManager", "InputKeyManager", "Coloring"})
    GameObject::CreateIn(scene, name);
  auto* windows = GameObject::Find("WindowManager")->AddComponent<WindowManager>();
  auto* popups = GameObject::Find("PopupManager")->AddComponent<PopupManager>();
  GameObject::Find("InputKeyManager")->AddComponent<InputKeyManager>();
  GameObject::Find("Coloring")->AddComponent<Coloring>();

  GameObject* uiRoot = GameObject::CreateIn(scene, "CanvasUI");
  uiRoot->SetLayer(eng::Layers::NameToLayer(SceneValues::UI_LAYER));
  auto* canvas = uiRoot->AddComponent<eng::Canvas>();
  canvas->SetReferenceHeight(style::REFERENCE_HEIGHT);
  canvas->SetSortingOrder(SceneValues::CANVAS_UI_SORTING_ORDER);
  // The index lies under the canvas screen, which covers it whenever it is shown.
  GameObject* index = IndexScreen::Build(scene, uiRoot->transform());
  GameObject* screen = Fill("CanvasScreen", uiRoot->transform());
  Transform* viewport = BuildViewport(screen->transform());
  BuildTopBar(screen->transform());
  StampManager* stamps = BuildStampTools(scene);
  TextManager* texts = BuildTextTools(scene);
  ToolBarParts tools = BuildBottomBars(screen->transform(), *stamps, *texts);
  popups->RegisterPopupScreen(PopupType::ClearDrawing, ClearDrawingPopup::Build(uiRoot->transform()));
  WaitAndNotification::Build(uiRoot->transform(), *popups);
  SharePanels::Build(uiRoot->transform(), *popups);
  GameObject* blocker = Fill("BlockAllUserInputPanel", uiRoot->transform());
  Panel(blocker, eng::Color::Clear());
  blocker->SetActive(false);
  SplashScreen::Build(uiRoot->transform());
  windows->canvasScreenRoot = screen;
  windows->indexScreenRoot = index;
  for (ShowExtendBar* bar : eng::Engine::Current()->FindComponents<ShowExtendBar>(true)) windows->extendBar = bar;
  windows->BlockAllUserInputPanel = blocker;
  windows->FillButton = tools.fillToggle;
  windows->LineButton = tools.brushToggle;
  windows->EraserButton = tools.eraserToggle;
  windows->StampButton = tools.stampToggle;
  windows->TextButton = tools.textToggle;
  windows->stampBarScroll = stamps->stampsScroll.get();
  windows->fontBarScroll = texts->fontScroll.get();
  // The layers measure the viewport at start, so the UI is laid out now.
  canvas->Refresh();

  Transform* drawing = BuildLayers(scene, viewport);
  if (Transform* container = drawing->Find("TextAndStampContainer")) {
    stamps->stampContainerParent = container->gameObject();
    texts->textContainerParent = container->gameObject();
  }
  stamps->gameObject()->SetActive(true);
  texts->gameObject()->SetActive(true);
  DrawingTools::Build(scene, drawing);
  ToolSettingsBars::Parts settings =
      ToolSettingsBars::Build(tools.bottom->transform(), tools.settingsSlot->transform(), *windows);

  GameObject* dispatcher = Sleeping(scene, "DrawerMain");
  auto* drawer = dispatcher->AddComponent<DrawerMain>();
  drawer->bottomToolBar = tools.bottom;
  drawer->fillToolButton = tools.fillButton;
  ToolSettingsBars::Bind(settings, *drawer);
  dispatcher->SetActive(true);

  // After the bars it points at and the tool toggles it pulses.
  GameObject::CreateIn(scene, "TutorialManager")->AddComponent<TutorialManager>();

  auto* opener = GameObject::CreateIn(scene, kStartPageObject)->AddComponent<StartPageOpener>();
  opener->indexRoot = index;
  opener->canvasRoot = screen;
}
