// A small canvas scene for the fill tool's tests: a main camera one world unit per screen pixel,
// the zoom container centred on the screen with the canvas's size, the object fill areas go under,
// the fill tool and the dispatcher. Line maps come from FillTestMaps.h.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "canvas/CanvasBackground.h"
#include "canvas/DrawerMain.h"
#include "canvas/FillDrawer.h"
#include "canvas/InputKeyManager.h"
#include "canvas/ZoomContainer.h"
#include "canvas/fillArea.h"
#include "chrome/PopupManager.h"
#include "core/SceneHelper.h"
#include "platform/Camera.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"
#include "tests/canvas/FillTestMaps.h"
#include "tests/support/Near.h"
#include "tests/support/SceneSingletons.h"

namespace fill_test {

inline void ResetSingletons() {
  ResetSceneSingletonsForTests();
}

class FillScene : public ::testing::Test {
 protected:
  static constexpr int kScreen = 240;

  FillScene() {
    ResetSingletons();
    listener = eng::Log::AddListener([this](eng::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    eng::GameObject* cameraObject = eng::GameObject::CreateIn(scene, "Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetLocalPosition({kScreen / 2.0f, kScreen / 2.0f, -10});
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->SetOrthographicSize(kScreen / 2.0f);
    camera->SetBackgroundColor(eng::Color::White());

    CanvasBackground::Instance()->DeviceMaxDrawingViewPortPosition = {kScreen / 2.0f, kScreen / 2.0f, 0};
    zoom = eng::GameObject::CreateIn(scene, "ZoomContainer")->AddComponent<ZoomContainer>();
    fillParent = eng::GameObject::Create("FillObjects", zoom->transform())->transform();
    fill = eng::GameObject::CreateIn(scene, "fillDrawerObject")->AddComponent<FillDrawer>();
    fill->fillObjectParent = fillParent;
    DrawerMain::Instance();
    engine.Frame(1.0 / 60);
    DrawerMain::Instance()->ChangeDrawingModeToFill(true);
  }

  ~FillScene() override {
    eng::Log::RemoveListener(listener);
    ResetSingletons();
  }

  // Gives the canvas the map's size and rebuilds the fill tool's work map from its lines.
  void Open(const TestMap& map) {
    width = map.width;
    height = map.height;
    zoom->transform()->SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
    // Canvas pixels on whole screen pixels, also for odd sizes.
    zoom->transform()->SetPosition(
        {kScreen / 2.0f + static_cast<float>(width % 2) / 2, kScreen / 2.0f + static_cast<float>(height % 2) / 2, 0});
    fill->ResetFillArrays(map.lineMap, {width, height});
    fill->initProcessColor(map.lineMap);
  }

  // The screen position of a point in canvas pixels (x, y from the canvas's bottom-left corner).
  eng::Vec2 ScreenPoint(float x, float y) const {
    SceneHelper::Corners corners = SceneHelper::GetWorldCorners(zoom->transform());
    eng::Vec3 scale = zoom->CurrentZoomFactor();
    return {corners[0].x + x * scale.x, corners[0].y + y * scale.y};
  }

  // A tap on the centre of canvas pixel (x, y), or on any canvas point with TapAt.
  void Tap(int x, int y) { TapAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f); }
  void TapAt(float x, float y) {
    fill->DrawBegin(ScreenPoint(x, y), nextOrder++);
    fill->DrawEnd();
  }

  void Run(float seconds) {
    for (int frames = static_cast<int>(seconds * 60 + 0.5f); frames > 0; --frames) engine.Frame(1.0 / 60);
  }

  fillArea* Area(int number) const {
    const auto& areas = fill->FillObjects();
    if (number <= 0 || static_cast<size_t>(number) >= areas.size()) return nullptr;
    eng::GameObject* area = areas[static_cast<size_t>(number)].get();
    return area ? area->GetComponent<fillArea>() : nullptr;
  }
  int AreaCount() const { return static_cast<int>(fill->FillObjects().size()) - 1; }
  int16_t IdAt(int x, int y) const { return fill->FillObjectIDForPixel()[static_cast<size_t>(x + y * width)]; }

  // What the user sees at the centre of canvas pixel (x, y) after the frame.
  eng::Color32 Screen(int x, int y) {
    eng::Vec2 p = ScreenPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    return engine.compositor().ScreenPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  int CountLines(const std::string& prefix) const {
    return static_cast<int>(std::count_if(logLines.begin(), logLines.end(),
                                          [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
  }

  eng::Engine engine{eng::ScreenFacts{kScreen, kScreen, 160, {0, 0, kScreen, kScreen}}};
  eng::Scene& scene = engine.CreateScene("Test");
  ZoomContainer* zoom = nullptr;
  eng::Transform* fillParent = nullptr;
  FillDrawer* fill = nullptr;
  int width = 0;
  int height = 0;
  int nextOrder = 1;
  std::vector<std::string> logLines;
  int listener = 0;
};

inline ::testing::AssertionResult Near(eng::Color32 actual, eng::Color32 expected, int tolerance = 2) {
  return test_support::Near(actual, expected, tolerance);
}

}  // namespace fill_test
