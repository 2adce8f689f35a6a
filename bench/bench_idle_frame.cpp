// Heap allocations and time per idle frame of the app's canvas screen at 1080 x 1920, started the
// way the app starts (loading scene, then the main scene): first on the blank page it opens
// without --page, then on the generated page "mandala_simple_01". Idle means no input and a screen
// that has stopped changing; such a frame should not touch the heap. Allocations are operator new
// calls on the main thread, counted by replacing it in this program.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "catalogue/ColoringPageModel.h"
#include "core/AppOptions.h"
#include "platform/Application.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "scenes/CanvasScreen.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/SceneValues.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"
#include "tests/support/CountingAllocator.h"

namespace {

constexpr const char* kPage = "mandala_simple_01";
constexpr int kMaxWaitFrames = 1200;  // for the screen to start, open a page or settle
constexpr int kQuietFrames = 60;      // frames without a change of the screen that count as settled

void Frame(eng::Engine& engine) { engine.Frame(1.0 / 60); }

// Runs frames until the screen has not changed for kQuietFrames (hints, fades and tweens ended).
void Settle(eng::Engine& engine) {
  int quiet = 0;
  for (int i = 0; i < kMaxWaitFrames && quiet < kQuietFrames; ++i) {
    Frame(engine);
    quiet = engine.compositor().screenChanged() ? 0 : quiet + 1;
  }
}

void WaitForOpening(eng::Engine& engine) {
  for (int i = 0; i < kMaxWaitFrames && (!CanvasScreen::Started() || Coloring::Instance()->BusyLoadingColoringPage());
       ++i)
    Frame(engine);
}

// The app after its start, shared by the benchmarks (the app's singletons live once a process).
struct CanvasApp {
  std::string data = std::filesystem::temp_directory_path() / ("bench_idle_frame_" + std::to_string(::getpid()));
  std::unique_ptr<eng::Engine> engine;

  CanvasApp() {
    eng::Log::SetLevel(eng::LogLevel::Warning);
    eng::Application::Initialise(data, MANDALA_RESOURCES);
    LoadingScene::Register();
    MainScene::Register();
    engine = std::make_unique<eng::Engine>(eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}});
    eng::SceneManager::LoadSceneAsync(SceneValues::LOADING_SCENE_NAME);
    WaitForOpening(*engine);
    Settle(*engine);
  }
  ~CanvasApp() {
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }

  // As the user would: back to the index, then the page from there.
  void OpenPage(const std::string& name) {
    WindowManager* windows = WindowManager::Instance();
    if (windows->ActiveScreen() != WindowManager::ScreenType::index)
      windows->SwitchToPage(WindowManager::ScreenType::index);
    Coloring::Instance()->StartNormalColoring(
        std::make_shared<ColoringPageModel>(name, ColoringPageTypes::CleanColoringPage), true, true);
    WaitForOpening(*engine);
    Settle(*engine);
  }
};

CanvasApp& App() {
  static CanvasApp app;
  return app;
}

void MeasureIdleFrames(benchmark::State& state, const std::string& shown) {
  eng::Engine& engine = *App().engine;
  uint64_t frames = 0, counted = 0;
  for (auto _ : state) {
    uint64_t before = test_support::allocationsOnThisThread;
    Frame(engine);
    counted += test_support::allocationsOnThisThread - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(counted) / static_cast<double>(frames);
  eng::Vec2Int canvas = Coloring::Instance()->CurrentDrawing()->DrawingSizeInt;
  state.SetLabel("1080x1920 canvas screen, " + shown + " (" + std::to_string(canvas.x) + "x" +
                 std::to_string(canvas.y) + " canvas), main-thread heap allocations per idle frame");
}

void BM_IdleCanvasFrameBlankPage(benchmark::State& state) { MeasureIdleFrames(state, "blank page"); }
void BM_IdleCanvasFrameOpenPage(benchmark::State& state) {
  App().OpenPage(kPage);
  MeasureIdleFrames(state, kPage);
}
BENCHMARK(BM_IdleCanvasFrameBlankPage)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_IdleCanvasFrameOpenPage)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
