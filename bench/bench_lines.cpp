// Brush line figures at 1080 x 1920 over a colouring page: full-screen line art (Alpha8) above 300
// fill areas (sprites of 60 to 300 pixels) under the zoom container, with strokes drawn the way
// the line tool draws them: a spline re-fitted over the last 3 touch points into a 300-point
// buffer, the last segments re-meshed on each move, a new line object when a buffer fills, each
// piece moved under the container when it ends. Width 14, a glow-like texture with half-disc caps,
// weld joins. Wall time of Engine::Frame including the compositor, with 2 compositor threads:
// (1) one segment appended and drawn; (2) the frames of a stroke of 500 touch points, also with its
// lines made under the container from the start; (3) an idle frame with 200 finished strokes; (4) a
// pinch of the container's parent over them, within one layer resolution and across one; and the
// cost of drawing every stroke whole, which a new zoom resolution asks for. Percentiles by nearest
// rank.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "platform/Camera.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/RenderContext.h"
#include "platform/SpriteRenderer.h"
#include "platform/lines/LineRenderer.h"

namespace {

using bench::Clock;
using bench::FrameTimes;
using bench::MillisecondsSince;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kFills = 300;
constexpr int kFinishedStrokes = 200;
constexpr int kBufferPoints = 300;
constexpr int kSegmentsPerPoint = 4;  // spline segments between two touch points
constexpr float kLineWidth = 14;
constexpr float kPointSpacing = 9;  // touch points closer than this are dropped by the line tool
constexpr int kStrokePoints = 500;
constexpr double kSegmentTargetMs = 1, kFrameTargetMs = 12, kIdleTargetMs = 1;

struct Row {
  std::string scenario;
  FrameTimes times;
  double targetMs;
};

std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}

void Report(benchmark::State& state, const std::string& scenario, const FrameTimes& times, double targetMs) {
  state.counters["frames"] = static_cast<double>(times.ms.size());
  state.counters["p50_ms"] = times.Percentile(50);
  state.counters["p90_ms"] = times.Percentile(90);
  state.counters["p99_ms"] = times.Percentile(99);
  state.counters["max_ms"] = times.Max();
  // The library runs a benchmark again with more iterations; the last run is the one to print.
  std::erase_if(Rows(), [&](const Row& row) { return row.scenario == scenario; });
  Rows().push_back({scenario, times, targetMs});
}

// A band 64 texels tall: a bright core fading to clear at the edges, with a faint grain along it.
std::shared_ptr<eng::Texture2D> GlowTexture() {
  auto t = eng::Texture2D::Create(256, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) {
      double across = std::fabs((y + 0.5) / 32.0 - 1);
      double a = std::clamp(1.2 - across * 1.2, 0.0, 1.0) * (0.9 + 0.1 * std::sin(x * 0.1963));
      t->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255)});
    }
  t->Apply();
  return t;
}

std::shared_ptr<eng::Texture2D> CapTexture() {
  auto t = eng::Texture2D::Create(32, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 32; ++x) {
      double r = std::hypot(x + 0.5, y + 0.5 - 32) / 32;
      t->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(std::clamp(1.2 - r * 1.2, 0.0, 1.0) * 255)});
    }
  t->Apply();
  return t;
}

// Rings and spokes three pixels wide, like a mandala outline.
std::shared_ptr<eng::Texture2D> LineArtTexture() {
  auto t = eng::Texture2D::Create(kWidth, kHeight, eng::TextureFormat::Alpha8);
  uint8_t* p = t->RawData();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      double dx = x - kWidth / 2.0, dy = y - kHeight / 2.0;
      double r = std::sqrt(dx * dx + dy * dy), angle = std::atan2(dy, dx);
      double ring = std::fabs(std::fmod(r, 60.0) - 30.0);
      double spoke = std::fabs(std::remainder(angle * 12 / 3.14159265, 1.0)) * r * 3.14159265 / 12;
      double d = std::min(std::fabs(ring - 28), spoke);
      p[static_cast<size_t>(y) * kWidth + x] = static_cast<uint8_t>(std::clamp(2.5 - d, 0.0, 1.0) * 255);
    }
  t->Apply();
  return t;
}

