// Repainting every gradient preset preview of the extend bar after a colour change, as the bar does
// 0.3 s after it: the canvas screen at 1080 x 1920 with a page open, each iteration a new colour
// (bright, light and dark ones, so the painter's corrections run too). The figure is the wall time
// of one repaint of all previews; it should stay under 10 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "canvas/DrawerMain.h"
#include "colour/GradientButtonController.h"
#include "colour/ShowExtendBar.h"
#include "core/AppOptions.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Texture.h"
#include "scenes/CanvasScreen.h"
#include "scenes/MainScene.h"
#include "session/Coloring.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr eng::Color kColours[] = {
    {1, 0.9f, 0.1f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.1f, 0.1f, 0.15f, 1}, {0.8f, 0.2f, 0.5f, 1}};

struct CanvasScene {
  std::string data = std::filesystem::temp_directory_path() / ("bench_tool_bars_" + std::to_string(::getpid()));
  std::unique_ptr<eng::Engine> engine;

  CanvasScene() {
    eng::Log::SetLevel(eng::LogLevel::Warning);
    eng::Application::Initialise(data, MANDALA_RESOURCES);
    AppOptions::Get().page = "mandala_simple_01";
    engine = std::make_unique<eng::Engine>(
        eng::ScreenFacts{kWidth, kHeight, 160, {0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)}});
    MainScene::Build(engine->CreateScene("_MainScene"));
    for (int i = 0; i < 120 && (!CanvasScreen::Started() || Coloring::Instance()->BusyLoadingColoringPage()); ++i)
      engine->Frame(1.0 / 60);
    // Past the first repaint, which makes the previews' own pictures.
    for (int i = 0; i < 30; ++i) engine->Frame(1.0 / 60);
  }
  ~CanvasScene() {
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }
};

void BM_RepaintGradientPreviews(benchmark::State& state) {
  static CanvasScene scene;
  ShowExtendBar* bar = ShowExtendBar::Instance();
  DrawerMain* drawer = DrawerMain::Instance();
  int previews = 0;
  long pixels = 0;
  for (const auto& button : bar->gradientButtons) {
    const gradientButtonController* live = button.get();
    const eng::Texture2D* picture = live ? live->ButtonTexture().get() : nullptr;
    if (!picture) continue;
    ++previews;
    pixels += static_cast<long>(picture->width()) * picture->height();
  }
  size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    drawer->ChangeCurColor(kColours[i++ % std::size(kColours)]);
    state.ResumeTiming();
    for (const auto& button : bar->gradientButtons)
      if (gradientButtonController* live = button.get()) live->ChangeColor();
  }
  state.counters["previews"] = previews;
  state.counters["pixels_each"] = previews ? static_cast<double>(pixels) / previews : 0;
  state.SetLabel(std::to_string(kWidth) + "x" + std::to_string(kHeight) + ", target < 10 ms");
}
BENCHMARK(BM_RepaintGradientPreviews)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
