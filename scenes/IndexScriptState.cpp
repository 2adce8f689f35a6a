#include "scenes/IndexScriptState.h"

#include <cmath>
#include <string>
#include <vector>

#include "catalogue/CategoryPanel.h"
#include "catalogue/CategoryThumbnail.h"
#include "catalogue/ColoringPageThumbnail.h"
#include "catalogue/InitColoringpageIndex.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/backend/Backend.h"
#include "platform/backend/ScriptCommands.h"
#include "platform/backend/StateReport.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/IndexScreen.h"
#include "scenes/SceneValues.h"
#include "session/WindowManager.h"

namespace {

using eng::StateReport;

// Readers never create a manager: before the main scene exists they answer null.
template <class T>
T* Existing() {
  std::vector<T*> found = eng::Engine::Current()->FindComponents<T>();
  return found.empty() ? nullptr : found.front();
}

std::string Number(float value) { return StateReport::JsonNumber(std::round(value * 100) / 100); }

std::string RectJson(const eng::Rect& r) {
  return "[" + Number(r.x) + "," + Number(r.y) + "," + Number(r.width) + "," + Number(r.height) + "]";
}

eng::Rect ScreenRect(const eng::Transform& t) {
  auto corners = t.GetWorldCorners();
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

const char* Bool(bool value) { return value ? "true" : "false"; }

bool Shown(const eng::GameObject* object) { return object && object->activeInHierarchy(); }

std::string ScreenNameKey() {
  WindowManager* windows = Existing<WindowManager>();
  return windows ? StateReport::JsonString(WindowManager::Name(windows->CurrentScreenName())) : "null";
}

std::string CategoryKey() {
  InitColoringpageIndex* index = Existing<InitColoringpageIndex>();
  if (!index || !index->CurrentCategory) return "null";
  return StateReport::JsonString(index->CurrentCategory->Name);
}

// The overview's category tiles that are switched on, in the order the overview lays them out.
std::string CategoriesKey() {
  InitColoringpageIndex* index = Existing<InitColoringpageIndex>();
  if (!index || !index->CategoryOverviewLayoutGroup) return "[]";
  std::string out = "[";
  for (const eng::Transform* child : index->CategoryOverviewLayoutGroup->children()) {
    auto* tile = child->gameObject()->GetComponent<CategoryThumbnail>();
    if (!tile || !tile->category || !child->gameObject()->activeSelf()) continue;
    if (out.size() > 1) out += ",";
    out += "{\"name\":" + StateReport::JsonString(tile->category->Name) +
           ",\"pages\":" + std::to_string(index->GetNumberOfColoringPagesInCategory(*tile->category)) +
           ",\"rect\":" + RectJson(ScreenRect(*child)) + "}";
  }
  return out + "]";
}

// The same tiles as "name pages", joined by ", ", for a script to compare in one line.
std::string CategoryPagesKey() {
  InitColoringpageIndex* index = Existing<InitColoringpageIndex>();
  if (!index || !index->CategoryOverviewLayoutGroup) return StateReport::JsonString("");
  std::string out;
  for (const eng::Transform* child : index->CategoryOverviewLayoutGroup->children()) {
    auto* tile = child->gameObject()->GetComponent<CategoryThumbnail>();
    if (!tile || !tile->category || !child->gameObject()->activeSelf()) continue;
    if (!out.empty()) out += ", ";
    out += tile->category->Name + " " + std::to_string(index->GetNumberOfColoringPagesInCategory(*tile->category));
  }
  return StateReport::JsonString(out);
}

void CollectTiles(const eng::Transform& t, std::vector<ColoringPageThumbnail*>& out) {
  for (const eng::Transform* child : t.children()) {
    if (auto* tile = child->gameObject()->GetComponent<ColoringPageThumbnail>()) out.push_back(tile);
    else CollectTiles(*child, out);
  }
}

eng::GameObject* OpenPanel() {
  InitColoringpageIndex* index = Existing<InitColoringpageIndex>();
  return index && index->CurrentCategory ? index->CurrentCategory->CategoryContainer.get() : nullptr;
}

std::vector<ColoringPageThumbnail*> OpenPanelTiles() {
  std::vector<ColoringPageThumbnail*> tiles;
  if (eng::GameObject* panel = OpenPanel()) CollectTiles(*panel->transform(), tiles);
  return tiles;
}

// The title a tile shows, empty when it shows none.
std::string TitleOf(const ColoringPageThumbnail& tile) {
  return Shown(tile.titleObject) && tile.titleText ? tile.titleText->text() : "";
}

// The open category's page tiles in the panel's order: what each shows and where.
std::string TilesKey() {
  std::vector<ColoringPageThumbnail*> tiles = OpenPanelTiles();
  std::string out = "[";
  for (ColoringPageThumbnail* tile : tiles) {
    if (!tile->coloringPage || tile->IsDestroyRequested()) continue;
    bool thumbnail = Shown(tile->thumbImage) && tile->thumbnail && tile->thumbnail->sprite();
    if (out.size() > 1) out += ",";
    out += "{\"name\":" + StateReport::JsonString(tile->coloringPage->Name) +
           ",\"kind\":" + StateReport::JsonString(ColoringPageTypeName(tile->coloringPage->ColoringPageType)) +
           ",\"rect\":" + RectJson(ScreenRect(*tile->transform())) + ",\"thumbnail\":" + Bool(thumbnail) +
           ",\"missing\":" + Bool(Shown(tile->missingImage)) +
           ",\"new\":" + Bool(tile->newBadge && Shown(tile->newBadge->gameObject())) +
           ",\"title\":" + StateReport::JsonString(TitleOf(*tile)) + "}";
  }
  return out + "]";
}

// The titles of the open panel's tiles in order, joined by " | ", for a script to compare in one line.
std::string TileTitlesKey() {
  std::string out;
  bool first = true;
  for (ColoringPageThumbnail* tile : OpenPanelTiles()) {
    if (!tile->coloringPage || tile->IsDestroyRequested()) continue;
    out += (first ? "" : " | ") + TitleOf(*tile);
    first = false;
  }
  return StateReport::JsonString(out);
}

// The credits line at the foot of the open panel, empty when it shows none.
std::string CreditsKey() {
  eng::GameObject* panel = OpenPanel();
  auto* slides = panel ? panel->GetComponent<CategoryPanel>() : nullptr;
  eng::GameObject* line = slides ? slides->credits : nullptr;
  auto* text = Shown(line) ? line->GetComponent<eng::Text>() : nullptr;
  return StateReport::JsonString(text ? text->text() : "");
}

std::string IndexButtonsKey() {
  std::string out = "[";
  for (const IndexScreen::ShownButton& button : IndexScreen::ShownIndexButtons()) {
    if (out.size() > 1) out += ",";
    out += "{\"name\":" + StateReport::JsonString(button.name) + ",\"rect\":" + RectJson(button.rect) + "}";
  }
  return out + "]";
}

// Frames of the virtual clock a daily page may take to land: ten seconds.
constexpr int kMaxDailyPageFrames = 600;

// Like a user, who waits until the day's page shows: virtual frames outrun its drawing, which has
// the time it needs between them.
eng::ScriptOutcome WaitForDailyPage(eng::ScriptHost& host, const std::vector<eng::ScriptValue>&) {
  auto drawing = [] {
    InitColoringpageIndex* index = Existing<InitColoringpageIndex>();
    return index && index->DrawingDailyMandala();
  };
  for (int i = 0; i < kMaxDailyPageFrames && drawing(); ++i) {
    eng::fs::WaitForBackgroundWrites();
    host.RunFrames(1);
  }
  if (drawing()) return eng::ScriptOutcome::Fail(eng::kExitFailure, "the daily page did not land");
  return eng::ScriptOutcome::Ok();
}

}  // namespace

void IndexScriptState::Register() {
  eng::ScriptCommands::Register("wait-daily-page", {}, WaitForDailyPage);
  StateReport::Register("screenName", ScreenNameKey);
  StateReport::Register("category", CategoryKey);
  StateReport::Register("categories", CategoriesKey);
  StateReport::Register("categoryPages", CategoryPagesKey);
  StateReport::Register("tiles", TilesKey);
  StateReport::Register("tileTitles", TileTitlesKey);
  StateReport::Register("credits", CreditsKey);
  StateReport::Register("indexButtons", IndexButtonsKey);
}