// A fill area: an opaque blob of the region's size with soft edges.
std::shared_ptr<eng::Texture2D> FillTexture(int w, int h) {
  auto t = eng::Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double u = (x + 0.5) / w * 2 - 1, v = (y + 0.5) / h * 2 - 1;
      double a = std::clamp((1 - std::sqrt(u * u + v * v)) * std::min(w, h) / 2, 0.0, 1.0);
      t->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255)});
    }
  t->Apply();
  return t;
}

// The touch points of a stroke: a wandering path that turns smoothly, kept on the page.
std::vector<eng::Vec2> StrokePath(std::mt19937& rng, int count) {
  std::uniform_real_distribution<float> x(150, kWidth - 150), y(150, kHeight - 150), turn(-0.5f, 0.5f);
  std::vector<eng::Vec2> points{{x(rng), y(rng)}};
  float heading = turn(rng) * 12;
  for (int i = 1; i < count; ++i) {
    heading += turn(rng);
    eng::Vec2 next = points.back() + eng::Vec2{std::cos(heading), std::sin(heading)} * kPointSpacing;
    if (next.x < 60 || next.x > kWidth - 60 || next.y < 60 || next.y > kHeight - 60) heading += 3.14159f;
    next = points.back() + eng::Vec2{std::cos(heading), std::sin(heading)} * kPointSpacing;
    points.push_back(next);
  }
  return points;
}

struct Page {
  eng::Engine engine{eng::ScreenFacts{kWidth, kHeight, 160, {0, 0, kWidth, kHeight}}};
  eng::Scene& scene = engine.CreateScene("Bench");
  eng::GameObject* pinch = nullptr;    // the zoom container's parent, which a pinch scales
  eng::GameObject* drawing = nullptr;  // where finished lines and fills live
  std::shared_ptr<eng::Texture2D> glow = GlowTexture();
  std::mt19937 rng{11};
  int order = 1;
  int frame = 0;

