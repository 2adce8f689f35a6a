// Frame times and memory of the index screen at 1080 x 1920, started the way the app starts
// (loading scene, then the main scene) with a data folder of its own, so each thumbnail is made from
// its page the first time it is asked for. A frame's time is the wall time of Engine::Frame, which
// includes rendering by the compositor, set to 2 threads. Scenarios, in the order they run:
// - the very first opening of the Medium category (75 page tiles), and the frames in which the
//   thumbnail queue then delivers their pictures, one a frame;
// - opening Medium by a tap on its tile, to the end of the frame that handles the tap: its panel
//   made from scratch (as after a visit to the canvas, which drops the panels), and its panel kept
//   (as after going back to the overview); with the frames of the 0.5 s slides in and out;
// - drags up and down the panel with every tile showing its picture, and the fling after each;
// - the peak resident size (VmHWM) and the resident size now (VmRSS), once every category was
//   opened and its thumbnails had arrived.
// Each prints median, 90th and 99th percentiles and maximum, since a person feels the slowest
// frames; a table of all of them follows the benchmarks. Targets: an opening under 40 ms, every
// other frame under 10 ms, the peak resident size under 300 MB.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "bench/IndexWaits.h"
#include "catalogue/CategoryModel.h"
#include "catalogue/CategoryPanel.h"
#include "catalogue/CategoryThumbnail.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/ColoringPageThumbnail.h"
#include "catalogue/InitColoringpageIndex.h"
#include "persistence/SaveLoad.h"
#include "platform/Application.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/CanvasScreen.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/SceneValues.h"
#include "session/WindowManager.h"

namespace {

using bench::CategoryTilesShowPictures;
using bench::Clock;
using bench::FrameTimes;
using bench::MillisecondsSince;
using bench::ShowsPicture;
using bench::ThumbnailQueueEmpty;
using Category = InitColoringpageIndex::Category;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kCompositorThreads = 2;
constexpr const char* kCategory = "Medium";
constexpr int kMaxWaitFrames = 1800;  // for the app to start, pictures to arrive or a screen to settle
constexpr int kQuietFrames = 10;      // frames without a change of the screen that count as settled
// A slide's frames, and one more for the frame its end acts in.
constexpr int kSlideFrames = static_cast<int>(CategoryPanel::SLIDE_SECONDS * 60) + 1;
constexpr int kOpenings = 20;
constexpr int kDrags = 12;
constexpr int kDragFrames = 40;  // a drag of 800 pixels at 1200 pixels a second
constexpr float kDragLow = 500, kDragHigh = 1300;
constexpr int kMaxFlingFrames = 600;
constexpr double kOpeningTargetMs = 40, kFrameTargetMs = 10, kPeakTargetMB = 300;

struct Row {
  std::string scenario;
  FrameTimes times;
  double targetMs;
};

std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}

struct Memory {
  double peakMB = 0, residentMB = 0;
  bool measured = false;
};
Memory memory;

// The scenario's figures as counters named after `prefix`, and a row of the closing table.
void Report(benchmark::State& state, const std::string& prefix, const std::string& scenario, const FrameTimes& times,
            double targetMs) {
  state.counters[prefix + "frames"] = static_cast<double>(times.ms.size());
  state.counters[prefix + "p50_ms"] = times.Percentile(50);
  state.counters[prefix + "p90_ms"] = times.Percentile(90);
  state.counters[prefix + "p99_ms"] = times.Percentile(99);
  state.counters[prefix + "max_ms"] = times.Max();
  Rows().push_back({scenario, times, targetMs});
}

// "VmHWM" or "VmRSS" of this process in MB; 0 when /proc does not say.
double StatusMegabytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) != 0) continue;
    return std::strtod(line.c_str() + key.size() + 1, nullptr) / 1024;
  }
  return 0;
}

