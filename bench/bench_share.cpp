// Sharing a 1100 x 1732 drawing from the canvas screen at 1080 x 1920 (a coloured design, which
// keeps its saved size, its paint layer bands of six colours): the canvas rendered into the share
// picture, encoded as JPEG, written to the private folder and copied into the Pictures folder, all
// in the frame after the wait panel shows. The share picture is the drawing less its margins
// (1056 x 1680). Target: under 40 ms.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/FrameTimes.h"
#include "catalogue/ColoringPageModel.h"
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
#include "sharing/Sharing.h"

namespace {

using bench::Clock;
using bench::MillisecondsSince;

constexpr int kWidth = 1100, kHeight = 1732;
constexpr int kDesignSide = 1000;
constexpr const char* kDesign = "bench_design";
constexpr const char* kDrawing = "bench_design19_05_12_10_11_12";
constexpr const char* kCataloguePage = "mandala_complex_01";
constexpr int kMaxFrames = 1200;

void Frame(eng::Engine& engine) { engine.Frame(1.0 / 60); }

// Lays down the files a saved drawing is opened from: the design's line art as a PNG, the paint as
// a raw file, and empty stamp and text records. ShareApp calls it after the start-up frames and
// before StartNormalColoring asks for kDrawing by name.
void WriteDrawing() {
  auto lineArt = eng::Texture2D::FromImage(*eng::Resources::LoadBytes("ColoringPages/1024/" + std::string(kCataloguePage)));
  lineArt->Resize(kDesignSide, kDesignSide);
  QuorvelIO::WriteBytes("createdMandala/" + std::string(kDesign) + ".png", lineArt->EncodeToPNG(1));
  auto paint = eng::Texture2D::Create(kWidth, kHeight, eng::TextureFormat::RGB24);
  const eng::Color32 bands[] = {{242, 107, 91, 255}, {47, 156, 149, 255}, {165, 139, 224, 255},
                                {247, 206, 70, 255},  {91, 181, 232, 255}, {255, 255, 255, 255}};
  // The colour changes every 97 columns and every 131 rows, so the bands run in diagonal steps:
  // the pixel at (200, 300) gives 2 + 2 = 4, the fifth colour.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) paint->SetPixel32(x, y, bands[(x / 97 + y / 131) % 6]);
  std::string p = "coloredMandala/" + std::string(kDrawing);
  QuorvelIO::WriteBytes(p + "_clean.raw", EncodeRawFile(CopyRawTexture(*paint, true)));
  SaveLoad::WriteStampRecordsFile(p, {});
  SaveLoad::WriteTextRecordsFile(p, {});
}

// The main scene with the drawing open; the Pictures folder lies beside the data folder.
struct ShareApp {
  // The process id keeps runs at the same time out of each other's folder, which the destructor
  // deletes.
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("bench_share_" + std::to_string(::getpid()));
  std::unique_ptr<eng::Engine> engine;

  ShareApp() {
    eng::Log::SetLevel(eng::LogLevel::Warning);
    std::filesystem::create_directories(root / "config");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // variable below points to its folder. Without this pair the shared pictures could land in the
    // user's own Pictures folder.
    std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << (root / "Pictures").string() << "\"\n";
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    eng::Application::Initialise((root / "data").string(), MANDALA_RESOURCES);
    engine = std::make_unique<eng::Engine>(eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}});
    MainScene::Build(engine->CreateScene("_MainScene"));
    // Coloring is asked only once the canvas screen has started, since || stops at the first true
    // operand. The cap of 1200 frames, 20 s of engine time, keeps a load that never ends from
    // hanging the run.
    for (int i = 0; i < kMaxFrames && (!CanvasScreen::Started() || Coloring::Instance()->BusyLoadingColoringPage()); ++i)
      Frame(*engine);
    WriteDrawing();
    Coloring::Instance()->StartNormalColoring(
        std::make_shared<ColoringPageModel>(kDrawing, ColoringPageTypes::ColoredLoadedMandala), true, true);
    Frame(*engine);
    for (int i = 0; i < kMaxFrames && Coloring::Instance()->BusyLoadingColoringPage(); ++i) Frame(*engine);
    Frame(*engine);
  }
  ~ShareApp() {
    // The engine goes before its data folder is deleted. The error code form of remove_all reports
    // a failure instead of throwing out of a destructor.
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};

void BM_ShareTheCanvasPicture(benchmark::State& state) {
  // Static, so start-up and loading are paid once and stay outside the timed loop.
  static ShareApp app;
  SaveLoad* saving = SaveLoad::Instance();
  bool delivered = true;
  double renderMs = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    saving->fetchTextureFullShare();
    renderMs += MillisecondsSince(start);
    // After one failed delivery the && skips further sharing, so later times hold the render
    // alone; the label then says NOT DELIVERED.
    delivered = delivered && saving->sharingTexture &&
                Sharing::ShareImageTextureWithMethod("Try this app: ", *saving->sharingTexture, sharingMethods::General);
    // SetIterationTime takes seconds, so 38 ms goes in as 0.038. It covers render and delivery,
    // while render_ms averages the first part alone.
    state.SetIterationTime(MillisecondsSince(start) / 1000);
  }
  state.counters["render_ms"] = renderMs / static_cast<double>(state.iterations());
  const auto& picture = saving->sharingTexture;
  state.SetLabel(std::to_string(kWidth) + "x" + std::to_string(kHeight) + " drawing, share picture " +
                 (picture ? std::to_string(picture->width()) + "x" + std::to_string(picture->height()) : "none") +
                 ", JPEG 75, target < 40 ms" + (delivered ? "" : ", NOT DELIVERED"));
}
BENCHMARK(BM_ShareTheCanvasPicture)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
