// The colour picker over the canvas screen at 1080 x 1920: the complex generated page
// "mandala_complex_01" with 300 fill areas under the popup. Scenarios: every frame while a finger
// drags across the saturation-value field (a circle around its middle, then the field's edges), and
// opening the picker from the palette button until the frame that shows it has been drawn.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/FrameTimes.h"
#include "canvas/FillDrawer.h"
#include "canvas/ZoomContainer.h"
#include "colour/ColorPickerManager.h"
#include "core/AppOptions.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "scenes/CanvasScreen.h"
#include "scenes/MainScene.h"
#include "session/Coloring.h"

namespace {

using bench::Clock;
using bench::FrameTimes;
using bench::MillisecondsSince;

// An upper bound, since the grid in FillAreas can run out first. The number reached is kept in
// PickerScene::areas and is what the labels and counters report.
constexpr int kFillAreas = 300;
constexpr int kWidth = 1080, kHeight = 1920;
constexpr const char* kPage = "mandala_complex_01";
constexpr double kDragFrameTargetMs = 8;
constexpr double kOpenTargetMs = 50;

// Each frame advances simulated time by a fixed 1/60 s however long it takes to draw, so 30 frames
// are half a second of animation on a fast or a slow machine alike.
void Frames(eng::Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
}

// Taps free canvas pixels on a grid until the drawing has `count` fill areas.
int FillAreas(eng::Engine& engine, int count) {
  FillDrawer* fill = FillDrawer::Instance();
  CurrentDrawingModel* drawing = Coloring::Instance()->CurrentDrawing();
  eng::Vec2Int size = drawing->DrawingSizeInt;
  // Corner 0 is the origin of the canvas on screen and the zoom factor the size of one canvas
  // pixel there. With the corner at x = 10 and a scale of 2, canvas pixel 4 is tapped at its
  // centre, 10 + 4.5 * 2 = 19.
  auto corners = ZoomContainer::Instance()->transform()->GetWorldCorners();
  float scale = ZoomContainer::Instance()->CurrentZoomFactor().x;
  int order = 1;
  // One entry of FillObjects is not counted as an area, hence the - 1. Both loops test the count,
  // so tapping stops within a row as soon as it is reached.
  for (int y = 4; y < size.y - 4 && static_cast<int>(fill->FillObjects().size()) - 1 < count; y += 3)
    for (int x = 4; x < size.x - 4 && static_cast<int>(fill->FillObjects().size()) - 1 < count; x += 3) {
      size_t p = static_cast<size_t>(y) * size.x + x;
      // A pixel whose flag is already set is passed over, so taps go only to pixels still free
      // when the grid reaches them.
      if (fill->BoolProcessColor()[p]) continue;
      fill->DrawBegin({corners[0].x + (x + 0.5f) * scale, corners[0].y + (y + 0.5f) * scale}, order++);
      fill->DrawEnd();
    }
  Frames(engine, 90);  // the fades in end
  // May be less than `count`, when the grid ends before enough areas exist.
  return static_cast<int>(fill->FillObjects().size()) - 1;
}

// Owns the engine and a data folder of its own. The constructor returns only after the page has
// had its frames to load and the areas are filled, so a benchmark can use the singletons at once.
struct PickerScene {
  // The process id keeps two runs at the same time out of each other's folder.
  std::string data = std::filesystem::temp_directory_path() / ("bench_color_picker_" + std::to_string(::getpid()));
  std::unique_ptr<eng::Engine> engine;
  int areas = 0;

