// The mandala creator at 1080 x 1920 on the main scene: one move of a 16-segment mirror stroke
// (32 lines, the tool's own work, target under 2 ms); whole frames while drawing that stroke with
// 40 finished strokes on the canvas (target under 12 ms); marking a 149-point stroke into the
// line-pixel map at 32 segments (target under 2 ms); and from the make-page confirmation to a
// page whose line map is built and fillable (target under 0.5 s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/FrameTimes.h"
#include "canvas/DrawerMain.h"
#include "canvas/FillDrawer.h"
#include "creator/LinePixelMap.h"
#include "creator/MandalaCreator.h"
#include "creator/MirroredMandalaDrawer.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "scenes/CanvasScreen.h"
#include "scenes/CreatorScreen.h"
#include "scenes/MainScene.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"

namespace {

using bench::Clock;
using bench::FrameTimes;
using bench::MillisecondsSince;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kFinishedStrokes = 40;
// Point 0 goes to DrawBegin and the loops start at 1, so one stroke gives 119 timed moves, not
// 120.
constexpr int kStrokeMoves = 120;

// Steps the engine by a fixed 1/60 s each time without waiting for the wall clock, so 60 frames
// are one second of engine time however fast they run.
void Frames(eng::Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
}

// Point i of a wavy stroke at `radius` from the centre, turned by `turn` radians.
eng::Vec2 StrokePoint(int i, float radius, float turn) {
  // Before turning, the stroke runs outward by 12 * 0.35 = 4.2 per point and sways up to 30 to
  // either side, one full wave in about 31 points. At radius 60, point 119 lies 60 + 499.8 = 559.8
  // out.
  float along = 12.0f * static_cast<float>(i), wave = 30 * std::sin(static_cast<float>(i) * 0.2f);
  eng::Vec2 p{wave, radius + along * 0.35f};
  float c = std::cos(turn), s = std::sin(turn);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// The main scene with the creator open on an empty design of the viewport's size.
struct CreatorScene {
  // The process id in the name gives two runs at the same time separate folders; the destructor
  // deletes this one.
  std::string data = std::filesystem::temp_directory_path() / ("bench_creator_" + std::to_string(::getpid()));
  std::unique_ptr<eng::Engine> engine;
  MandalaCreator* creator = nullptr;
  MirroredMandalaDrawer* mirror = nullptr;
  eng::Vec2 centre;

  CreatorScene() {
    eng::Log::SetLevel(eng::LogLevel::Warning);
    eng::Application::Initialise(data, MANDALA_RESOURCES);
    engine = std::make_unique<eng::Engine>(eng::ScreenFacts{kWidth, kHeight, 160, {0, 0, kWidth, kHeight}});
    eng::Scene& scene = engine->CreateScene("_MainScene");
    MainScene::Build(scene);
    // Builds the creator screen only when the main scene has not brought a creator with it, so
    // there are never two from here.
    if (engine->FindComponents<MandalaCreator>(true).empty()) CreatorScreen::Build(scene);
    // The wait ends as soon as the canvas has started, and after 120 frames at the latest.
    for (int i = 0; i < 120 && !CanvasScreen::Started(); ++i) Frames(*engine, 1);
    Coloring::Instance()->ShowClearCanvas();
    Frames(*engine, 5);
    WindowManager::Instance()->SwitchToPage(WindowManager::ScreenType::MandalCreator);
    creator = MandalaCreator::Instance();
    creator->CreateAllPointsInLines();
    mirror = engine->FindComponents<MirroredMandalaDrawer>(true).front();
    Frames(*engine, 5);
    // Read last, after the page switch and its frames. Every stroke on this scene is an offset
    // from this one stored point.
    centre = MandalaCreator::ZoomPosition();
  }
  ~CreatorScene() {
    // Members are destroyed only after the destructor's body, so without this reset the engine
    // would outlive its data folder.
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }

  void FinishedStrokes(int count) {
    for (int s = 0; s < count; ++s) {
      // Forty strokes at 0.157 radians, about 9 degrees apart, make almost one full turn (6.28),
      // while the start radius cycles from 40 to 112. Stroke 13, for example, gets turn 2.04 and
      // radius 64.
      float turn = static_cast<float>(s) * 0.157f, radius = 40.0f + 8.0f * static_cast<float>(s % 10);
      mirror->DrawBegin(centre + StrokePoint(0, radius, turn), 0);
      for (int i = 1; i < 30; ++i) mirror->DrawMove(centre + StrokePoint(i, radius, turn));
      mirror->DrawEnd();
    }
    Frames(*engine, 3);
  }
};

// Built on the first call and kept until the program ends, so the costly start is paid once. The
// benchmarks that call it share one canvas and one creator, and what one leaves there the next one
// finds.
CreatorScene& Scene() {
  static CreatorScene scene;
  return scene;
}

void BM_MirrorStrokeMove(benchmark::State& state) {
  CreatorScene& s = Scene();
  s.creator->SetNumberOfSegments(16);
  s.creator->SetNumberOfSegmentsFromSliderEndDrag();
  FrameTimes moves;
  for (auto _ : state) {
    s.mirror->DrawBegin(s.centre + StrokePoint(0, 60, 0.3f), 0);
    for (int i = 1; i < kStrokeMoves; ++i) {
      // Only DrawMove lies between the two clock readings; beginning and ending the stroke count
      // in the benchmark's own time but not in the percentiles.
      auto start = Clock::now();
      s.mirror->DrawMove(s.centre + StrokePoint(i, 60, 0.3f));
      moves.ms.push_back(MillisecondsSince(start));
    }
    s.mirror->DrawEnd();
  }
  bench::SetFrameCounters(state, moves, "move_");
  state.SetLabel("16 segments, 32 lines, one move (target p99 < 2 ms)");
  std::printf("mirror stroke move, 32 lines: p50 %.3f ms, p99 %.3f ms, max %.3f ms over %zu moves\n",
              moves.Percentile(50), moves.Percentile(99), moves.Max(), moves.ms.size());
}

void BM_FrameWhileDrawing(benchmark::State& state) {
  CreatorScene& s = Scene();
  s.creator->SetNumberOfSegments(16);
  s.creator->SetNumberOfSegmentsFromSliderEndDrag();
  s.FinishedStrokes(kFinishedStrokes);
  FrameTimes frames;
  for (auto _ : state) {
    // Starting at radius 300 keeps this stroke clear of the finished ones, which reach at most 112
    // + 29 * 4.2, about 234, outward.
    s.mirror->DrawBegin(s.centre + StrokePoint(0, 300, 1.0f), 0);
    for (int i = 1; i < kStrokeMoves; ++i) {
      auto start = Clock::now();
      s.mirror->DrawMove(s.centre + StrokePoint(i, 300, 1.0f));
      s.engine->Frame(1.0 / 60);
      frames.ms.push_back(MillisecondsSince(start));
    }
    s.mirror->DrawEnd();
  }
  bench::SetFrameCounters(state, frames);
  state.SetLabel("1080x1920, 40 finished 16-segment mirror strokes (target p99 < 12 ms)");
  std::printf("frame while drawing, 40 finished strokes at 1080x1920: p50 %.3f ms, p99 %.3f ms, max %.3f ms\n",
              frames.Percentile(50), frames.Percentile(99), frames.Max());
}

void BM_MarkStroke(benchmark::State& state) {
  LinePixelMap map;
  map.Allocate({1080, 1408});
  std::vector<eng::Vec2> points;
  // The factor 0.4 shrinks the outward step from 4.2 to 1.68, so the places lie close together, as
  // in a smoothed stroke; the last one ends 1019.6 out instead of 2549.
  for (int i = 0; i < 149 * 4; ++i) points.push_back(StrokePoint(i, 50, 0.2f) * 0.4f);
  int group = 0;
  for (auto _ : state) {
    // Each iteration starts from an empty map and opens a new group number, the first being 1. The
    // clearing is part of the measured time.
    map.ClearAll();
    map.OpenGroup(++group);
    map.Mark(points, 0, static_cast<int>(points.size()), 32, 1, group);
    benchmark::DoNotOptimize(map.GroupPixels(group));
  }
  state.SetLabel("a 149-point stroke (596 smoothed places) at 32 segments into 1080x1408 (target < 2 ms)");
}

void BM_MakePage(benchmark::State& state) {
  CreatorScene& s = Scene();
  for (auto _ : state) {
    // Clearing the canvas, reopening the creator and drawing the 12 strokes are repeated each
    // time, because the iteration before ended on a finished page. None of it is timed.
    state.PauseTiming();
    Coloring::Instance()->ShowClearCanvas();
    Frames(*s.engine, 5);
    WindowManager::Instance()->SwitchToPage(WindowManager::ScreenType::MandalCreator);
    s.creator->CreateAllPointsInLines();
    s.FinishedStrokes(12);
    state.ResumeTiming();
    auto start = Clock::now();
    s.creator->BtnCreateMandalaColoringPage();
    // Loading moves on with the frames, so they are part of the figure. The limit of 600 keeps a
    // load that never ends from hanging the run.
    for (int i = 0; i < 600 && Coloring::Instance()->BusyLoadingColoringPage(); ++i) s.engine->Frame(1.0 / 60);
    double ms = MillisecondsSince(start);
    // Assigned, not summed: the counter ends up with the last iteration's time, while the printed
    // line gives each one.
    state.counters["to_page_ms"] = ms;
    eng::Vec2Int size = Coloring::Instance()->CurrentDrawing()->DrawingSizeInt;
    std::printf("make page: %.1f ms to a fillable %dx%d page\n", ms, size.x, size.y);
  }
  state.SetLabel("confirmation to a fillable page, 12 strokes (target < 500 ms)");
}

}  // namespace

// One iteration is enough, since the percentiles come from the 119 moves inside it. Real time is
// reported instead of the main thread's CPU time.
BENCHMARK(BM_MirrorStrokeMove)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWhileDrawing)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MarkStroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakePage)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