eng::Vec2 Centre(const eng::GameObject& object) {
  std::array<eng::Vec3, 4> c = object.transform()->GetWorldCorners();
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

bool OnScreen(eng::Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < kWidth && p.y < kHeight; }

std::vector<ColoringPageThumbnail*> PageTiles(const Category& category) {
  eng::GameObject* panel = category->CategoryContainer.get();
  return panel ? panel->GetComponentsInChildren<ColoringPageThumbnail>(true) : std::vector<ColoringPageThumbnail*>{};
}

size_t TilesShowingPictures(const Category& category) {
  std::vector<ColoringPageThumbnail*> tiles = PageTiles(category);
  return static_cast<size_t>(std::count_if(tiles.begin(), tiles.end(), [](const auto* t) { return ShowsPicture(*t); }));
}

bool EveryTileShowsItsPicture(const Category& category) {
  size_t tiles = PageTiles(category).size();
  return tiles > 0 && TilesShowingPictures(category) == tiles;
}

// The app after its start, on the index (the app's singletons live once a process).
struct IndexApp {
  std::string data = std::filesystem::temp_directory_path() / ("bench_index_screen_" + std::to_string(::getpid()));
  std::unique_ptr<eng::Engine> engine;

  IndexApp() {
    eng::Log::SetLevel(eng::LogLevel::Warning);
    eng::Application::Initialise(data, MANDALA_RESOURCES);
    LoadingScene::Register();
    MainScene::Register();
    engine = std::make_unique<eng::Engine>(eng::ScreenFacts{kWidth, kHeight, 160, {0, 0, kWidth, kHeight}});
    engine->compositor().SetThreadCount(kCompositorThreads);
    eng::SceneManager::LoadSceneAsync(SceneValues::LOADING_SCENE_NAME);
    RunUntil([] { return CanvasScreen::Started(); });
    RunUntil(CategoryTilesShowPictures);
    Settle();
  }
  ~IndexApp() {
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }

  static InitColoringpageIndex& Index() { return *InitColoringpageIndex::Instance(); }

  double TimedFrame() {
    Clock::time_point start = Clock::now();
    engine->Frame(1.0 / 60);
    return MillisecondsSince(start);
  }
  void Frames(int n, FrameTimes* times = nullptr) {
    for (int i = 0; i < n; ++i) {
      double ms = TimedFrame();
      if (times) times->ms.push_back(ms);
    }
  }
  // False when it still does not hold after kMaxWaitFrames.
  bool RunUntil(const std::function<bool()>& done, FrameTimes* times = nullptr) {
    for (int i = 0; i < kMaxWaitFrames && !done(); ++i) Frames(1, times);
    return done();
  }
  void Settle() {
    int quiet = 0;
    for (int i = 0; i < kMaxWaitFrames && quiet < kQuietFrames; ++i) {
      engine->Frame(1.0 / 60);
      quiet = engine->compositor().screenChanged() ? 0 : quiet + 1;
    }
  }

  // A finger down on `at` in one frame and up in the next; the time of the frame the tap acts in.
  double Tap(eng::Vec2 at) {
    engine->input().FingerDown(0, at);
    engine->Frame(1.0 / 60);
    engine->input().FingerUp(0);
    return TimedFrame();
  }

  // Back on the overview with no category open and no slide running.
  void ShowOverview() {
    WindowManager* windows = WindowManager::Instance();
    if (windows->ActiveScreen() != WindowManager::ScreenType::index)
      windows->SwitchToPage(WindowManager::ScreenType::index);
    if (Index().IsCategoryOpen()) Index().GoToCategoryOverview();
    Frames(kSlideFrames);
    Settle();
  }

  // Opened by a tap on the category's tile in the overview; the time of the frame that handles
  // the tap, or a negative number when the tile is not on the screen or the tap did not open it.
  double OpenByTap(const Category& category) {
    eng::GameObject* tile = category ? category->CategoryThumbSceneObject.get() : nullptr;
    if (!tile || !tile->activeInHierarchy() || !OnScreen(Centre(*tile))) return -1;
    double ms = Tap(Centre(*tile));
    return Index().IsCategoryOpen() && Index().CurrentCategory == category ? ms : -1;
  }

  // By the back button of the title bar where the theme shows it, else as the back key does.
  void BackToOverview(FrameTimes* slideOut) {
    eng::GameObject* back = Index().categoryBackButton;
    if (back && back->activeInHierarchy()) {
      slideOut->ms.push_back(Tap(Centre(*back)));
    } else {
      Index().GoToCategoryOverview();
    }
    Frames(kSlideFrames, slideOut);
  }

  // Opens the category, waits until every tile shows its picture, and goes back to the overview.
  bool LoadThumbnailsOf(const Category& category, FrameTimes* arriving = nullptr) {
    Index().OpenCategory(category);
    bool arrived = RunUntil([&] { return EveryTileShowsItsPicture(category) && ThumbnailQueueEmpty(); }, arriving);
    ShowOverview();
    return arrived;
  }
};

IndexApp& App() {
  static IndexApp app;
  return app;
}

Category Medium() { return IndexApp::Index().GetCategoryByName(kCategory); }

std::string TilesLabel(const Category& category) {
  return std::to_string(PageTiles(category).size()) + " page tiles of " + kCategory + ", 1080x1920, " +
         std::to_string(kCompositorThreads) + " compositor threads";
}

// Only the frames in which a tile got its picture count as arriving; the others are the slide and
// the queue's pause after the tap.
void BM_OpenMediumVeryFirstTime(benchmark::State& state) {
  IndexApp& app = App();
  Category medium = Medium();
  FrameTimes opening, arriving;
  for (auto _ : state) {
    app.ShowOverview();
    double ms = app.OpenByTap(medium);
    if (ms < 0) {
      state.SkipWithError("a tap on the Medium tile did not open it");
      return;
    }
    opening.ms.push_back(ms);
    state.SetIterationTime(ms / 1000);
    for (int i = 0; i < kMaxWaitFrames && !(EveryTileShowsItsPicture(medium) && ThumbnailQueueEmpty()); ++i) {
      size_t shown = TilesShowingPictures(medium);
      double frame = app.TimedFrame();
      if (TilesShowingPictures(medium) > shown) arriving.ms.push_back(frame);
    }
    if (!EveryTileShowsItsPicture(medium)) state.SkipWithError("the thumbnails did not all arrive");
  }
  state.SetLabel(TilesLabel(medium) + ", no thumbnail made yet");
  Report(state, "", "open Medium, very first time (tiles wait for pictures)", opening, kOpeningTargetMs);
  Report(state, "arriving_", "  then frames that deliver a thumbnail (empty cache)", arriving, kFrameTargetMs);
}
BENCHMARK(BM_OpenMediumVeryFirstTime)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Openings of Medium with every thumbnail made; the panel is dropped before each one when `fresh`.
void MeasureOpenings(benchmark::State& state, bool fresh) {
  IndexApp& app = App();
  Category medium = Medium();
  if (!EveryTileShowsItsPicture(medium)) app.LoadThumbnailsOf(medium);
  app.ShowOverview();
  FrameTimes opening, slideIn, slideOut;
  for (auto _ : state) {
    if (fresh && medium->CategoryContainer) {
      IndexApp::Index().RemoveThumbnailsOfCategory(medium);
      app.Settle();
    }
    double ms = app.OpenByTap(medium);
    if (ms < 0) {
      state.SkipWithError("a tap on the Medium tile did not open it");
      return;
    }
    opening.ms.push_back(ms);
    state.SetIterationTime(ms / 1000);
    app.Frames(kSlideFrames, &slideIn);
    app.BackToOverview(&slideOut);
    app.Settle();
  }
  state.SetLabel(TilesLabel(medium) + (fresh ? ", panel made from scratch" : ", panel kept from the last opening"));
  Report(state, "", fresh ? "open Medium, panel made from scratch" : "open Medium again, panel kept", opening,
         kOpeningTargetMs);
  Report(state, "in_", "  slide in after it", slideIn, kFrameTargetMs);
  Report(state, "out_", "  slide out, back to the overview", slideOut, kFrameTargetMs);
}

void BM_OpenMediumPanelFromScratch(benchmark::State& state) { MeasureOpenings(state, true); }
void BM_OpenMediumPanelKept(benchmark::State& state) { MeasureOpenings(state, false); }
BENCHMARK(BM_OpenMediumPanelFromScratch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kOpenings);
BENCHMARK(BM_OpenMediumPanelKept)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kOpenings);

