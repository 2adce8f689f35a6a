// The canvas benchmarks' common ground: the two screen sizes, a frame timed on the real frame loop,
// the colouring screen with a page open and a number of its regions filled, and a run of each
// screen size in a process of its own (the scene's singletons are the process's).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

#include "bench/FrameTimes.h"
#include "canvas/FillDrawer.h"
#include "canvas/ZoomContainer.h"
#include "chrome/PopupManager.h"
#include "chrome/TutorialManager.h"
#include "core/AppOptions.h"
#include "platform/Application.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "scenes/CanvasScreen.h"
#include "scenes/MainScene.h"
#include "session/Coloring.h"

namespace bench {

struct ScreenSize {
  int width, height;
};
inline constexpr ScreenSize kScreens[] = {{1080, 1920}, {2160, 3840}};

inline void Frames(eng::Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
}

inline void TimedFrame(eng::Engine& engine, FrameTimes& times) {
  auto start = Clock::now();
  engine.Frame(1.0 / 60);
  times.ms.push_back(MillisecondsSince(start));
}

// The screen position of a canvas pixel in the zoomed-out view.
inline eng::Vec2 OnScreen(int x, int y) {
  auto corners = ZoomContainer::Instance()->transform()->GetWorldCorners();
  float scale = ZoomContainer::Instance()->CurrentZoomFactor().x;
  return {corners[0].x + (x + 0.5f) * scale, corners[0].y + (y + 0.5f) * scale};
}

// Taps every free canvas pixel on a grid until the drawing has `count` fill areas.
inline int FillAreas(eng::Engine& engine, int count) {
  FillDrawer* fill = FillDrawer::Instance();
  eng::Vec2Int size = Coloring::Instance()->CurrentDrawing()->DrawingSizeInt;
  int order = 1;
  for (int y = 4; y < size.y - 4 && static_cast<int>(fill->FillObjects().size()) - 1 < count; y += 3)
    for (int x = 4; x < size.x - 4 && static_cast<int>(fill->FillObjects().size()) - 1 < count; x += 3) {
      if (fill->BoolProcessColor()[static_cast<size_t>(y) * size.x + x]) continue;
      fill->DrawBegin(OnScreen(x, y), order++);
      fill->DrawEnd();
    }
  Frames(engine, 90);  // the fades in end
  return static_cast<int>(fill->FillObjects().size()) - 1;
}

// The canvas screen with `page` open and `fills` of its regions filled, in a data folder of its own.
struct CanvasScene {
  std::string data;
  ScreenSize screen;
  std::unique_ptr<eng::Engine> engine;
  int areas = 0;
  int defaultThreads = 0;

  CanvasScene(const std::string& name, ScreenSize s, const char* page, int fills)
      : data(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))), screen(s) {
    eng::Log::SetLevel(eng::LogLevel::Warning);
    eng::Application::Initialise(data, MANDALA_RESOURCES);
    // A returning user's canvas: consent given, the zoom explanation and the first-use hints seen.
    eng::Settings::SetInt(PopupManager::PRIVACY_POLICY_ACCEPTED_KEY, 1);
    eng::Settings::SetInt(PopupManager::ZOOM_EXPLAIN_SHOWN_KEY, 1);
    eng::Settings::SetString(TutorialManager::TUTORIALS_FINISHED_KEY,
                             "ColorPaletteButton;ColorPaletteSwipe;ColorPaletteExtended;GradientButton;");
    AppOptions::Get().page = page;
    engine = std::make_unique<eng::Engine>(
        eng::ScreenFacts{s.width, s.height, 160, {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)}});
    defaultThreads = engine->compositor().threadCount();
    MainScene::Build(engine->CreateScene("_MainScene"));
    for (int i = 0; i < 60 && (!CanvasScreen::Started() || Coloring::Instance()->BusyLoadingColoringPage()); ++i)
      Frames(*engine, 1);
    areas = FillAreas(*engine, fills);
  }
  ~CanvasScene() {
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }
};

// Runs `run` for each screen size in a child process; 1 when any of them failed.
inline int RunEachScreenInItsOwnProcess(const std::function<int(ScreenSize)>& run) {
  int failed = 0;
  for (ScreenSize screen : kScreens) {
    std::fflush(stdout);
    pid_t child = ::fork();
    if (child == 0) std::exit(run(screen));
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = 1;
  }
  return failed;
}

}  // namespace bench
