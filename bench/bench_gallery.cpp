// The gallery with 200 saved drawings, in the app started the way it starts (loading scene, then the
// main scene) at 1080 x 1920 over a data folder of its own, each drawing a small finished picture
// and its two record files. Two figures, each the wall time of Engine::Frame (the compositor's
// render included, 2 threads) for the frame a tap acts in:
// - loading the gallery: a tap on the gallery button lists the 200 drawings, adds them to the index
//   and makes their 200 tiles (the index freshly built and the panel made anew for each opening);
// - confirm to tile gone: with the gallery open and the delete popup of its first drawing shown, a
//   tap on the popup's confirm button deletes the drawing's files and takes its tile away.
// Each prints median and maximum over its runs. Targets: loading under 30 ms, deleting under 50 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "catalogue/ColoringPageThumbnail.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/PopupManager.h"
#include "persistence/QuorvelIO.h"
#include "platform/Application.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ImageCodec.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Texture.h"
#include "platform/Transform.h"
#include "scenes/CanvasScreen.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/SceneValues.h"
#include "session/WindowManager.h"

namespace {

using bench::Clock;
using bench::FrameTimes;
using bench::MillisecondsSince;
using C = ColoringPageCategoryType;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kCompositorThreads = 2;
constexpr int kDrawings = 200;
constexpr int kShareWidth = 300, kShareHeight = 392;
constexpr int kLoadings = 10, kDeletions = 20;
constexpr int kMaxWaitFrames = 1800;
constexpr double kLoadTargetMs = 30, kDeleteTargetMs = 50;

double Median(std::vector<double> ms) {
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

struct Figure {
  const char* what;
  std::vector<double> ms;
  double targetMs;
};
std::vector<Figure>& Figures() {
  static std::vector<Figure> figures;
  return figures;
}

eng::Vec2 Centre(const eng::GameObject& object) {
  std::array<eng::Vec3, 4> c = object.transform()->GetWorldCorners();
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// The drawings' files, written before the app starts: newest has the highest number.
void WriteDrawings(const std::string& data) {
  auto share = eng::Texture2D::Create(kShareWidth, kShareHeight, eng::TextureFormat::RGB24);
  share->Fill(eng::Color32{240, 180, 120, 255});
  std::vector<uint8_t> jpeg = eng::ImageCodec::EncodeJpeg(*share);
  auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::create_directories(data);
  for (int i = 0; i < kDrawings; ++i) {
    std::string base = data + "/mandala_simple_01_drawing_" + std::to_string(i);
    std::FILE* f = std::fopen((base + "_share.jpg").c_str(), "wb");
    if (!f) continue;
    std::fwrite(jpeg.data(), 1, jpeg.size(), f);
    std::fclose(f);
    for (const char* records : {".xml", "_text.xml"}) {
      if (std::FILE* r = std::fopen((base + records).c_str(), "wb")) {
        std::fputs("<?xml version=\"1.0\"?><ArrayOfStampSaveObject />", r);
        std::fclose(r);
      }
    }
    std::filesystem::last_write_time(base + "_share.jpg", now - std::chrono::minutes(kDrawings - i));
  }
}

// The app after its start, on the index, over the data folder with the drawings.
struct GalleryApp {
  std::string data = std::filesystem::temp_directory_path() / ("bench_gallery_" + std::to_string(::getpid()));
  std::unique_ptr<eng::Engine> engine;

  GalleryApp() {
    eng::Log::SetLevel(eng::LogLevel::Warning);
    WriteDrawings(data);
    eng::Application::Initialise(data, MANDALA_RESOURCES);
    LoadingScene::Register();
    MainScene::Register();
    engine = std::make_unique<eng::Engine>(eng::ScreenFacts{kWidth, kHeight, 160, {0, 0, kWidth, kHeight}});
    engine->compositor().SetThreadCount(kCompositorThreads);
    eng::SceneManager::LoadSceneAsync(SceneValues::LOADING_SCENE_NAME);
    RunUntil([] { return CanvasScreen::Started(); });
    Frames(60);
  }
  ~GalleryApp() {
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }

  static InitColoringpageIndex& Index() { return *InitColoringpageIndex::Instance(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
  }
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < kMaxWaitFrames && !done(); ++i) Frames(1);
    return done();
  }
  double Tap(eng::Vec2 at) {
    engine->input().FingerDown(0, at);
    engine->Frame(1.0 / 60);
    engine->input().FingerUp(0);
    Clock::time_point start = Clock::now();
    engine->Frame(1.0 / 60);
    return MillisecondsSince(start);
  }
  // The index as at a start, so the drawings are not yet in it, and the overview on screen.
  void FreshIndex() {
    WindowManager::Instance()->SwitchToPage(WindowManager::ScreenType::index);
    if (Index().IsCategoryOpen()) Index().GoToCategoryOverview();
    Frames(40);
    Category gallery = Index().GetCategoryByType(C::Saved);
    Index().RemoveThumbnailsOfCategory(gallery);
    for (const auto& page : Index().GetColoringPagesSpecialCategory(C::Saved)) Index().RemoveColoringPage(page);
    Frames(2);
  }
  using Category = InitColoringpageIndex::Category;
  size_t GalleryTiles() const {
    Category gallery = Index().GetCategoryByType(C::Saved);
    eng::GameObject* panel = gallery ? gallery->CategoryContainer.get() : nullptr;
    if (!panel) return 0;
    size_t tiles = 0;
    for (auto* tile : panel->GetComponentsInChildren<ColoringPageThumbnail>(true)) tiles += !tile->IsDestroyRequested();
    return tiles;
  }
};

GalleryApp& App() {
  static GalleryApp app;
  return app;
}

void BM_LoadGalleryOf200(benchmark::State& state) {
  GalleryApp& app = App();
  Figure figure{"gallery of 200 drawings loaded, tap to tiles", {}, kLoadTargetMs};
  for (auto _ : state) {
    app.FreshIndex();
    eng::GameObject* button = eng::GameObject::Find(SceneValues::INDEX_BUTTON_GALLERY);
    double ms = button ? app.Tap(Centre(*button)) : -1;
    if (app.GalleryTiles() != static_cast<size_t>(kDrawings)) {
      state.SkipWithError("the gallery did not show every drawing");
      break;
    }
    state.SetIterationTime(ms / 1000);
    figure.ms.push_back(ms);
  }
  state.counters["drawings"] = kDrawings;
  state.counters["median_ms"] = Median(figure.ms);
  Figures().push_back(figure);
}
BENCHMARK(BM_LoadGalleryOf200)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kLoadings);

void BM_ConfirmDeleteToTileGone(benchmark::State& state) {
  GalleryApp& app = App();
  Figure figure{"confirm delete to tile gone, gallery of 200", {}, kDeleteTargetMs};
  app.Frames(60);
  for (auto _ : state) {
    size_t before = app.GalleryTiles();
    auto pages = app.Index().GetColoringPagesSpecialCategory(C::Saved);
    ColoringPageThumbnail* tile = nullptr;
    for (const auto& ref : pages.front()->UIInstances)
      if (eng::GameObject* object = ref.get()) tile = object->GetComponent<ColoringPageThumbnail>();
    if (!tile || !tile->deleteShareButton) {
      state.SkipWithError("no tile with a delete button");
      break;
    }
    app.Tap(Centre(*tile->deleteShareButton));
    app.Frames(2);
    eng::GameObject* confirm = eng::GameObject::Find("ConfirmDeleteDrawing");
    if (!confirm || PopupManager::Instance()->CurrentlyOpenPopup() != PopupType::DeleteDrawingFromGallery) {
      state.SkipWithError("the delete popup did not open");
      break;
    }
    double ms = app.Tap(Centre(*confirm));
    if (app.GalleryTiles() != before - 1) {
      state.SkipWithError("the tile did not go in the frame of the tap");
      break;
    }
    state.SetIterationTime(ms / 1000);
    figure.ms.push_back(ms);
    app.Frames(2);
  }
  state.counters["median_ms"] = Median(figure.ms);
  Figures().push_back(figure);
}
BENCHMARK(BM_ConfirmDeleteToTileGone)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kDeletions);

void PrintFigures() {
  std::printf("\nGallery at %dx%d, wall time of the frame a tap acts in, Engine::Frame with the render (ms)\n", kWidth,
              kHeight);
  std::printf("%-48s %5s %8s %8s  %s\n", "scenario", "runs", "median", "max", "target");
  for (const Figure& f : Figures()) {
    double max = f.ms.empty() ? 0 : *std::max_element(f.ms.begin(), f.ms.end());
    std::printf("%-48s %5zu %8.2f %8.2f  < %.0f %s\n", f.what, f.ms.size(), Median(f.ms), max, f.targetMs,
                f.ms.empty() ? "" : (max < f.targetMs ? "ok" : "MISSED"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintFigures();
  return 0;
}