// Drags alternately up and down the open panel, each followed by its fling until the scroll view
// stops; the iteration time is the mean frame of one drag and its fling.
void BM_ScrollMediumPanel(benchmark::State& state) {
  IndexApp& app = App();
  Category medium = Medium();
  if (!EveryTileShowsItsPicture(medium)) app.LoadThumbnailsOf(medium);
  app.ShowOverview();
  IndexApp::Index().OpenCategory(medium);
  app.Frames(kSlideFrames);
  app.Settle();
  eng::GameObject* panel = medium->CategoryContainer.get();
  eng::ScrollRect* scroll = panel ? panel->GetComponent<eng::ScrollRect>() : nullptr;
  if (!scroll || !EveryTileShowsItsPicture(medium)) {
    state.SkipWithError("the Medium panel is not open with its pictures");
    return;
  }
  FrameTimes drag, fling;
  bool up = true;
  float x = kWidth / 2.0f;
  for (auto _ : state) {
    FrameTimes dragged, flung;
    float from = up ? kDragLow : kDragHigh, to = up ? kDragHigh : kDragLow;
    app.engine->input().FingerDown(0, {x, from});
    app.Frames(1, &dragged);
    for (int i = 1; i <= kDragFrames; ++i) {
      app.engine->input().FingerMove(0, {x, from + (to - from) * static_cast<float>(i) / kDragFrames});
      app.Frames(1, &dragged);
    }
    app.engine->input().FingerUp(0);
    app.Frames(1, &dragged);
    for (int i = 0; i < kMaxFlingFrames && scroll->velocity() != eng::Vec2{}; ++i) app.Frames(1, &flung);
    double frames = static_cast<double>(dragged.ms.size() + flung.ms.size());
    state.SetIterationTime((dragged.Sum() + flung.Sum()) / frames / 1000);
    drag.Append(dragged);
    fling.Append(flung);
    up = !up;
  }
  state.SetLabel(TilesLabel(medium) + ", every picture shown; drags of 800 px at 1200 px/s");
  Report(state, "", "scroll Medium: drag, finger on the panel", drag, kFrameTargetMs);
  Report(state, "fling_", "  fling after the finger lifts", fling, kFrameTargetMs);
  app.ShowOverview();
}
BENCHMARK(BM_ScrollMediumPanel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kDrags);

