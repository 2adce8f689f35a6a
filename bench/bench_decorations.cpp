// Stamp and text figures: restoring a drawing's 50 stamps and 20 texts from their records (parse,
// placement, objects built), and one typed character in a 40-character text (the words set, the
// font mode decided and the auto-sized layout measured).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "decorations/DecorationRecords.h"
#include "decorations/StampObject.h"
#include "decorations/TextObject.h"
#include "persistence/SaveRecordsXml.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kStamps = 50;
constexpr int kTexts = 20;
const std::string kFortyCharacters = "Happy birthday to my dear friend Annie!";  // 39, one is typed

// Makes a child object with a rectangle transform. MakeRect comes first because the size belongs
// to the rectangle.
eng::GameObject* Rect(const std::string& name, eng::Transform* parent, eng::Vec2 size = {}) {
  eng::GameObject* g = eng::GameObject::Create(name, parent);
  g->transform()->MakeRect();
  g->transform()->SetSizeDelta(size);
  return g;
}

void BM_RestoreStampsAndTexts(benchmark::State& state) {
  // Log output to stderr would be timed along with the restore, so it is off until the end of the
  // benchmark.
  eng::Log::SetStderr(false);
  eng::Engine engine{eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}}};
  eng::Scene& scene = engine.CreateScene("Bench");
  std::map<std::string, std::shared_ptr<eng::Sprite>> sprites;
  // All sprites share this one texture; only their names differ.
  auto sheet = eng::Texture2D::Create(256, 256);
  std::vector<StampSaveObject> stamps;
  std::vector<TextSaveObject> texts;
  for (int i = 0; i < kStamps; ++i) {
    // Fifty stamps cycle through 24 names, so stamps 0, 24 and 48 all use common_sheet_0 and the
    // sprite is created once.
    std::string name = "common_sheet_" + std::to_string(i % 24);
    if (!sprites.count(name)) {
      sprites[name] = eng::Sprite::Create(sheet);
      sprites[name]->name = name;
    }
    // The last argument is even for stamps (0 to 98) and odd for texts (1 to 39), so no two
    // records share a number and the two kinds interleave.
    stamps.emplace_back(0.02f * i, 0.5f, 0.2f, 0.2f, 3.0f * i, i % 2 ? -1.0f : 1.0f, 1.0f, name, i * 2);
  }
  for (int i = 0; i < kTexts; ++i)
    texts.emplace_back(0.5f, 0.04f * i, 0.3f, 0.1f, 0, eng::Color(1, 0, 0, 1), "Lato", "Bold",
                       "Text number " + std::to_string(i), false, i * 2 + 1);
  // Written once, before the loop, so the benchmark times reading the records and not writing
  // them.
  const std::string stampXml = WriteStampRecords(stamps), textXml = WriteTextRecords(texts);
  RecordRestoreContext context;
  context.layer = {40, 400, 1000, 1000};
  context.screenHeight = 1920;
  // An unknown name gives null. The map is captured by reference and must outlive the loop below.
  SpriteLookup lookup = [&sprites](const std::string& name) {
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second;
  };
  for (auto _ : state) {
    eng::GameObject* container = eng::GameObject::CreateIn(scene, "TextAndStampContainer");
    container->transform()->MakeRect();
    std::string reason;
    auto stampRecords = ReadStampRecords(stampXml, reason);
    auto textRecords = ReadTextRecords(textXml, reason);
    // The index counts within the record's own kind, so isText has to pick the list before it is
    // used: index 3 may be the fourth stamp or the fourth text.
    for (const RecordInOrder& record : RestoreOrder(*stampRecords, *textRecords)) {
      eng::GameObject* box = Rect(record.isText ? "Text" : "Stamp", container->transform());
      if (record.isText) {
        auto* text = box->AddComponent<TextObject>();
        eng::GameObject* words = Rect("Words", box->transform());
        words->transform()->SetAnchors({0, 0}, {1, 1});  // the words fill the container
        text->textField = words->AddComponent<eng::Text>();
        text->SetLoadedValues(RestoreText((*textRecords)[record.index], context));
        text->InitializeSize(1080, 1, {0, 0});
        text->CheckSizeBoundaries(1000);
        eng::Text* field = text->textField.get();
        // Measuring here puts the text layout inside the timed part, and DoNotOptimize keeps its
        // result from being dropped as unused.
        benchmark::DoNotOptimize(field ? field->Measure().fontSize : 0);
      } else if (auto restored = RestoreStamp((*stampRecords)[record.index], context, lookup)) {
        // Reached only when RestoreStamp returned a value; otherwise the box stays in the
        // container without a stamp component.
        auto* stamp = box->AddComponent<StampObject>();
        stamp->stampImage = Rect("Picture", box->transform())->AddComponent<eng::Image>();
        stamp->SetLoadedValues(*restored);
        stamp->InitializeSize(1920, 1, 1000);
      }
    }
    // Tearing down the 70 boxes and running a frame afterwards is left out of the time, and the
    // next iteration builds into a new container.
    state.PauseTiming();
    eng::GameObject::Destroy(container);
    engine.Frame(1.0 / 60);
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(kStamps) + " stamps and " + std::to_string(kTexts) + " texts from their records");
  eng::Log::SetStderr(true);
}
BENCHMARK(BM_RestoreStampsAndTexts)->Unit(benchmark::kMillisecond);

void BM_TypeOneCharacter(benchmark::State& state) {
  eng::Engine engine{eng::ScreenFacts{1080, 1920, 160, {0, 0, 1080, 1920}}};
  eng::Scene& scene = engine.CreateScene("Bench");
  eng::GameObject* box = eng::GameObject::CreateIn(scene, "Text");
  box->transform()->MakeRect();
  auto* text = box->AddComponent<TextObject>();
  // The fixed size of 648 x 378 is the space the auto-sizing has to fit the words into.
  eng::Text* field = Rect("Words", box->transform(), {648, 378})->AddComponent<eng::Text>();
  text->textField = field;
  text->SetDefaultValues({540, 1280, 0}, eng::Color::Black(), "Comic Neue", nullptr, false, FontSelectionMode::Latin);
  text->InitializeSize(1080, 1, {0, 0});
  // The first text is set and measured before the loop, so the first timed iteration already
  // changes an existing layout, from 39 characters to 40.
  text->OnTypeText(kFortyCharacters);
  field->Measure();
  bool longer = false;
  for (auto _ : state) {
    // Alternates between 40 and 39 characters, so each call brings a text that differs from the
    // last and the length never grows with the iteration count. Every second iteration therefore
    // removes the character instead of adding it.
    longer = !longer;
    text->OnTypeText(longer ? kFortyCharacters + "x" : kFortyCharacters);
    benchmark::DoNotOptimize(field->Measure().fontSize);
  }
  state.SetLabel(std::to_string(kFortyCharacters.size() + 1) + " characters, auto-sized in 648 x 378 px, Comic Neue");
}
BENCHMARK(BM_TypeOneCharacter)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
