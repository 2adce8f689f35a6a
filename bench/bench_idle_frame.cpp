// Heap allocations and time per idle frame of the app at 1080 x 1920, started the way the app starts
// (loading scene, then the main scene): first on the index screen it starts on, once every category
// tile shows its picture, and with the Medium category open once every page tile shows its picture;
// then on the canvas screen, on the blank page opened by tapping the index's "BlankPage" button, and
// on the generated page "mandala_simple_01". Idle means no input and a screen that has stopped
// changing; such a frame should not touch the heap. Allocations are operator new calls on the main
// thread, counted by replacing it in this program.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "bench/IndexWaits.h"
#include "catalogue/CategoryModel.h"
#include "catalogue/CategoryThumbnail.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/ColoringPageThumbnail.h"
#include "catalogue/InitColoringpageIndex.h"
#include "core/AppOptions.h"
#include "persistence/SaveLoad.h"
#include "platform/Application.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "scenes/CanvasScreen.h"
#include "scenes/IndexScreen.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/SceneValues.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"
#include "tests/support/CountingAllocator.h"

namespace {

using bench::CategoryTilesShowPictures;
using bench::ShowsPicture;
using bench::ThumbnailQueueEmpty;

constexpr const char* kPage = "mandala_simple_01";
constexpr const char* kCategory = "Medium";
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

// False when it still does not hold after kMaxWaitFrames.
bool RunUntil(eng::Engine& engine, const std::function<bool()>& done) {
  for (int i = 0; i < kMaxWaitFrames && !done(); ++i) Frame(engine);
  return done();
}

bool OnCanvas() {
  return WindowManager::Instance()->ActiveScreen() == WindowManager::ScreenType::canvas &&
         !Coloring::Instance()->BusyLoadingColoringPage();
}

// The thumbnail queue is empty and every page tile of the category's panel has its picture.
bool PageTilesShowPictures(const CategoryModel& category) {
  eng::GameObject* panel = category.CategoryContainer.get();
  if (!panel || !ThumbnailQueueEmpty()) return false;
  std::vector<ColoringPageThumbnail*> tiles = panel->GetComponentsInChildren<ColoringPageThumbnail>(true);
  return !tiles.empty() &&
         std::all_of(tiles.begin(), tiles.end(), [](const auto* tile) { return ShowsPicture(*tile); });
}

// The app after its start, shared by the benchmarks (the app's singletons live once a process).
struct IdleApp {
  std::string data = std::filesystem::temp_directory_path() / ("bench_idle_frame_" + std::to_string(::getpid()));
  std::unique_ptr<eng::Engine> engine;

