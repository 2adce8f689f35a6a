// The daily mandala's two costs, each printed against its target:
// - drawing a day's page and writing its file off the main thread, from the new-day step until the
//   page has landed in the index, under 300 ms, while the index screen at 1080 x 1920 keeps running
//   frames, none over 20 ms. The app is started the way it starts (loading scene, then the main
//   scene) with a data folder of its own; each run is the next day, by the index's clock, so the
//   week's three families all come round. The frame that adds the landed page is among those
//   frames; the frames until the thumbnail queue has made the page's first thumbnail follow apart.
// - the drawing alone, on this thread, for a day of each family (Monday Simple, Thursday Medium,
//   Sunday Complex);
// - building the index's model of the catalogue's 177 pages with 365 daily pages in "daily/", as
//   at start, under 25 ms: the daily folder listed and each file checked, no picture decoded.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/FrameTimes.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/DailyMandala.h"
#include "catalogue/DayCode.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/SettingsTheme.h"
#include "platform/Application.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "scenes/CanvasScreen.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/SceneValues.h"

namespace {

using bench::Clock;
using bench::FrameTimes;
using bench::MillisecondsSince;
using namespace std::chrono_literals;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kCompositorThreads = 2;
constexpr int kMaxWaitFrames = 1800;
constexpr auto kFramePeriod = std::chrono::microseconds(16667);
constexpr auto kMaxLandingWait = std::chrono::seconds(10);
constexpr int kDays = 7;
constexpr int kDailyPages = 365;
constexpr double kLandTargetMs = 300, kFrameTargetMs = 20, kIndexTargetMs = 25;
constexpr const char* kFirstDay = "2026-03-02";  // a Monday

std::string TempFolder(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
}

ColoringPageModel::Clock::time_point Noon(int day) {
  return *day_code::Parse(kFirstDay) + 12h + std::chrono::days(day);
}

struct Summary {
  FrameTimes land, frames, thumbnailFrames;
  bool measured = false;
} daily;

struct IndexFigure {
  double ms = 0;
  size_t pages = 0;
  bool measured = false;
} indexing;

// The app after its start, on the index, its clock on the first day.
struct IndexApp {
  std::string data = TempFolder("bench_daily");
  std::unique_ptr<eng::Engine> engine;
  ColoringPageModel::Clock::time_point now = Noon(0);

  IndexApp() {
    eng::Log::SetLevel(eng::LogLevel::Warning);
    ColoringPageModel::SetClock([this] { return now; });
    eng::Application::Initialise(data, MANDALA_RESOURCES);
    LoadingScene::Register();
    MainScene::Register();
    engine = std::make_unique<eng::Engine>(eng::ScreenFacts{kWidth, kHeight, 160, {0, 0, kWidth, kHeight}});
    engine->compositor().SetThreadCount(kCompositorThreads);
    eng::SceneManager::LoadSceneAsync(SceneValues::LOADING_SCENE_NAME);
    RunUntil([] { return CanvasScreen::Started(); });
    FrameTimes ignored;
    RunPacedUntil([] { return !InitColoringpageIndex::Instance()->DrawingDailyMandala(); }, ignored);
    Frames(60);
  }
  ~IndexApp() {
    eng::fs::WaitForBackgroundWrites();
    engine.reset();
    ColoringPageModel::SetClock(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }

  double TimedFrame() {
    Clock::time_point start = Clock::now();
    engine->Frame(1.0 / 60);
    return MillisecondsSince(start);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
  }
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < kMaxWaitFrames && !done(); ++i) engine->Frame(1.0 / 60);
    return done();
  }
  // Frames at 60 a second of wall time, as the window runs them, until `done` or kMaxLandingWait.
  bool RunPacedUntil(const std::function<bool()>& done, FrameTimes& times) {
    Clock::time_point start = Clock::now();
    while (!done() && Clock::now() - start < kMaxLandingWait) {
      Clock::time_point frame = Clock::now();
      times.ms.push_back(TimedFrame());
      std::this_thread::sleep_until(frame + kFramePeriod);
    }
    return done();
  }
};

void BM_DailyPageDrawnOffTheMainThread(benchmark::State& state) {
  IndexApp app;
  InitColoringpageIndex& index = *InitColoringpageIndex::Instance();
  Summary run;
  int day = 0;
  for (auto _ : state) {
    app.now = Noon(++day);
    Clock::time_point start = Clock::now();
    index.OnApplicationPause(false);
    if (!index.DrawingDailyMandala()) {
      state.SkipWithError("the new day drew no page");
      return;
    }
    if (!app.RunPacedUntil([&] { return !index.DrawingDailyMandala(); }, run.frames)) {
      state.SkipWithError("the day's page did not land");
      return;
    }
    run.land.ms.push_back(MillisecondsSince(start));
    InitColoringpageIndex::Page page = index.GetColoringPagesSpecialCategory(ColoringPageCategoryType::Daily).front();
    if (!app.RunPacedUntil([&] { return page->Thumbnail() != nullptr; }, run.thumbnailFrames)) {
      state.SkipWithError("the day's page got no thumbnail");
      return;
    }
  }
  run.measured = true;
  daily = run;
  state.counters["land_p50_ms"] = run.land.Percentile(50);
  state.counters["land_max_ms"] = run.land.Max();
  bench::SetFrameCounters(state, run.frames, "frame_");
  bench::SetFrameCounters(state, run.thumbnailFrames, "thumbnail_frame_");
  state.SetLabel("a day's page drawn and written off the main thread, index screen at 1080x1920");
}
BENCHMARK(BM_DailyPageDrawnOffTheMainThread)->Unit(benchmark::kMillisecond)->Iterations(kDays);

