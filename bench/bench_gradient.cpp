// Gradient painting figures: one paint of a fill area's picture, flat and through the packed radial
// mask (plain, turned, and turned by a new angle each paint), for a 150 x 150 region and for a blank
// 1100 x 1732 canvas, both at half resolution as the fill tool makes them, tapped at the area's
// centre. Also the allocations a paint makes, to show the resampling buffers are reused.
#include <benchmark/benchmark.h>

#include <memory>

#include "canvas/GradientPainter.h"
#include "canvas/ZoomContainer.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/Transform.h"
#include "tests/support/CountingAllocator.h"

namespace {

// A region's picture holds one pixel per 2 x 2 canvas pixels, as the fill tool makes it.
constexpr int kResizeFactor = 2;

// A colour that needs no brightness correction, so the paint writes no log line.
const eng::Color kTeal(47 / 255.0f, 156 / 255.0f, 149 / 255.0f);

class PaintBench {
 public:
  PaintBench(int regionWidth, int regionHeight) {
    ZoomContainer::ResetForTests();
    eng::Resources::SetRoot(MANDALA_RESOURCES);
    eng::Log::SetLevel(eng::LogLevel::Warning);
    eng::GameObject::CreateIn(scene, "ZoomContainer")->AddComponent<ZoomContainer>();
    eng::GameObject* object = eng::GameObject::CreateIn(scene, "fillObject1");
    object->transform()->SetLocalScale({kResizeFactor, kResizeFactor, 1});
    auto picture = eng::Texture2D::Create(regionWidth / kResizeFactor, regionHeight / kResizeFactor);
    picture->filterMode = eng::FilterMode::Point;
    object->AddComponent<eng::SpriteRenderer>()->SetSprite(eng::Sprite::Create(picture));
    painter = object->AddComponent<GradientPainter>();
    base = eng::Texture2D::Create(picture->width(), picture->height());
    base->Fill({255, 255, 255, 255});
    painter->intensity = 0.7f;
    painter->setSpriteRenderSquareGradient(tap, kTeal, base);
  }
  ~PaintBench() {
    eng::Log::SetLevel(eng::LogLevel::Info);
    ZoomContainer::ResetForTests();
  }

  // With `newAngle`, every paint turns the mask by another angle, so nothing turned before is reused.
  void Run(benchmark::State& state, GradientType type, float rotation, bool newAngle) {
    painter->gradientType = type;
    painter->rotation = rotation;
    painter->applyColoringAndGradient(tap, kTeal, false);  // loads the mask
    const uint64_t allocationsBefore = test_support::allocationsOnThisThread;
    for (auto _ : state) {
      if (newAngle) painter->rotation = painter->rotation == rotation ? rotation + 1 : rotation;
      painter->applyColoringAndGradient(tap, kTeal, false);
      benchmark::DoNotOptimize(painter->fillTexture->RawData());
    }
    state.counters["allocations_per_paint"] =
        static_cast<double>(test_support::allocationsOnThisThread - allocationsBefore) /
        static_cast<double>(state.iterations());
    state.counters["picture_px"] = painter->fillTexture->width() * painter->fillTexture->height();
  }

  eng::Engine engine{eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}}};
  eng::Scene& scene = engine.CreateScene("Bench");
  GradientPainter* painter = nullptr;
  std::shared_ptr<eng::Texture2D> base;
  // Half a canvas pixel off the centre, as a tap lands on the pixel's middle.
  eng::Vec2 tap{0.5f, 0.5f};
};

void Region(benchmark::State& state, GradientType type, float rotation, bool newAngle = false) {
  PaintBench bench(150, 150);
  bench.Run(state, type, rotation, newAngle);
}

void BlankCanvas(benchmark::State& state, GradientType type, float rotation, bool newAngle = false) {
  PaintBench bench(1100, 1732);
  bench.Run(state, type, rotation, newAngle);
}

BENCHMARK_CAPTURE(Region, 150x150_Flat, GradientType::none, 0.0f)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(Region, 150x150_Radial, GradientType::radial, 0.0f)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(Region, 150x150_RadialTurned30, GradientType::radial, 30.0f)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Region, 150x150_RadialNewAngleEachPaint, GradientType::radial, 30.0f, true)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BlankCanvas, 1100x1732_Flat, GradientType::none, 0.0f)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BlankCanvas, 1100x1732_Radial, GradientType::radial, 0.0f)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BlankCanvas, 1100x1732_RadialTurned30, GradientType::radial, 30.0f)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BlankCanvas, 1100x1732_RadialNewAngleEachPaint, GradientType::radial, 30.0f, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
