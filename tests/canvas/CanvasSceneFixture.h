// The canvas at phone size for the dispatcher's, zoom's, undo's, the colouring session's and
// saving's tests: a main camera one world unit a pixel, a screen-space UI with a top bar, the
// drawing viewport and a bottom tool bar, the drawing's layers under the zoom container, the fill
// tool (the line tool and the eraser on request), the dispatcher, the session's managers and
// saving with its capture camera. Page and brush pictures are written to a resources folder of the
// test's own, saved drawings to a data folder inside it.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CanvasBackground.h"
#include "canvas/DrawerMain.h"
#include "canvas/EraserDrawer.h"
#include "canvas/FillDrawer.h"
#include "canvas/IDrawer.h"
#include "canvas/InputKeyManager.h"
#include "canvas/LineDrawer.h"
#include "canvas/SavingCameraControl.h"
#include "canvas/ZoomContainer.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/PopupManager.h"
#include "persistence/QuorvelIO.h"
#include "persistence/SaveLoad.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"
#include "tests/support/Gestures.h"
#include "tests/support/Near.h"
#include "tests/support/SceneSingletons.h"

namespace canvas_test {

using eng::Color32;
using eng::GameObject;
using eng::Transform;
using eng::Vec2;

inline void ResetSingletons() {
  ResetSceneSingletonsForTests();
  SaveLoad::ResetForTests();
  ZoomContainer::SetMinZoomFactor(ZoomContainer::MIN_ZOOM_FACTOR_DEFAULT);
}

// A tool that records what the dispatcher hands it, standing in for the line tool.
class ProbeDrawer : public eng::Component, public IDrawer {
 public:
  std::vector<std::string> calls;
  eng::Vec2 lastPosition;

  const std::string& SortingLayer() const override { return layer; }
  void SetSortingLayer(const std::string& l) override { layer = l; }
  void AppStart() override {}
  void InitObject() override {}
  void ActivateDrawer() override {}
  void ClearObjects() override {}
  void DrawBegin(Vec2 position, int) override { Record("begin", position); }
  void DrawMove(Vec2 position) override { Record("move", position); }
  void DrawEnd() override { calls.push_back("end"); }
  void CancelCurrentDrawingAction() override { calls.push_back("cancel"); }
  void ChangeColor() override {}
  bool WantsUpdate() const override { return false; }

  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

 private:
  void Record(const char* call, Vec2 position) {
    calls.push_back(call);
    lastPosition = position;
  }
  std::string layer;
};

class CanvasScene : public ::testing::Test, public test_support::Gestures {
 protected:
  static constexpr int kWidth = 1080;
  static constexpr int kHeight = 1920;
  static constexpr float kBottomBar = 368;
  static constexpr float kTopBar = 144;