  Page(int fills, int strokes) {
    engine.compositor().SetThreadCount(2);
    eng::GameObject* cam = eng::GameObject::CreateIn(scene, "Main Camera");
    cam->transform()->SetLocalPosition({kWidth / 2.0f, kHeight / 2.0f, -10});
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->SetOrthographicSize(kHeight / 2.0f);
    camera->SetBackgroundColor(eng::Color::White());
    pinch = eng::GameObject::CreateIn(scene, "pinch");
    eng::GameObject* zoom = eng::GameObject::Create("zoom", pinch->transform());
    drawing = eng::GameObject::Create("drawing", zoom->transform());
    eng::RegisterEndCap("bench-glow", glow, CapTexture());

    Sprite(LineArtTexture(), {kWidth / 2.0f, kHeight / 2.0f}, eng::Color::Black(), "ColoringPage", 0);
    std::uniform_int_distribution<int> size(60, 300);
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), unit(0, 1);
    std::vector<std::shared_ptr<eng::Texture2D>> shapes;
    for (int i = 0; i < 30; ++i) shapes.push_back(FillTexture(size(rng), size(rng)));
    // Fills and finished strokes take turns in the stacking order, as a person colours.
    for (int i = 0; i < std::max(fills, strokes); ++i) {
      if (i < fills)
        Sprite(shapes[static_cast<size_t>(i) % shapes.size()], {x(rng), y(rng)}, {unit(rng), unit(rng), unit(rng), 1},
               "Background", order++);
      if (i < strokes) FinishedStroke();
    }
    engine.Frame(1.0 / 60);
  }

  void Sprite(std::shared_ptr<eng::Texture2D> texture, eng::Vec2 at, eng::Color tint, const char* layer,
              int sortingOrder) {
    eng::GameObject* g = eng::GameObject::Create("fill", drawing->transform());
    g->transform()->SetLocalPosition(at);
    auto* r = g->AddComponent<eng::SpriteRenderer>();
    r->SetSprite(eng::Sprite::Create(std::move(texture)));
    r->SetColor(tint);
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(sortingOrder);
  }

  // Lines are made at the scene's root and moved under the container when they end, as the line
  // tool does, unless `underContainer`.
  bool underContainer = false;

  eng::LineRenderer* NewLine(int sortingOrder) {
    auto* line = eng::LineRenderer::Create("MyLine-" + std::to_string(sortingOrder), kBufferPoints, kLineWidth,
                                           eng::LineJoins::Weld, underContainer ? drawing->transform() : nullptr);
    line->SetTexture(glow);
    line->SetEndCap("bench-glow");
    line->SetColor({0.9f, 0.2f, 0.5f, 1});
    line->SetEndPointsUpdate(kSegmentsPerPoint * 4);
    line->SetMaxWeldDistance(kLineWidth);
    line->SetSortingLayerName("Background");
    line->SetSortingOrder(sortingOrder);
    return line;
  }

  void FinishedStroke() {
    Stroke stroke(*this, StrokePath(rng, 70));
    while (stroke.Move()) {
    }
    stroke.End();
  }

  // One stroke as the line tool draws it, piece by piece.
  struct Stroke {
    Page& page;
    std::vector<eng::Vec2> path;
    size_t next = 0;
    int sortingOrder;
    eng::LineRenderer* line = nullptr;
    std::vector<eng::Vec2> raw;  // this piece's touch points
    int splineStart = 0;

    Stroke(Page& p, std::vector<eng::Vec2> points) : page(p), path(std::move(points)), sortingOrder(p.order++) {
      line = page.NewLine(sortingOrder);
    }

    // Takes the next touch point; false when the path has ended.
    bool Move() {
      if (next >= path.size()) return false;
      if (kBufferPoints - 2 * kSegmentsPerPoint < static_cast<int>(raw.size()) * kSegmentsPerPoint) {
        eng::Vec2 last = raw.back();
        End();
        line = page.NewLine(sortingOrder);
        raw = {last};
        splineStart = 0;
      }
      raw.push_back(path[next++]);
      if (raw.size() < 3) {
        for (size_t i = 0; i < raw.size(); ++i) line->points()[i] = raw[i];
        line->SetDrawEnd(static_cast<int>(raw.size()) - 1);
      } else {
        std::vector<eng::Vec2> controls(raw.end() - 3, raw.end());
        int segments = kSegmentsPerPoint * 2;
        line->MakeSpline(controls, segments, splineStart);
        line->SetDrawEnd(splineStart + segments);
        splineStart += kSegmentsPerPoint;
      }
      line->Draw();
      return true;
    }

    void End() {
      if (line) line->transform()->SetParent(page.drawing->transform(), true);
      line = nullptr;
    }
  };

  // The container's parent scales between 1 and `deepest` about the screen's centre and pans, as in
  // a pinch.
  void Pinch(float deepest) {
    float t = static_cast<float>(++frame % 16) / 15.0f;
    float s = 1.0f + (deepest - 1) * t;
    pinch->transform()->SetLocalScale({s, s, 1});
    pinch->transform()->SetLocalPosition({-40 * t - kWidth / 2.0f * (s - 1), 25 * t - kHeight / 2.0f * (s - 1)});
  }

  double TimedFrame() {
    Clock::time_point start = Clock::now();
    engine.Frame(1.0 / 60);
    return MillisecondsSince(start);
  }
};

std::string Label(int fills, int strokes) {
  return std::to_string(kWidth) + "x" + std::to_string(kHeight) + ", " + std::to_string(fills) + " fills, " +
         std::to_string(strokes) + " finished strokes";
}

void BM_SegmentAppendedAndDrawn(benchmark::State& state) {
  Page page(kFills, 0);
  FrameTimes times;
  std::unique_ptr<Page::Stroke> stroke;
  for (auto _ : state) {
    if (!stroke || stroke->next >= stroke->path.size()) {
      state.PauseTiming();
      if (stroke) stroke->End();
      stroke = std::make_unique<Page::Stroke>(page, StrokePath(page.rng, 2000));
      state.ResumeTiming();
    }
    Clock::time_point start = Clock::now();
    stroke->Move();
    page.engine.Frame(1.0 / 60);
    times.ms.push_back(MillisecondsSince(start));
  }
  state.SetLabel("spline over the last 3 points, Draw, frame; " + Label(kFills, 0));
  Report(state, "one segment appended and drawn, " + Label(kFills, 0), times, kSegmentTargetMs);
}