void BM_ResidentSizeEveryCategoryOpened(benchmark::State& state) {
  IndexApp& app = App();
  size_t opened = 0, pages = 0;
  std::string missing;
  for (auto _ : state) {
    app.ShowOverview();
    for (const Category& category : IndexApp::Index().CategoriesIndex) {
      size_t count = IndexApp::Index().GetColoringPagesOfCategory(category).size();
      if (!category->IsVisible() || count == 0) continue;
      if (!app.LoadThumbnailsOf(category)) missing += " " + category->Name;
      pages += count;
      ++opened;
    }
  }
  if (!missing.empty()) state.SkipWithError(("the thumbnails did not all arrive in" + missing).c_str());
  memory = {StatusMegabytes("VmHWM"), StatusMegabytes("VmRSS"), true};
  state.counters["categories"] = static_cast<double>(opened);
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["VmHWM_MB"] = memory.peakMB;
  state.counters["VmRSS_MB"] = memory.residentMB;
  state.SetLabel("every visible category opened once and its thumbnails loaded, 1080x1920");
}
BENCHMARK(BM_ResidentSizeEveryCategoryOpened)->Unit(benchmark::kMillisecond)->Iterations(1);

const char* Verdict(double value, double target) { return value < target ? "ok" : "MISSED"; }

void PrintTable() {
  std::printf("\nIndex screen at %dx%d, wall time of Engine::Frame including the compositor's render (ms)\n", kWidth,
              kHeight);
  std::printf("%-56s %7s %8s %8s %8s %8s %8s  %s\n", "scenario", "frames", "mean", "median", "p90", "p99", "max",
              "target");
  for (const Row& row : Rows()) {
    const FrameTimes& t = row.times;
    std::printf("%-56s %7zu %8.2f %8.2f %8.2f %8.2f %8.2f  < %.0f %s\n", row.scenario.c_str(), t.ms.size(), t.Mean(),
                t.Percentile(50), t.Percentile(90), t.Percentile(99), t.Max(), row.targetMs,
                t.ms.empty() ? "" : Verdict(t.Max(), row.targetMs));
  }
  if (memory.measured)
    std::printf("%-56s peak resident (VmHWM) %.1f MB, resident now (VmRSS) %.1f MB  < %.0f %s\n",
                "memory, every category opened", memory.peakMB, memory.residentMB, kPeakTargetMB,
                Verdict(memory.peakMB, kPeakTargetMB));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable();
  return 0;
}
