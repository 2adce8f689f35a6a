// Time to build the index's model of 177 pages, as the app does at start: a fresh
// InitColoringpageIndex on a scene object of a headless engine runs InitializeColoringPagesAtAppStart
// over the theme's 140 pages, then 37 more pages join the content categories "Flowers" (16) and
// "Animals" (21) through AddColoringPageToIndex. The saved-drawing listing is injected and empty,
// and the thumbnail source loads nothing (it only counts what the build asks for), so no picture is
// read. The tile templates stay unset, so no tiles are built and only the model is measured.
// Creating and destroying the component are left out of the time. Log lines are counted and kept
// off stderr, so that writing them does not weigh on the figure.
#include <benchmark/benchmark.h>

#include <cctype>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/ColoringPageModel.h"
#include "catalogue/InitColoringpageIndex.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {

struct ContentCategory {
  const char* name;
  int pages;
};
constexpr ContentCategory kAddedCategories[] = {{"Flowers", 16}, {"Animals", 21}};
constexpr size_t kExpectedPages = 177;

// Loads nothing; counts the thumbnails the build asks for.
struct NoThumbnails : ThumbnailSource {
  int asked = 0;
  void Queue(std::shared_ptr<ColoringPageModel>, bool) override { ++asked; }
  std::shared_ptr<eng::Sprite> LoadNow(ColoringPageModel&) override {
    ++asked;
    return nullptr;
  }
};

std::string PageName(const ContentCategory& category, int number) {
  std::string name = category.name;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name + "_" + (number < 10 ? "0" : "") + std::to_string(number);
}

void BuildIndex(InitColoringpageIndex& index) {
  index.InitializeColoringPagesAtAppStart();
  for (const ContentCategory& category : kAddedCategories) {
    for (int number = 1; number <= category.pages; ++number)
      index.AddColoringPageToIndex(PageName(category, number), ColoringPageCategoryType::NormalContent, category.name,
                                   ColoringPageTypes::CleanColoringPage);
  }
}

void BM_BuildIndex177(benchmark::State& state) {
  eng::LogLevel level = eng::Log::Level();
  eng::Log::SetLevel(eng::LogLevel::None);
  int64_t warnings = 0;
  int listener =
      eng::Log::AddListener([&](eng::LogLevel of, std::string_view) { warnings += of != eng::LogLevel::Info; });
  eng::Engine engine(eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}});
  engine.CreateScene("Index");
  NoThumbnails thumbnails;
  ColoringPageModel::SetThumbnailSource(&thumbnails);
  size_t pages = 0, categories = 0;
  int64_t builds = 0;

  for (auto _ : state) {
    state.PauseTiming();
    InitColoringpageIndex::ResetForTests();
    eng::GameObject* object = eng::GameObject::Create("Index");
    InitColoringpageIndex* index = object->AddComponent<InitColoringpageIndex>();
    index->SetSavedDrawingSource({[] { return SavedDrawingSource::Listing{}; }, nullptr});
    index->SeedRandom(1);
    state.ResumeTiming();

    BuildIndex(*index);

    state.PauseTiming();
    pages = index->ColoringPagesIndex.size();
    categories = index->CategoriesIndex.size();
    ++builds;
    engine.DestroyNow(object);
    state.ResumeTiming();
  }

  ColoringPageModel::SetThumbnailSource(nullptr);
  InitColoringpageIndex::ResetForTests();
  eng::Log::RemoveListener(listener);
  eng::Log::SetLevel(level);
  if (pages != kExpectedPages) {
    state.SkipWithError(
        ("the index holds " + std::to_string(pages) + " pages, not " + std::to_string(kExpectedPages)).c_str());
    return;
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["categories"] = static_cast<double>(categories);
  state.counters["thumbnails_asked_per_build"] = static_cast<double>(thumbnails.asked) / static_cast<double>(builds);
  state.counters["warnings_per_build"] = static_cast<double>(warnings) / static_cast<double>(builds);
  state.SetLabel("index model of 177 pages (140 theme, 16 Flowers, 21 Animals), no saved drawings: time per build");
}
BENCHMARK(BM_BuildIndex177)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
