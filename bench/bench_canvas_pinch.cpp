// Frames of the canvas screen under two fingers, timed one by one: the complex generated page
// "mandala_complex_01" with its line art and 500 fill areas, the bars and the colour bar on top.
// Scenarios: a pinch from the zoomed-out view to 2.5 times it and back; a zoom-out from 2.5x to the
// fitting zoom (0.96x at 1080 x 1920); a one-finger pan at 2x. Each at 1080 x 1920 and 2160 x 3840,
// with 1 and 2 compositor threads and the default. Every frame of the gesture counts, with the 20
// frames after the fingers lift (a view that finishes its picture then shows it there).
#include <benchmark/benchmark.h>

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
#include "canvas/FillDrawer.h"
#include "canvas/ZoomContainer.h"
#include "core/AppOptions.h"
#include "platform/Application.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "scenes/CanvasScreen.h"
#include "scenes/MainScene.h"
#include "session/Coloring.h"

namespace {

using bench::CanvasScene;
using bench::Clock;
using bench::Frames;
using bench::FrameTimes;
using bench::ScreenSize;
using bench::TimedFrame;
using bench::MillisecondsSince;
using bench::kScreens;

constexpr int kFillAreas = 500;
constexpr const char* kPage = "mandala_complex_01";
constexpr int kSettleFrames = 20;
constexpr double kFrameMs = 1000.0 / 60;

// The canvas screen of one size, made once for every scenario of the process.
CanvasScene& SceneFor(ScreenSize s) {
  static CanvasScene scene("bench_canvas_pinch", s, kPage, kFillAreas);
  return scene;
}

// Where the pinches and the pan happen: a little below the middle of the screen.
eng::Vec2 Centre(ScreenSize s) { return {s.width / 2.0f, s.height * 0.56f}; }

// Two fingers about `centre` through the given distances apart, one frame each; with `times`, every
// frame from the fingers' landing to kSettleFrames after they lift is timed.
void Pinch(eng::Engine& engine, eng::Vec2 centre, const std::vector<float>& distances, FrameTimes* times) {
  eng::Input& input = engine.input();
  auto frame = [&] { times ? TimedFrame(engine, *times) : engine.Frame(1.0 / 60); };
  for (size_t i = 0; i < distances.size(); ++i) {
    eng::Vec2 half{distances[i] / 2, 0};
    if (i == 0) {
      input.FingerDown(0, centre - half);
      input.FingerDown(1, centre + half);
    } else {
      input.FingerMove(0, centre - half);
      input.FingerMove(1, centre + half);
    }
    frame();
  }
  input.FingerUp(0);
  input.FingerUp(1);
  for (int i = 0; i < kSettleFrames; ++i) frame();
}

std::vector<float> Ramp(float from, float to, int frames) {
  std::vector<float> d;
  for (int i = 0; i <= frames; ++i) d.push_back(from + (to - from) * static_cast<float>(i) / frames);
  return d;
}

// The base distance of the fingers: 300 pixels at 1080 wide.
float Span(const CanvasScene& s) { return 300.0f * s.screen.width / 1080; }

void PinchInAndOut(CanvasScene& s, FrameTimes& times) {
  std::vector<float> d = Ramp(Span(s), 2.5f * Span(s), 60);
  std::vector<float> back = Ramp(2.5f * Span(s), Span(s), 60);
  d.insert(d.end(), back.begin() + 1, back.end());
  Pinch(*s.engine, Centre(s.screen), d, &times);
}

void ZoomOut(CanvasScene& s, FrameTimes& times) {
  Pinch(*s.engine, Centre(s.screen), Ramp(Span(s), 2.5f * Span(s), 30), nullptr);
  // From 2.5 times the fitting zoom to below it: the zoom stops at the fitting one.
  Pinch(*s.engine, Centre(s.screen), Ramp(2.5f * Span(s), 0.95f * Span(s), 60), &times);
}

void PanAt2x(CanvasScene& s, FrameTimes& times) {
  eng::Engine& engine = *s.engine;
  Pinch(engine, Centre(s.screen), Ramp(Span(s), 2 * Span(s), 30), nullptr);
  eng::Input& input = engine.input();
  float step = 8.0f * s.screen.width / 1080;
  eng::Vec2 at = Centre(s.screen);
  input.FingerDown(0, at);
  TimedFrame(engine, times);
  const eng::Vec2 legs[4] = {{step, 0}, {0, step}, {-step, 0}, {0, -step}};
  for (const eng::Vec2& leg : legs)
    for (int i = 0; i < 30; ++i) {
      at = at + leg;
      input.FingerMove(0, at);
      TimedFrame(engine, times);
    }
  input.FingerUp(0);
  for (int i = 0; i < kSettleFrames; ++i) TimedFrame(engine, times);
}

struct Scenario {
  const char* name;
  std::function<void(CanvasScene&, FrameTimes&)> run;
};

std::vector<bench::FrameRow>& Rows() {
  static std::vector<bench::FrameRow> rows;
  return rows;
}

void RunScenario(benchmark::State& state, const Scenario& scenario, ScreenSize screen, int threads) {
  CanvasScene& s = SceneFor(screen);
  eng::Engine& engine = *s.engine;
  int used = threads > 0 ? threads : s.defaultThreads;
  engine.compositor().SetThreadCount(used);
  FrameTimes times;
  for (auto _ : state) {
    ZoomContainer::Instance()->ResetZoom();
    Frames(engine, 30);
    scenario.run(s, times);
  }
  ZoomContainer::Instance()->ResetZoom();
  Frames(engine, 30);
  bench::SetFrameCounters(state, times);
  state.counters["fill_areas"] = s.areas;
  state.counters["threads"] = used;
  eng::Vec2Int canvas = Coloring::Instance()->CurrentDrawing()->DrawingSizeInt;
  std::string label = std::to_string(screen.width) + "x" + std::to_string(screen.height) + ", " +
                      std::to_string(canvas.x) + "x" + std::to_string(canvas.y) + " canvas, " +
                      std::to_string(s.areas) + " fills, " + std::to_string(used) + " threads" +
                      (threads > 0 ? "" : " (default)");
  state.SetLabel(label);
  bool small = screen.width == 1080;
  double p99 = small ? (threads == 1 ? kFrameMs : 12) : (threads > 0 ? 0 : kFrameMs);
  double max = small && threads == 0 ? kFrameMs : 0;
  bench::KeepRow(Rows(), {std::string(scenario.name) + ", " + label, times, p99, max});
}

// The scene's singletons are the process's, so each screen size runs in a process of its own.
int RunScreen(ScreenSize screen, int argc, char** argv) {
  const Scenario scenarios[] = {{"pinch 1x to 2.5x and back", PinchInAndOut},
                                {"zoom-out 2.5x to 0.96x", ZoomOut},
                                {"pan at 2x", PanAt2x}};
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
  bench::PrintFrameTable("Canvas frames under the fingers, wall time of Engine::Frame", Rows());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunEachScreenInItsOwnProcess([&](ScreenSize screen) { return RunScreen(screen, argc, argv); });
}
