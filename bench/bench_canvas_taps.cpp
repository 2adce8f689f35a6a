// Frames of the canvas screen while a finger colours, timed one by one: the complex generated page
// "mandala_complex_01" with 425 to 500 fill areas, zoomed out. Scenarios: 50 taps in a row, ten a second,
// half of them colouring new regions (their areas fade in) and half re-colouring filled ones (they
// cross-fade), so several fades always run; and a brush stroke of 500 touch points with the line
// tool. Each at 1080 x 1920 and 2160 x 3840, with 1 and 2 compositor threads and the default; every
// frame counts, the tap's own (flood and painting) included, up to the end of the last fade.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/CanvasBenchScene.h"
#include "bench/FrameTimes.h"
#include "canvas/DrawerMain.h"
#include "canvas/FillDrawer.h"
#include "canvas/ZoomContainer.h"
#include "core/AppOptions.h"
#include "platform/Application.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/render/CameraView.h"
#include "scenes/CanvasScreen.h"
#include "scenes/MainScene.h"
#include "session/Coloring.h"

namespace {

using bench::CanvasScene;
using bench::Clock;
using bench::Frames;
using bench::FrameTimes;
using bench::OnScreen;
using bench::ScreenSize;
using bench::TimedFrame;
using bench::MillisecondsSince;
using bench::kScreens;

// The page has 500 regions: each of the three runs a screen size colours 25 new ones.
constexpr int kFillAreas = 425;
constexpr int kTaps = 50;
constexpr int kFramesPerTap = 6;
constexpr int kStrokePoints = 500;
constexpr const char* kPage = "mandala_complex_01";

// Canvas pixels in fill areas, one an area, or free ones at least 16 pixels apart, up to `count`.
std::vector<eng::Vec2Int> RegionPixels(bool filled, int count) {
  FillDrawer* fill = FillDrawer::Instance();
  eng::Vec2Int size = Coloring::Instance()->CurrentDrawing()->DrawingSizeInt;
  std::vector<eng::Vec2Int> out;
  std::vector<int> seen;
  int step = filled ? 7 : 1;
  for (int y = 8; y < size.y - 8 && static_cast<int>(out.size()) < count; y += step)
    for (int x = 8; x < size.x - 8 && static_cast<int>(out.size()) < count; x += step) {
      size_t p = static_cast<size_t>(y) * size.x + x;
      int id = fill->FillObjectIDForPixel()[p];
      bool taken = filled ? id <= 0 || std::find(seen.begin(), seen.end(), id) != seen.end()
                          : fill->BoolProcessColor()[p] || std::any_of(out.begin(), out.end(), [&](eng::Vec2Int q) {
                              return std::abs(q.x - x) < 16 && std::abs(q.y - y) < 16;
                            });
      if (taken) continue;
      seen.push_back(id);
      out.push_back({x, y});
    }
  return out;
}


// The canvas screen of one size, made once for every scenario of the process.
CanvasScene& SceneFor(ScreenSize s) {
  static CanvasScene scene("bench_canvas_taps", s, kPage, kFillAreas);
  return scene;
}

void Tap(eng::Engine& engine, eng::Vec2 at, FrameTimes& times) {
  engine.input().FingerDown(0, at);
  TimedFrame(engine, times);
  engine.input().FingerUp(0);
  for (int i = 1; i < kFramesPerTap; ++i) TimedFrame(engine, times);
}

void FiftyTaps(CanvasScene& s, FrameTimes& times) {
  std::vector<eng::Vec2Int> fresh = RegionPixels(false, kTaps / 2);
  std::vector<eng::Vec2Int> filled = RegionPixels(true, kTaps / 2);
  const eng::Color colours[] = {{0.95f, 0.42f, 0.36f, 1}, {0.36f, 0.71f, 0.91f, 1}, {0.97f, 0.81f, 0.27f, 1}};
  for (int i = 0; i < kTaps; ++i) {
    DrawerMain::Instance()->ChangeCurColor(colours[i % 3]);
    const std::vector<eng::Vec2Int>& from = i % 2 ? filled : fresh;
    if (from.empty()) continue;
    eng::Vec2Int p = from[static_cast<size_t>(i / 2) % from.size()];
    Tap(*s.engine, OnScreen(p.x, p.y), times);
  }
  for (int i = 0; i < 60; ++i) TimedFrame(*s.engine, times);  // the last fades end
}

// A spiral about the drawing's centre, one touch point a frame.
void BrushStroke(CanvasScene& s, FrameTimes& times) {
  eng::Engine& engine = *s.engine;
  DrawerMain::Instance()->ChangeDrawingModeToLine(true);
  Frames(engine, 2);
  eng::Vec2 centre{s.screen.width / 2.0f, s.screen.height * 0.56f};
  float scale = s.screen.width / 1080.0f;
  auto point = [&](int i) {
    double angle = i * 0.05, radius = (60 + 0.7 * i) * scale;
    return centre + eng::Vec2{static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle))};
  };
  engine.input().FingerDown(0, point(0));
  TimedFrame(engine, times);
  for (int i = 1; i < kStrokePoints; ++i) {
    engine.input().FingerMove(0, point(i));
    TimedFrame(engine, times);
  }
  engine.input().FingerUp(0);
  for (int i = 0; i < 10; ++i) TimedFrame(engine, times);
  DrawerMain::Instance()->ChangeDrawingModeToFill(true);
  Frames(engine, 2);
}