  IdleApp() {
    eng::Log::SetLevel(eng::LogLevel::Warning);
    eng::Application::Initialise(data, MANDALA_RESOURCES);
    LoadingScene::Register();
    MainScene::Register();
    engine = std::make_unique<eng::Engine>(eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}});
    eng::SceneManager::LoadSceneAsync(SceneValues::LOADING_SCENE_NAME);
    RunUntil(*engine, [] { return CanvasScreen::Started(); });
    Settle(*engine);
  }
  ~IdleApp() {
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }

  // The overview, with no category open.
  bool ShowIndex() {
    WindowManager* windows = WindowManager::Instance();
    if (windows->ActiveScreen() != WindowManager::ScreenType::index)
      windows->SwitchToPage(WindowManager::ScreenType::index);
    InitColoringpageIndex* index = InitColoringpageIndex::Instance();
    if (index->IsCategoryOpen()) index->GoToCategoryOverview();
    bool arrived = RunUntil(*engine, CategoryTilesShowPictures);
    Settle(*engine);
    return arrived;
  }

  // The category's panel of page tiles, the number of its tiles; 0 when they did not all get
  // their pictures.
  size_t ShowCategory(const std::string& name) {
    ShowIndex();
    InitColoringpageIndex* index = InitColoringpageIndex::Instance();
    InitColoringpageIndex::Category category = index->GetCategoryByName(name);
    if (!category) return 0;
    index->OpenCategory(category);
    bool arrived = RunUntil(*engine, [&] { return PageTilesShowPictures(*category); });
    Settle(*engine);
    eng::GameObject* panel = category->CategoryContainer.get();
    return arrived && panel ? panel->GetComponentsInChildren<ColoringPageThumbnail>(true).size() : 0;
  }

  // As the user would: a finger down and up on the button of the index.
  bool OpenBlankPage() {
    ShowIndex();
    std::vector<IndexScreen::ShownButton> buttons = IndexScreen::ShownIndexButtons();
    auto blank = std::find_if(buttons.begin(), buttons.end(), [](const IndexScreen::ShownButton& b) {
      return b.name == SceneValues::INDEX_BUTTON_BLANK;
    });
    if (blank == buttons.end()) return false;
    engine->input().FingerDown(0, {blank->rect.x + blank->rect.width / 2, blank->rect.y + blank->rect.height / 2});
    Frame(*engine);
    engine->input().FingerUp(0);
    Frame(*engine);
    bool opened = RunUntil(*engine, OnCanvas);
    Settle(*engine);
    return opened;
  }

  // As the user would: back to the index, then the page from there.
  bool OpenPage(const std::string& name) {
    ShowIndex();
    Coloring::Instance()->StartNormalColoring(
        std::make_shared<ColoringPageModel>(name, ColoringPageTypes::CleanColoringPage), true, true);
    bool opened = RunUntil(*engine, OnCanvas);
    Settle(*engine);
    return opened;
  }
};

IdleApp& App() {
  static IdleApp app;
  return app;
}

void MeasureIdleFrames(benchmark::State& state, const std::string& label) {
  eng::Engine& engine = *App().engine;
  uint64_t frames = 0, counted = 0;
  for (auto _ : state) {
    uint64_t before = test_support::allocationsOnThisThread;
    Frame(engine);
    counted += test_support::allocationsOnThisThread - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(counted) / static_cast<double>(frames);
  state.SetLabel("1080x1920 " + label + ", main-thread heap allocations per idle frame");
}

void MeasureIdleCanvasFrames(benchmark::State& state, const std::string& shown) {
  eng::Vec2Int canvas = Coloring::Instance()->CurrentDrawing()->DrawingSizeInt;
  MeasureIdleFrames(
      state, "canvas screen, " + shown + " (" + std::to_string(canvas.x) + "x" + std::to_string(canvas.y) + " canvas)");
}

void BM_IdleIndexFrame(benchmark::State& state) {
  if (!App().ShowIndex()) {
    state.SkipWithError("the category tiles did not all get their pictures");
    return;
  }
  size_t tiles = eng::Engine::Current()->FindComponents<CategoryThumbnail>().size();
  MeasureIdleFrames(state, "index screen, overview of " + std::to_string(tiles) + " category tiles with pictures");
}
void BM_IdleIndexFrameCategoryOpen(benchmark::State& state) {
  size_t tiles = App().ShowCategory(kCategory);
  if (tiles == 0) {
    state.SkipWithError("the Medium panel's tiles did not all get their pictures");
    return;
  }
  MeasureIdleFrames(state, std::string("index screen, ") + kCategory + " open, " + std::to_string(tiles) +
                               " page tiles with pictures");
}
void BM_IdleCanvasFrameBlankPage(benchmark::State& state) {
  if (!App().OpenBlankPage()) {
    state.SkipWithError("tapping BlankPage did not open the canvas");
    return;
  }
  MeasureIdleCanvasFrames(state, "blank page");
}
void BM_IdleCanvasFrameOpenPage(benchmark::State& state) {
  if (!App().OpenPage(kPage)) {
    state.SkipWithError("the canvas did not open the page");
    return;
  }
  MeasureIdleCanvasFrames(state, kPage);
}
BENCHMARK(BM_IdleIndexFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_IdleIndexFrameCategoryOpen)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_IdleCanvasFrameBlankPage)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_IdleCanvasFrameOpenPage)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