  CanvasScene() {
    ResetSingletons();
    previousResources = eng::Resources::root();
    resources = std::filesystem::temp_directory_path() /
                ("canvas_test_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(resources / "ColoringPages" / "1024");
    eng::Resources::SetRoot(resources.string());
    eng::Application::SetDataPath((resources / "data").string());
    eng::Settings::Open("");
    listener = eng::Log::AddListener([this](eng::LogLevel level, std::string_view line) {
      logLines.emplace_back(line);
      if (level != eng::LogLevel::Info) problems.emplace_back(line);
    });
    BuildScene();
    Frames(1);
  }

  ~CanvasScene() override {
    eng::Log::RemoveListener(listener);
    ResetSingletons();
    QuorvelIO::WaitForPendingWrites();
    eng::Application::SetDataPath("");
    eng::Resources::SetRoot(previousResources);
    std::error_code ignored;
    std::filesystem::remove_all(resources, ignored);
  }

  // A page picture of `size` x `size`: transparent with black line pixels where `line` says.
  void WritePage(const std::string& name, int size, const std::function<bool(int, int)>& line) {
    std::shared_ptr<eng::Texture2D> page = eng::Texture2D::Create(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) page->SetPixel32(x, y, line(x, y) ? Color32{0, 0, 0, 255} : Color32{0, 0, 0, 0});
    WriteFile(name + ".png", page->EncodeToPNG());
  }
  void WriteFile(const std::string& fileName, const std::vector<uint8_t>& bytes) {
    WriteResource("ColoringPages/1024/" + fileName, bytes);
  }
  void WriteResource(const std::string& relative, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories((resources / relative).parent_path());
    std::FILE* f = std::fopen((resources / relative).c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    eng::Resources::SetRoot(resources.string());  // the folder is indexed when it is set
  }
  // A page with a square ring: inside, ring and outside are the three regions.
  void WriteRingPage(const std::string& name) {
    WritePage(name, 200, [](int x, int y) {
      bool outer = x >= 40 && x < 160 && y >= 40 && y < 160;
      bool inner = x >= 46 && x < 154 && y >= 46 && y < 154;
      return outer && !inner;
    });
  }

  void Open(const std::string& name) {
    Coloring::Instance()->StartNormalColoring(std::make_shared<ColoringPageModel>(name, ColoringPageTypes::CleanColoringPage),
                                              true, true);
    Frames(4);
  }
  void BackToIndex() {
    WindowManager::Instance()->SwitchToPage(WindowManager::ScreenType::index);
    Frames(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // A tap and one more frame, for what the dispatcher does after the touch has ended.
  void Tap(Vec2 p) {
    Gestures::Tap(p);
    Frames(1);
  }
  Color32 Pixel(Vec2 p) { return engine.compositor().ScreenPixel(static_cast<int>(p.x), static_cast<int>(p.y)); }

  // The screen point over page pixel (x, y) of a page of `pageSize`, at the current zoom.
  Vec2 OverPage(float x, float y, int pageSize) const {
    eng::Vec2Int canvas = Coloring::Instance()->CurrentDrawing()->DrawingSizeInt;
    auto corners = ZoomContainer::Instance()->transform()->GetWorldCorners();
    float scale = ZoomContainer::Instance()->CurrentZoomFactor().x;
    float cx = (canvas.x - pageSize) / 2 + x, cy = (canvas.y - pageSize) / 2 + y;
    return {corners[0].x + cx * scale, corners[0].y + cy * scale};
  }

  ProbeDrawer* AddLineProbe() {
    GameObject* object = GameObject::CreateIn(scene, "lineDrawerObject");
    auto* probe = object->AddComponent<ProbeDrawer>();
    return probe;
  }

  // The brushes' line and cap pictures, plain white, so a stroke shows its colour.
  void WriteBrushPictures() {
    std::shared_ptr<eng::Texture2D> white = eng::Texture2D::Create(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) white->SetPixel32(x, y, {255, 255, 255, 255});
    std::vector<uint8_t> png = white->EncodeToPNG();
    for (const char* name : {"thickline", "spray", "glow", "stripes", "hearts", "stars", "circles", "slingers"})
      for (const char* folder : {"LineTextures/", "LinecapTextures/"})
        WriteResource(std::string(folder) + name + ".png", png);
  }
  // The line tool and the eraser as the scene builds them, their finished strokes under the zoom
  // container's content; the pictures are written first unless the test wrote its own.
  void AddLineTools(bool writePictures = true) {
    if (writePictures) WriteBrushPictures();
    Transform* content = GameObject::FindIncludingInactive("CanvasContent")->transform();
    lineTool = GameObject::CreateIn(scene, "lineDrawerObject")->AddComponent<LineDrawer>();
    lineTool->parentTransform = content;
    eraserTool = GameObject::CreateIn(scene, "eraserDrawerObject")->AddComponent<EraserDrawer>();
    eraserTool->parentTransform = content;
  }

  int FillAreas() const { return static_cast<int>(FillDrawer::Instance()->FillObjects().size()) - 1; }

  eng::Engine engine{eng::ScreenFacts{kWidth, kHeight, 160, {0, 0, kWidth, kHeight}}};
  eng::Scene& scene = engine.CreateScene("Test");
  std::filesystem::path resources;
  std::string previousResources;
  std::vector<std::string> logLines;
  std::vector<std::string> problems;
  int listener = 0;
  eng::Canvas* ui = nullptr;
  SaveLoad* saving = nullptr;
  LineDrawer* lineTool = nullptr;
  EraserDrawer* eraserTool = nullptr;

 private:
  GameObject* UiRect(const std::string& name, Transform* parent, Vec2 offsetMin, Vec2 offsetMax) {
    GameObject* g = GameObject::Create(name, parent);
    g->SetLayer(eng::Layers::NameToLayer("UI"));
    g->transform()->MakeRect();
    g->transform()->SetAnchors({0, 0}, {1, 1});
    g->transform()->SetOffsetMin(offsetMin);
    g->transform()->SetOffsetMax(offsetMax);
    return g;
  }
  eng::SpriteRenderer* Layer(const std::string& name, Transform* parent, const char* sortingLayer, int order) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->MakeRect();
    auto* renderer = object->AddComponent<eng::SpriteRenderer>();
    renderer->SetSortingLayerName(sortingLayer);
    renderer->SetSortingOrder(order);
    return renderer;
  }

  void BuildScene() {
    GameObject* cameraObject = GameObject::CreateIn(scene, "Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({kWidth / 2.0f, kHeight / 2.0f, -10});
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->SetOrthographicSize(kHeight / 2.0f);
    camera->SetBackgroundColor(eng::Color::White());

    auto* windows = GameObject::CreateIn(scene, "WindowManager")->AddComponent<WindowManager>();
    auto* popups = GameObject::CreateIn(scene, "PopupManager")->AddComponent<PopupManager>();
    GameObject::CreateIn(scene, "InputKeyManager")->AddComponent<InputKeyManager>();
    GameObject::CreateIn(scene, "Coloring")->AddComponent<Coloring>();

    GameObject* uiRoot = GameObject::CreateIn(scene, "UI");
    uiRoot->SetLayer(eng::Layers::NameToLayer("UI"));
    ui = uiRoot->AddComponent<eng::Canvas>();
    GameObject* screen = UiRect("Screen", uiRoot->transform(), {}, {});
    // The frame fills the area between the bars; the layers reset its own offsets to zero.
    GameObject* area = UiRect("ViewportArea", screen->transform(), {0, kBottomBar}, {0, -kTopBar});
    GameObject* frame = UiRect("ColoringPageGUIFrame", area->transform(), {}, {});
    GameObject* top = UiRect("TopBar", screen->transform(), {0, kHeight - kTopBar}, {});
    top->AddComponent<eng::Image>()->SetColor({1, 1, 1, 1});
    GameObject* bottom = UiRect("ToolBar", screen->transform(), {}, {0, kBottomBar - kHeight});
    bottom->AddComponent<eng::Image>()->SetColor({1, 1, 1, 1});
    GameObject* popup = UiRect("ClearDrawingPopup", uiRoot->transform(), {}, {});
    popup->AddComponent<eng::Image>()->SetColor({0, 0, 0, 0.4f});
    popups->RegisterPopupScreen(PopupType::ClearDrawing, popup);
    GameObject* blocker = UiRect("BlockAllUserInputPanel", uiRoot->transform(), {}, {});
    blocker->AddComponent<eng::Image>()->SetColor({0, 0, 0, 0});
    blocker->SetActive(false);
    windows->canvasScreenRoot = screen;
    windows->BlockAllUserInputPanel = blocker;
    ui->Refresh();

    GameObject* root = GameObject::CreateIn(scene, "CanvasBackground");
    root->SetActive(false);
    auto* layers = root->AddComponent<CanvasBackground>();
    GameObject* zoomObject = GameObject::Create("ZoomContainer", root->transform());
    zoomObject->AddComponent<ZoomContainer>();
    Transform* content = GameObject::Create("CanvasContent", zoomObject->transform())->transform();
    GameObject* fillParent = GameObject::Create("FillObjectParent", content);
    layers->coloringPageGUIFrame = frame->transform();
    layers->zoomContainer = zoomObject->transform();
    layers->loadedColoringPage = Layer("LoadedColoringPage", content, "Default", 1);
    layers->cleanColoringPage = Layer("CleanColoringPage", content, "ColoringPage", 2);
    layers->cleanColoringPageOffsetOverlay1 = Layer("Overlay1", content, "ColoringPage", 0);
    layers->cleanColoringPageOffsetOverlay2 = Layer("Overlay2", content, "ColoringPage", 1);
    layers->canvasOnlyObjects = {content->gameObject()};
    root->SetActive(true);

    GameObject::CreateIn(scene, "fillDrawerObject")->AddComponent<FillDrawer>()->fillObjectParent = fillParent->transform();

    GameObject* capture = GameObject::CreateIn(scene, "SavingCamera");
    capture->SetActive(false);
    auto* captureCamera = capture->AddComponent<eng::Camera>();
    captureCamera->SetCullingMask(eng::Layers::Mask({"Default"}));
    captureCamera->SetBackgroundColor(eng::Color::White());
    capture->AddComponent<SavingCameraControl>();
    saving = GameObject::CreateIn(scene, "SaveLoad")->AddComponent<SaveLoad>();
    saving->savingCamera = captureCamera;
    saving->mainCamera = camera;
    // The index without its screen: the session takes blank sheets and mystery picks from it.
    GameObject::CreateIn(scene, "InitColoringpageIndex")->AddComponent<InitColoringpageIndex>();
  }

 protected:
  // The dispatcher binds its tools when it wakes, so tests add probes first, then call this.
  DrawerMain* StartDispatcher() {
    auto* drawer = GameObject::CreateIn(scene, "DrawerMain")->AddComponent<DrawerMain>();
    Frames(1);
    return drawer;
  }
};

inline ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 3) {
  return test_support::Near(actual, expected, tolerance, test_support::Alpha::Ignored);
}

}  // namespace canvas_test