struct Scenario {
  const char* name;
  std::function<void(CanvasScene&, FrameTimes&)> run;
  double p99TargetMs;  // at 1080 x 1920 with the default threads
};

std::vector<bench::FrameRow>& Rows() {
  static std::vector<bench::FrameRow> rows;
  return rows;
}

void RunScenario(benchmark::State& state, const Scenario& scenario, ScreenSize screen, int threads) {
  CanvasScene& s = SceneFor(screen);
  eng::Engine& engine = *s.engine;
  int areas = static_cast<int>(FillDrawer::Instance()->FillObjects().size()) - 1;
  int used = threads > 0 ? threads : s.defaultThreads;
  engine.compositor().SetThreadCount(used);
  FrameTimes times;
  int64_t fadePixels = eng::render::CameraView::FadePixelsDrawn();
  for (auto _ : state) scenario.run(s, times);
  Frames(engine, 30);
  bench::SetFrameCounters(state, times);
  // Layer pixels drawn once for fades instead of redrawn in each of their frames.
  state.counters["fade_pixels"] = static_cast<double>(eng::render::CameraView::FadePixelsDrawn() - fadePixels);
  state.counters["fill_areas"] = areas;
  state.counters["threads"] = used;
  eng::Vec2Int canvas = Coloring::Instance()->CurrentDrawing()->DrawingSizeInt;
  std::string label = std::to_string(screen.width) + "x" + std::to_string(screen.height) + ", " +
                      std::to_string(canvas.x) + "x" + std::to_string(canvas.y) + " canvas, " +
                      std::to_string(areas) + " fills, " + std::to_string(used) + " threads" +
                      (threads > 0 ? "" : " (default)");
  state.SetLabel(label);
  double p99 = screen.width == 1080 && threads == 0 ? scenario.p99TargetMs : 0;
  bench::KeepRow(Rows(), {std::string(scenario.name) + ", " + label, times, p99, 0});
}

// The scene's singletons are the process's, so each screen size runs in a process of its own.
int RunScreen(ScreenSize screen, int argc, char** argv) {
  const Scenario scenarios[] = {{"50 taps with fades running", FiftyTaps, 8},
                                {"brush stroke of 500 points", BrushStroke, 0}};
  for (const Scenario& scenario : scenarios)
    for (int threads : {1, 2, 0}) {
      std::string name = std::string("BM_Canvas/") + scenario.name + "/" + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height) + "/threads:" + (threads ? std::to_string(threads) : "default");
      benchmark::RegisterBenchmark(name.c_str(), [scenario, screen, threads](benchmark::State& state) {
        RunScenario(state, scenario, screen, threads);
      })->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::PrintFrameTable("Canvas frames while colouring, wall time of Engine::Frame", Rows());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunEachScreenInItsOwnProcess([&](ScreenSize screen) { return RunScreen(screen, argc, argv); });
}
