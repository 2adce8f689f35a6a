// A frame of the canvas screen during a two-finger pinch at 1080 x 1920: the complex generated page
// "mandala_complex_01" with its line art drawn three times and 500 fill areas, the bars and the
// colour bar on top. Every frame moves both fingers, so the zoom and the whole drawing change.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "canvas/FillDrawer.h"
#include "canvas/ZoomContainer.h"
#include "core/AppOptions.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "scenes/CanvasScreen.h"
#include "scenes/MainScene.h"
#include "session/Coloring.h"

namespace {

constexpr int kFillAreas = 500;
constexpr const char* kPage = "mandala_complex_01";

void Frames(eng::Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
}

// Taps every free canvas pixel on a grid until the drawing has `count` fill areas.
int FillAreas(eng::Engine& engine, int count) {
  FillDrawer* fill = FillDrawer::Instance();
  CurrentDrawingModel* drawing = Coloring::Instance()->CurrentDrawing();
  eng::Vec2Int size = drawing->DrawingSizeInt;
  auto corners = ZoomContainer::Instance()->transform()->GetWorldCorners();
  float scale = ZoomContainer::Instance()->CurrentZoomFactor().x;
  int order = 1;
  for (int y = 4; y < size.y - 4 && static_cast<int>(fill->FillObjects().size()) - 1 < count; y += 3)
    for (int x = 4; x < size.x - 4 && static_cast<int>(fill->FillObjects().size()) - 1 < count; x += 3) {
      size_t p = static_cast<size_t>(y) * size.x + x;
      if (fill->BoolProcessColor()[p]) continue;
      fill->DrawBegin({corners[0].x + (x + 0.5f) * scale, corners[0].y + (y + 0.5f) * scale}, order++);
      fill->DrawEnd();
    }
  Frames(engine, 90);  // the fades in end
  return static_cast<int>(fill->FillObjects().size()) - 1;
}

// The canvas screen with the page open and filled, made once for every repetition.
struct PinchScene {
  std::string data = std::filesystem::temp_directory_path() / ("bench_canvas_pinch_" + std::to_string(::getpid()));
  std::unique_ptr<eng::Engine> engine;
  int areas = 0;

  PinchScene() {
    eng::Log::SetLevel(eng::LogLevel::Warning);
    eng::Application::Initialise(data, MANDALA_RESOURCES);
    AppOptions::Get().page = kPage;
    engine = std::make_unique<eng::Engine>(eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}});
    MainScene::Build(engine->CreateScene("_MainScene"));
    for (int i = 0; i < 60 && (!CanvasScreen::Started() || Coloring::Instance()->BusyLoadingColoringPage()); ++i)
      Frames(*engine, 1);
    areas = FillAreas(*engine, kFillAreas);
  }
  ~PinchScene() {
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }
};

void BM_CanvasFrameDuringPinch(benchmark::State& state) {
  static PinchScene scene;
  eng::Engine& engine = *scene.engine;
  eng::Input& input = engine.input();
  const eng::Vec2 centre{540, 1072};
  input.FingerDown(0, centre - eng::Vec2{150, 0});
  input.FingerDown(1, centre + eng::Vec2{150, 0});
  Frames(engine, 2);
  int step = 0;
  for (auto _ : state) {
    // The fingers spread from 300 to 700 pixels apart and back, about the same centre.
    float half = 150 + 10 * static_cast<float>(step % 40 < 20 ? step % 20 : 20 - step % 20);
    ++step;
    input.FingerMove(0, centre - eng::Vec2{half, 0});
    input.FingerMove(1, centre + eng::Vec2{half, 0});
    engine.Frame(1.0 / 60);
  }
  input.FingerUp(0);
  input.FingerUp(1);
  Frames(engine, 2);
  state.counters["fill_areas"] = scene.areas;
  eng::Vec2Int canvas = Coloring::Instance()->CurrentDrawing()->DrawingSizeInt;
  state.counters["canvas_px"] = canvas.x * canvas.y;
  state.SetLabel(std::string("1080x1920 screen, ") + kPage + ", " + std::to_string(canvas.x) + "x" +
                 std::to_string(canvas.y) + " canvas, " + std::to_string(scene.areas) + " fill areas");
}
BENCHMARK(BM_CanvasFrameDuringPinch)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
