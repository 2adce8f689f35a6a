// Saving and reopening a 1100 x 1732 drawing on the canvas screen at 1080 x 1920: the drawing is a
// coloured design (a design keeps its saved size, as a page of 1000 x 1000 with its 10 % margins
// would have), its paint layer bands of six colours. Saving is timed from leaving the canvas until
// the RAW files are renamed into place, with the frame that captures the pictures on its own;
// reopening from the opening request until the first frame that shows the drawing. Then a catalogue
// page's thumbnail at the index's width, made from the page picture and read from the cache.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/FrameTimes.h"
#include "canvas/DrawerMain.h"
#include "catalogue/ColoringPageModel.h"
#include "core/AppOptions.h"
#include "persistence/QuorvelIO.h"
#include "persistence/RawContainer.h"
#include "persistence/SaveLoad.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Texture.h"
#include "scenes/CanvasScreen.h"
#include "scenes/MainScene.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"

namespace {

using bench::Clock;
using bench::MillisecondsSince;

constexpr int kWidth = 1100, kHeight = 1732;
constexpr int kDesignSide = 1000;
constexpr const char* kDesign = "bench_design";
constexpr const char* kDrawing = "bench_design19_05_12_10_11_12";
constexpr const char* kCataloguePage = "mandala_complex_01";
constexpr int kThumbnailWidth = 700;  // the index's width on a 1080-wide screen
constexpr int kMaxFrames = 1200;

void Frame(eng::Engine& engine) { engine.Frame(1.0 / 60); }

// The design from a catalogue page's line art, and the drawing's paint layer in colour bands.
void WriteDrawing() {
  auto lineArt = eng::Texture2D::FromImage(*eng::Resources::LoadBytes("ColoringPages/1024/" + std::string(kCataloguePage)));
  lineArt->Resize(kDesignSide, kDesignSide);
  QuorvelIO::WriteBytes("createdMandala/" + std::string(kDesign) + ".png", lineArt->EncodeToPNG(1));
  auto paint = eng::Texture2D::Create(kWidth, kHeight, eng::TextureFormat::RGB24);
  const eng::Color32 bands[] = {{242, 107, 91, 255}, {47, 156, 149, 255}, {165, 139, 224, 255},
                                {247, 206, 70, 255},  {91, 181, 232, 255}, {255, 255, 255, 255}};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) paint->SetPixel32(x, y, bands[(x / 97 + y / 131) % 6]);
  std::string p = "coloredMandala/" + std::string(kDrawing);
  QuorvelIO::WriteBytes(p + "_clean.raw", EncodeRawFile(CopyRawTexture(*paint, true)));
  SaveLoad::WriteStampRecordsFile(p, {});
  SaveLoad::WriteTextRecordsFile(p, {});
}

// The app's main scene with the drawing open, shared by the benchmarks.
struct SavingApp {
  std::string data = std::filesystem::temp_directory_path() / ("bench_saving_" + std::to_string(::getpid()));
  std::unique_ptr<eng::Engine> engine;

  SavingApp() {
    eng::Log::SetLevel(eng::LogLevel::Warning);
    eng::Application::Initialise(data, MANDALA_RESOURCES);
    engine = std::make_unique<eng::Engine>(eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}});
    MainScene::Build(engine->CreateScene("_MainScene"));
    for (int i = 0; i < kMaxFrames && (!CanvasScreen::Started() || Coloring::Instance()->BusyLoadingColoringPage()); ++i)
      Frame(*engine);
    WriteDrawing();
    LeaveUnchanged();
    Reopen();
  }
  ~SavingApp() {
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }

  void LeaveUnchanged() {
    DrawerMain::Instance()->SetBoolSaveNecessary(false);
    WindowManager::Instance()->CanvasToIndex();
    Frame(*engine);
  }
  // From the request to the first frame showing the drawing.
  double Reopen() {
    Clock::time_point start = Clock::now();
    Coloring::Instance()->StartNormalColoring(
        std::make_shared<ColoringPageModel>(kDrawing, ColoringPageTypes::ColoredLoadedMandala), true, true);
    Frame(*engine);
    for (int i = 0; i < kMaxFrames && Coloring::Instance()->BusyLoadingColoringPage(); ++i) Frame(*engine);
    Frame(*engine);
    return MillisecondsSince(start);
  }
  // A change, as a stroke makes it.
  void Change() {
    DrawerMain::Instance()->SetBoolCanvasClear(false);
    DrawerMain::Instance()->SetBoolSaveNecessary(true);
  }
};

