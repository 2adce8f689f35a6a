// Region fill figures: a tap's DrawEnd up to a painted fill area on a blank 1100 x 1732 canvas and
// on a 150 x 150 region, the flood alone per flooded pixel, and the colour overlay + colour replace
// chain that paints a half-resolution full-canvas area.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "canvas/CanvasBackground.h"
#include "canvas/DrawerMain.h"
#include "canvas/FillDrawer.h"
#include "canvas/FloodFill.h"
#include "canvas/InputKeyManager.h"
#include "canvas/ZoomContainer.h"
#include "canvas/fillArea.h"
#include "chrome/PopupManager.h"
#include "core/SceneHelper.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Texture.h"
#include "platform/filters/ImageFilters.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"

namespace {

constexpr int kCanvasWidth = 1100;
constexpr int kCanvasHeight = 1732;
constexpr int kPixels = kCanvasWidth * kCanvasHeight;

// A line map with a one-pixel frame around a free rectangle of `inner` pixels at the canvas centre;
// with no inner size the canvas is blank.
std::vector<uint8_t> LineMap(int innerWidth = 0, int innerHeight = 0) {
  std::vector<uint8_t> map(kPixels, 0);
  if (innerWidth == 0) return map;
  int x0 = (kCanvasWidth - innerWidth) / 2 - 1, y0 = (kCanvasHeight - innerHeight) / 2 - 1;
  for (int y = y0; y <= y0 + innerHeight + 1; ++y)
    for (int x = x0; x <= x0 + innerWidth + 1; ++x) {
      bool frame = x == x0 || y == y0 || x == x0 + innerWidth + 1 || y == y0 + innerHeight + 1;
      if (frame) map[static_cast<size_t>(y) * kCanvasWidth + x] = 1;
    }
  return map;
}

// The canvas scene at zoom 1: main camera, zoom container of the canvas's size, the fill tool.
class FillBench {
 public:
  FillBench() {
    FillDrawer::ResetForTests();
    DrawerMain::ResetForTests();
    ZoomContainer::ResetForTests();
    CanvasBackground::ResetForTests();
    Coloring::ResetForTests();
    WindowManager::ResetForTests();
    InputKeyManager::ResetForTests();
    PopupManager::ResetForTests();
    eng::Log::SetLevel(eng::LogLevel::Warning);
    eng::GameObject* cameraObject = eng::GameObject::CreateIn(scene, "Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetLocalPosition({540, 960, -10});
    cameraObject->AddComponent<eng::Camera>()->SetOrthographicSize(960);
    CanvasBackground::Instance()->DeviceMaxDrawingViewPortPosition = {540, 960, 0};
    zoom = eng::GameObject::CreateIn(scene, "ZoomContainer")->AddComponent<ZoomContainer>();
    eng::Transform* parent = eng::GameObject::Create("FillObjects", zoom->transform())->transform();
    fill = eng::GameObject::CreateIn(scene, "fillDrawerObject")->AddComponent<FillDrawer>();
    fill->fillObjectParent = parent;
    DrawerMain::Instance();
    engine.Frame(1.0 / 60);
    DrawerMain::Instance()->ChangeDrawingModeToFill(true);
    zoom->transform()->SetSizeDelta({kCanvasWidth, kCanvasHeight});
  }
  ~FillBench() { eng::Log::SetLevel(eng::LogLevel::Info); }

  // Clears what the last tap made and gives the canvas a fresh work map.
  void Reset(const std::vector<uint8_t>& lineMap) {
    fill->ClearObjects();
    DrawerMain::Instance()->clearUndoStack();
    engine.Frame(1.0 / 60);
    fill->ResetFillArrays(lineMap, {kCanvasWidth, kCanvasHeight});
    fill->initProcessColor(lineMap);
  }

  void TapCentre() {
    SceneHelper::Corners corners = SceneHelper::GetWorldCorners(zoom->transform());
    fill->DrawBegin({(corners[0].x + corners[2].x) / 2 + 0.5f, (corners[0].y + corners[2].y) / 2 + 0.5f}, 1);
    fill->DrawEnd();
  }

  size_t StateBytes() const {
    return fill->BoolProcessColor().size() * sizeof(uint8_t) + fill->FillCanvasColors().size() * sizeof(uint8_t) +
           fill->FillObjectIDForPixel().size() * sizeof(int16_t);
  }

  eng::Engine engine{eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}}};
  eng::Scene& scene = engine.CreateScene("Bench");
  ZoomContainer* zoom = nullptr;
  FillDrawer* fill = nullptr;
};