void BM_DrawDailyPage(benchmark::State& state) {
  static const char* const kNames[] = {"daily_20260302", "daily_20260305", "daily_20260308"};
  std::string name = kNames[state.range(0)];
  size_t bytes = 0;
  for (auto _ : state) {
    std::string reason;
    bytes = daily_mandala::DrawPage(name, reason).size();
    if (bytes == 0) {
      state.SkipWithError(reason.c_str());
      return;
    }
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
  static const char* const kFamilies[] = {"Simple", "Medium", "Complex"};
  state.SetLabel(name + " (" + kFamilies[state.range(0)] + "), 1024x1024: paint, close small regions, encode");
}
BENCHMARK(BM_DrawDailyPage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Loads nothing: the build's own work is measured, not the thumbnails'.
struct NoThumbnails : ThumbnailSource {
  void Queue(std::shared_ptr<ColoringPageModel>, bool) override {}
  std::shared_ptr<eng::Sprite> LoadNow(ColoringPageModel&) override { return nullptr; }
};

void BM_IndexOfTheCatalogueAnd365DailyPages(benchmark::State& state) {
  std::string data = TempFolder("bench_daily_index");
  eng::Application::SetDataPath(data);
  std::filesystem::create_directories(data + "/daily");
  std::string reason;
  std::vector<uint8_t> page = daily_mandala::DrawPage("daily_20260302", reason);
  using Days = std::chrono::days;
  std::chrono::sys_days last{std::chrono::year_month_day{2027y / std::chrono::March / 1}};
  for (int i = 0; i < kDailyPages; ++i) {
    std::string name = daily_mandala::NameOf(std::chrono::year_month_day{last - Days(i)});
    std::ofstream(data + "/" + daily_mandala::FileOf(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(page.data()), static_cast<std::streamsize>(page.size()));
  }
  // The last file is today's page, so the build draws none.
  ColoringPageModel::SetClock([last] {
    return std::chrono::time_point_cast<ColoringPageModel::Clock::duration>(std::chrono::sys_seconds{last} + 12h);
  });
  eng::LogLevel level = eng::Log::Level();
  eng::Log::SetLevel(eng::LogLevel::None);
  eng::Engine engine(eng::ScreenFacts{kWidth, kHeight, 160, {0, 0, kWidth, kHeight}});
  engine.CreateScene("Index");
  NoThumbnails thumbnails;
  ColoringPageModel::SetThumbnailSource(&thumbnails);
  FrameTimes builds;
  size_t pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    InitColoringpageIndex::ResetForTests();
    eng::GameObject* object = eng::GameObject::Create("Index");
    InitColoringpageIndex* index = object->AddComponent<InitColoringpageIndex>();
    index->SetSavedDrawingSource({[] { return SavedDrawingSource::Listing{}; }, nullptr});
    index->SetDailyMandalaSource(DailyMandalaSource::FromDataFolder());
    state.ResumeTiming();

    Clock::time_point start = Clock::now();
    index->InitializeColoringPagesAtAppStart();
    builds.ms.push_back(MillisecondsSince(start));

    state.PauseTiming();
    pages = index->ColoringPagesIndex.size();
    bool drew = index->DrawingDailyMandala();
    engine.DestroyNow(object);
    state.ResumeTiming();
    if (drew) {
      state.SkipWithError("the build drew a page");
      break;
    }
  }
  ColoringPageModel::SetThumbnailSource(nullptr);
  ColoringPageModel::SetClock(nullptr);
  InitColoringpageIndex::ResetForTests();
  eng::Log::SetLevel(level);
  eng::Application::SetDataPath("");
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  size_t expected = SettingsTheme::ColoringPagesInCategory().size() + kDailyPages;
  if (pages != expected) {
    state.SkipWithError(
        ("the index holds " + std::to_string(pages) + " pages, not " + std::to_string(expected)).c_str());
    return;
  }
  indexing = {builds.Percentile(50), pages, true};
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["build_p50_ms"] = builds.Percentile(50);
  state.counters["build_max_ms"] = builds.Max();
  state.SetLabel("index model of the catalogue and 365 daily files, no saved drawings: time per build");
}
BENCHMARK(BM_IndexOfTheCatalogueAnd365DailyPages)->Unit(benchmark::kMillisecond);

const char* Verdict(double value, double target) { return value < target ? "ok" : "MISSED"; }

void PrintTable() {
  if (daily.measured) {
    std::printf("\nDaily page at %dx%d over %zu days: drawn and written off the main thread\n", kWidth, kHeight,
                daily.land.ms.size());
    std::printf("  new-day step to landed page: median %.1f ms, max %.1f ms  < %.0f %s\n", daily.land.Percentile(50),
                daily.land.Max(), kLandTargetMs, Verdict(daily.land.Max(), kLandTargetMs));
    std::printf("  frames meanwhile: %zu, median %.2f ms, p99 %.2f ms, max %.2f ms  < %.0f %s\n",
                daily.frames.ms.size(), daily.frames.Percentile(50), daily.frames.Percentile(99), daily.frames.Max(),
                kFrameTargetMs, Verdict(daily.frames.Max(), kFrameTargetMs));
    std::printf(
        "  then until its first thumbnail (one whole decode, as for any page): %zu frames, max %.2f ms  < %.0f %s\n",
        daily.thumbnailFrames.ms.size(), daily.thumbnailFrames.Max(), kFrameTargetMs,
        Verdict(daily.thumbnailFrames.Max(), kFrameTargetMs));
  }
  if (indexing.measured)
    std::printf("Index of %zu pages (%d daily): median build %.2f ms  < %.0f %s\n", indexing.pages, kDailyPages,
                indexing.ms, kIndexTargetMs, Verdict(indexing.ms, kIndexTargetMs));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable();
  return 0;
}