  PickerScene() {
    eng::Log::SetLevel(eng::LogLevel::Warning);
    eng::Application::Initialise(data, MANDALA_RESOURCES);
    AppOptions::Get().page = kPage;
    engine = std::make_unique<eng::Engine>(eng::ScreenFacts{kWidth, kHeight, 160, {0, 0, kWidth, kHeight}});
    MainScene::Build(engine->CreateScene("_MainScene"));
    // Runs single frames until the screen has started and the page is loaded, 60 at most.
    // Started() is tested first, so Coloring is not asked before the screen exists.
    for (int i = 0; i < 60 && (!CanvasScreen::Started() || Coloring::Instance()->BusyLoadingColoringPage()); ++i)
      Frames(*engine, 1);
    areas = FillAreas(*engine, kFillAreas);
  }
  ~PickerScene() {
    // The engine goes first, while its data folder still exists. The error_code overload below
    // reports failure without throwing, which a destructor must not do.
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }
};

// Built at the first call and shared by both benchmarks, which call it ahead of their timed loops,
// so loading and filling the page stay out of the results.
PickerScene& Scene() {
  static PickerScene scene;
  return scene;
}

std::vector<bench::FrameRow>& Rows() {
  static std::vector<bench::FrameRow> rows;
  return rows;
}

std::string Label(const PickerScene& s) {
  return std::to_string(kWidth) + "x" + std::to_string(kHeight) + ", " + std::to_string(s.areas) + " fills";
}

void BM_DragInSaturationValueField(benchmark::State& state) {
  PickerScene& s = Scene();
  eng::Engine& engine = *s.engine;
  ColorPickerManager::Instance()->Btn_OpenColorPicker(true);
  // Gives the opened picker half a second of frames before its field is looked up and measured.
  Frames(engine, 30);
  eng::GameObject* field = eng::GameObject::Find("SaturationValueField");
  if (!field) return state.SkipWithError("no saturation-value field");
  auto corners = field->transform()->GetWorldCorners();
  eng::Vec2 low{corners[0].x, corners[0].y}, high{corners[2].x, corners[2].y};
  // The radius is 0.4 of the full side, so the first circle stays inside. For a field 500 wide it
  // is 200 against a half side of 250; the second circle, at 1.6 times, reaches 320.
  eng::Vec2 middle = (low + high) * 0.5f, radius = (high - low) * 0.4f;
  FrameTimes times;
  for (auto _ : state) {
    eng::Input& input = engine.input();
    input.FingerDown(0, middle + eng::Vec2{radius.x, 0});
    engine.Frame(1.0 / 60);
    // 240 moves make two turns of 120 steps, 3 degrees each; i = 30 is a quarter turn. The press
    // above is at angle 0, where the circle begins.
    for (int i = 1; i <= 240; ++i) {
      float a = static_cast<float>(i) / 120 * 6.2831853f;
      // The second circle leaves the field, so the marker runs along its edges.
      float k = i > 120 ? 1.6f : 1.0f;
      input.FingerMove(0, middle + eng::Vec2{std::cos(a) * radius.x * k, std::sin(a) * radius.y * k});
      // The clock starts after the move is queued, so each sample is one Engine::Frame. The press
      // and release frames are left out of the samples.
      auto start = Clock::now();
      engine.Frame(1.0 / 60);
      times.ms.push_back(MillisecondsSince(start));
    }
    input.FingerUp(0);
    Frames(engine, 2);
  }
  // Leaves the picker closed for the next benchmark, which measures opening it.
  ColorPickerManager::Instance()->CloseColorPicker();
  Frames(engine, 10);
  bench::SetFrameCounters(state, times);
  state.counters["fill_areas"] = s.areas;
  state.SetLabel(Label(s));
  bench::KeepRow(Rows(), {"a frame while dragging in the saturation-value field, " + Label(s), times,
                          kDragFrameTargetMs, kDragFrameTargetMs});
}

void BM_OpenPicker(benchmark::State& state) {
  PickerScene& s = Scene();
  eng::Engine& engine = *s.engine;
  FrameTimes times;
  for (auto _ : state) {
    // Starts before the button's handler, so a sample holds both the opening itself and the first
    // frame after it.
    auto start = Clock::now();
    ColorPickerManager::Instance()->Btn_OpenColorPicker(true);
    engine.Frame(1.0 / 60);
    times.ms.push_back(MillisecondsSince(start));
    // Closing is kept out of the library's own time too, so that it covers the same work as the
    // samples.
    state.PauseTiming();
    ColorPickerManager::Instance()->CloseColorPicker();
    Frames(engine, 10);
    state.ResumeTiming();
  }
  bench::SetFrameCounters(state, times);
  state.SetLabel(Label(s));
  bench::KeepRow(Rows(), {"opening the picker, to its first frame drawn, " + Label(s), times, kOpenTargetMs,
                          kOpenTargetMs});
}

// Fixed iteration counts fix the sample sizes: 3 * 240 = 720 drag frames here and 30 openings
// below.
BENCHMARK(BM_DragInSaturationValueField)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenPicker)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::PrintFrameTable("The colour picker, wall time", Rows());
  return 0;
}