SavingApp& App() {
  static SavingApp app;
  return app;
}

std::string Size(eng::Vec2Int size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }

void BM_SaveOnLeavingUntilTheRawFilesAreInPlace(benchmark::State& state) {
  SavingApp& app = App();
  SaveLoad* saving = SaveLoad::Instance();
  double captureFrames = 0;
  for (auto _ : state) {
    app.Change();
    Clock::time_point start = Clock::now();
    // Between frames, as a button's handler runs: the wait panel shows, the next frame captures.
    WindowManager::Instance()->CanvasToIndex();
    Clock::time_point capture = Clock::now();
    Frame(*app.engine);
    captureFrames += MillisecondsSince(capture);
    for (int i = 0; i < kMaxFrames && saving->BusySaving(); ++i) Frame(*app.engine);
    state.SetIterationTime(MillisecondsSince(start) / 1000);
    state.PauseTiming();
    WindowManager::Instance()->ReturnToCanvas(ScreenName::NormalColoring);
    Frame(*app.engine);
    state.ResumeTiming();
  }
  state.counters["capture_frame_ms"] = captureFrames / static_cast<double>(state.iterations());
  state.SetLabel(Size(Coloring::Instance()->CurrentDrawing()->DrawingSizeInt) + " drawing, RAW form, " +
                 (saving->SavingSuccess() ? "saved" : "NOT SAVED"));
}
BENCHMARK(BM_SaveOnLeavingUntilTheRawFilesAreInPlace)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_ReopenToTheFirstFrame(benchmark::State& state) {
  SavingApp& app = App();
  for (auto _ : state) {
    state.PauseTiming();
    app.LeaveUnchanged();
    state.ResumeTiming();
    state.SetIterationTime(app.Reopen() / 1000);
  }
  state.SetLabel(Size(Coloring::Instance()->CurrentDrawing()->DrawingSizeInt) + " drawing");
}
BENCHMARK(BM_ReopenToTheFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_CatalogueThumbnailMade(benchmark::State& state) {
  App();
  ColoringPageModel page(kCataloguePage, ColoringPageTypes::CleanColoringPage);
  std::shared_ptr<eng::Sprite> thumbnail;
  for (auto _ : state) {
    state.PauseTiming();
    QuorvelIO::WaitForPendingWrites();
    QuorvelIO::Delete("cache/" + std::string(kCataloguePage) + ".raw");
    state.ResumeTiming();
    thumbnail = SaveLoad::Instance()->LoadOriginalThumbnail(page, kThumbnailWidth);
  }
  QuorvelIO::WaitForPendingWrites();
  state.SetLabel(std::string(kCataloguePage) + " (1024x1024) to " + std::to_string(kThumbnailWidth) + " wide");
}
BENCHMARK(BM_CatalogueThumbnailMade)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_CatalogueThumbnailFromTheCache(benchmark::State& state) {
  App();
  ColoringPageModel page(kCataloguePage, ColoringPageTypes::CleanColoringPage);
  SaveLoad::Instance()->LoadOriginalThumbnail(page, kThumbnailWidth);
  QuorvelIO::WaitForPendingWrites();
  for (auto _ : state) benchmark::DoNotOptimize(SaveLoad::Instance()->LoadOriginalThumbnail(page, kThumbnailWidth));
  state.SetLabel(std::to_string(kThumbnailWidth) + "x" + std::to_string(kThumbnailWidth) + " RAW in cache/");
}
BENCHMARK(BM_CatalogueThumbnailFromTheCache)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