void BM_FrameWhileDrawingAStroke(benchmark::State& state) {
  int strokes = static_cast<int>(state.range(0));
  bool underContainer = state.range(1) != 0;
  FrameTimes times;
  for (auto _ : state) {
    state.PauseTiming();
    Page page(kFills, strokes);
    page.underContainer = underContainer;
    Page::Stroke stroke(page, StrokePath(page.rng, kStrokePoints));
    state.ResumeTiming();
    while (stroke.next < stroke.path.size()) {
      Clock::time_point start = Clock::now();
      stroke.Move();
      page.engine.Frame(1.0 / 60);
      times.ms.push_back(MillisecondsSince(start));
    }
  }
  std::string scenario = "frames of a " + std::to_string(kStrokePoints) + "-point stroke" +
                         (underContainer ? " made under the container" : "") + ", " + Label(kFills, strokes);
  state.SetLabel(scenario);
  Report(state, scenario, times, kFrameTargetMs);
}

void BM_IdleFrame(benchmark::State& state) {
  Page page(kFills, kFinishedStrokes);
  page.engine.Frame(1.0 / 60);
  FrameTimes times;
  for (auto _ : state) times.ms.push_back(page.TimedFrame());
  state.SetLabel("nothing changed, " + Label(kFills, kFinishedStrokes));
  Report(state, "idle frame, " + Label(kFills, kFinishedStrokes), times, kIdleTargetMs);
}

void BM_PinchFrame(benchmark::State& state) {
  Page page(kFills, kFinishedStrokes);
  const float deepest = static_cast<float>(state.range(0)) / 10;
  FrameTimes times;
  for (auto _ : state) {
    page.Pinch(deepest);
    times.ms.push_back(page.TimedFrame());
  }
  char scale[16];
  std::snprintf(scale, sizeof scale, "%.1f", deepest);
  std::string scenario = std::string("pinch frame, scaled 1 to ") + scale + ", " + Label(kFills, kFinishedStrokes);
  state.SetLabel(scenario);
  Report(state, scenario, times, kFrameTargetMs);
}

// What a redraw of the whole drawing costs the lines (a new zoom resolution, a layer made again).
void BM_EveryStrokeRasterised(benchmark::State& state) {
  Page page(0, kFinishedStrokes);
  std::vector<eng::LineRenderer*> lines = page.engine.FindComponents<eng::LineRenderer>();
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  const eng::Affine2D worldToTarget{1, 0, 0, -1, 0, static_cast<double>(kHeight)};
  size_t segments = 0;
  for (const eng::LineRenderer* line : lines) segments += static_cast<size_t>(line->drawEnd());
  for (auto _ : state) {
    eng::RenderContext context(reinterpret_cast<uint8_t*>(pixels.data()), kWidth, kHeight, kWidth * 4,
                               {0, 0, kWidth, kHeight});
    for (const eng::LineRenderer* line : lines) {
      line->PrepareDraw();
      context.SetMatrix(worldToTarget * line->transform()->LocalToWorld());
      line->Draw(context);
    }
  }
  state.counters["lines"] = static_cast<double>(lines.size());
  state.counters["segments"] = static_cast<double>(segments);
  state.SetLabel(std::to_string(lines.size()) + " strokes drawn whole onto a " + std::to_string(kWidth) + "x" +
                 std::to_string(kHeight) + " picture, 1 thread");
}

BENCHMARK(BM_EveryStrokeRasterised)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SegmentAppendedAndDrawn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_FrameWhileDrawingAStroke)
    ->Args({0, 0})
    ->Args({kFinishedStrokes, 0})
    ->Args({kFinishedStrokes, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
// 1.3 stays within one resolution of the cached layer; 2.5 crosses to the next, which redraws it.
BENCHMARK(BM_PinchFrame)->Arg(13)->Arg(25)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void PrintTable() {
  std::printf("\nBrush lines, wall time of Engine::Frame including the compositor's render (ms)\n");
  std::printf("%-78s %7s %8s %8s %8s %8s  %s\n", "scenario", "frames", "median", "p90", "p99", "max",
              "target (median)");
  for (const Row& row : Rows()) {
    const FrameTimes& t = row.times;
    std::printf("%-78s %7zu %8.3f %8.3f %8.3f %8.3f  < %g %s\n", row.scenario.c_str(), t.ms.size(), t.Percentile(50),
                t.Percentile(90), t.Percentile(99), t.Max(), row.targetMs,
                t.Percentile(50) < row.targetMs ? "ok" : "MISSED");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable();
  return 0;
}