void TapToPaintedArea(benchmark::State& state, int innerWidth, int innerHeight,
                      GradientType gradient = GradientType::none) {
  FillBench bench;
  bench.fill->gradientType = gradient;
  bench.fill->intensity = 0.7f;
  const std::vector<uint8_t> lineMap = LineMap(innerWidth, innerHeight);
  for (auto _ : state) {
    state.PauseTiming();
    bench.Reset(lineMap);
    state.ResumeTiming();
    bench.TapCentre();
  }
  state.counters["region_w"] = bench.fill->ObjectWidth();
  state.counters["region_h"] = bench.fill->ObjectHeight();
  const auto& objects = bench.fill->FillObjects();
  eng::GameObject* last = objects.empty() ? nullptr : objects.back().get();
  if (fillArea* area = last ? last->GetComponent<fillArea>() : nullptr) {
    state.counters["sprite_w"] = area->textureWidth;
    state.counters["sprite_h"] = area->textureHeight;
  }
  state.counters["state_bytes_per_canvas_px"] = static_cast<double>(bench.StateBytes()) / kPixels;
}

// (a) One region covering a blank 1100 x 1732 canvas.
void BM_DrawEnd_BlankCanvas_1100x1732(benchmark::State& state) { TapToPaintedArea(state, 0, 0); }
BENCHMARK(BM_DrawEnd_BlankCanvas_1100x1732)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with a radial gradient (the packed mask, cropped around the tap).
void BM_DrawEnd_BlankCanvas_1100x1732_Radial(benchmark::State& state) {
  eng::Resources::SetRoot(MANDALA_RESOURCES);
  TapToPaintedArea(state, 0, 0, GradientType::radial);
}
BENCHMARK(BM_DrawEnd_BlankCanvas_1100x1732_Radial)->Unit(benchmark::kMillisecond)->UseRealTime();

// (b) A 150 x 150 region on the same canvas.
void BM_DrawEnd_Region_150x150(benchmark::State& state) { TapToPaintedArea(state, 150, 150); }
BENCHMARK(BM_DrawEnd_Region_150x150)->Unit(benchmark::kMicrosecond)->UseRealTime();

// (c) The scanline flood alone over a blank 1100 x 1732 work map.
void BM_Flood_BlankCanvas_1100x1732(benchmark::State& state) {
  std::vector<uint8_t> blank(kPixels, 0);
  for (int y = 0; y < kCanvasHeight; ++y) blank[static_cast<size_t>(y) * kCanvasWidth] = 1;
  for (int y = 0; y < kCanvasHeight; ++y) blank[static_cast<size_t>(y) * kCanvasWidth + kCanvasWidth - 1] = 1;
  std::vector<uint8_t> blocked(kPixels), flooded(kPixels);
  std::vector<int16_t> ids(kPixels, 0);
  std::vector<FloodLine> queue;
  FillMap map{kCanvasWidth, kCanvasHeight, blocked.data(), flooded.data(), ids.data()};
  const int tap = kCanvasWidth / 2 + kCanvasWidth * (kCanvasHeight / 2);
  const int floodedPixels = (kCanvasWidth - 2) * kCanvasHeight;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(blocked.data(), blank.data(), blank.size());
    std::memset(flooded.data(), 0, flooded.size());
    state.ResumeTiming();
    FillBounds bounds = FloodFill::calculateFillArea(map, tap, {550, 550, 866, 866}, queue);
    benchmark::DoNotOptimize(bounds);
  }
  state.counters["flooded_px"] = floodedPixels;
  // Seconds per flooded pixel, printed with its SI prefix (n = ns, p = ps).
  state.counters["time_per_flooded_px"] =
      benchmark::Counter(floodedPixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Flood_BlankCanvas_1100x1732)->Unit(benchmark::kMillisecond)->UseRealTime();

// The paint of a half-resolution full-canvas area: colour overlay then colour replace with a mask.
void BM_OverlayAndReplace_550x866(benchmark::State& state) {
  auto base = eng::Texture2D::Create(550, 866);
  base->Fill({255, 255, 255, 255});
  auto picture = eng::Texture2D::Create(550, 866);
  auto mask = eng::Texture2D::Create(256, 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 256; ++x) mask->SetPixel32(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(x), 0, 255});
  const eng::Color colour(0.8f, 0.3f, 0.2f);
  for (auto _ : state) {
    eng::ImageFilters::Render(
        *base, *picture,
        {eng::ColorOverlay{colour}, eng::ColorReplace{colour, 1, 1, eng::Color::White(), 0.7f, mask.get()}});
    benchmark::DoNotOptimize(picture->RawData());
  }
  state.counters["px"] = 550 * 866;
}
BENCHMARK(BM_OverlayAndReplace_550x866)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
