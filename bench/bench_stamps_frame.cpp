// Frames of the canvas screen while a finger turns and resizes a stamp by its handle, timed one by
// one: the generated page "mandala_complex_01" with 300 fill areas, 30 stamps (the one turned on
// top) and 10 texts on it, zoomed out, at 1080 x 1920 with the compositor's default threads. The
// finger circles the stamp's centre twice in 240 frames, its distance swinging by a tenth, so every
// frame turns the stamp and most resize it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/CanvasBenchScene.h"
#include "bench/FrameTimes.h"
#include "canvas/DrawerMain.h"
#include "decorations/StampManager.h"
#include "decorations/StampObject.h"
#include "decorations/StampSprites.h"
#include "decorations/TextManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"

namespace {

using bench::CanvasScene;
using bench::Frames;
using bench::FrameTimes;
using bench::ScreenSize;
using bench::TimedFrame;

constexpr ScreenSize kScreen{1080, 1920};
constexpr int kFillAreas = 300;
constexpr int kStamps = 30;
constexpr int kTexts = 10;
constexpr int kFrames = 240;
constexpr double kP99TargetMs = 12;
constexpr float kPi = 3.14159265f;

// The stamps spread over the page in rows of six, the texts in a column between them.
void Decorate(eng::Engine& engine) {
  StampManager* stamps = StampManager::Instance();
  std::vector<std::shared_ptr<eng::Sprite>> sprites = StampSprites::LoadBarSprites();
  for (int i = 0; i < kStamps; ++i) {
    eng::Vec3 place{120 + 168.0f * static_cast<float>(i % 6), 500 + 230.0f * static_cast<float>(i / 6), 0};
    stamps->InstantiateStamp(sprites[static_cast<size_t>(i) % sprites.size()], place);
  }
  DrawerMain::Instance()->ChangeDrawingModeToText(true);
  TextManager* texts = TextManager::Instance();
  for (int i = 0; i < kTexts; ++i)
    texts->InstantiateText({540, 450 + 120.0f * static_cast<float>(i), 0}, {0.2f, 0.3f, 0.8f, 1}, {});
  texts->DeactivateTextEditMode(false, false);
  DrawerMain::Instance()->ChangeDrawingModeToStamp(true);
  Frames(engine, 60);
}

eng::Vec2 HandleOf(const StampObject& stamp) {
  auto c = stamp.ToolsetHandles.front()->transform()->GetWorldCorners();
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

void TurnAStamp(CanvasScene& scene, FrameTimes& times) {
  eng::Engine& engine = *scene.engine;
  StampManager* stamps = StampManager::Instance();
  StampObject* stamp = stamps->VisibleStamps()[kStamps / 2];
  stamps->ActivateStampEditMode(stamp, false);
  Frames(engine, 2);
  eng::Vec3 c = stamp->transform()->position();
  eng::Vec2 centre{c.x, c.y};
  eng::Vec2 handle = HandleOf(*stamp);
  float radius = eng::Vec2::Distance(handle, centre);
  float start = std::atan2(handle.y - centre.y, handle.x - centre.x);
  engine.input().FingerDown(0, handle);
  Frames(engine, 1);
  for (int i = 1; i <= kFrames; ++i) {
    float t = static_cast<float>(i) / kFrames;
    float angle = start + 4 * kPi * t;
    float r = radius * (1 + 0.1f * std::sin(6 * kPi * t));
    engine.input().FingerMove(0, centre + eng::Vec2{r * std::cos(angle), r * std::sin(angle)});
    TimedFrame(engine, times);
  }
  engine.input().FingerUp(0);
  Frames(engine, 2);
  stamps->DeactivateStampEditMode(false, false);
  Frames(engine, 40);
}

std::vector<bench::FrameRow>& Rows() {
  static std::vector<bench::FrameRow> rows;
  return rows;
}

void BM_TurnAStamp(benchmark::State& state) {
  static CanvasScene scene("bench_stamps_frame", kScreen, "mandala_complex_01", kFillAreas);
  Decorate(*scene.engine);
  FrameTimes times;
  for (auto _ : state) TurnAStamp(scene, times);
  bench::SetFrameCounters(state, times);
  std::string label = "1080x1920, " + std::to_string(scene.areas) + " fills, " +
                      std::to_string(StampManager::Instance()->VisibleStamps().size()) + " stamps, " +
                      std::to_string(TextManager::Instance()->VisibleTexts().size()) + " texts, " +
                      std::to_string(scene.defaultThreads) + " threads";
  state.SetLabel(label);
  bench::KeepRow(Rows(), {"a stamp turned and resized by its handle, " + label, times, kP99TargetMs, 0});
}

}  // namespace

BENCHMARK(BM_TurnAStamp)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::PrintFrameTable("Canvas frames while a stamp turns, wall time of Engine::Frame", Rows());
  return 0;
}
