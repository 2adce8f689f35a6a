#include "scenes/IndexScriptState.h"

#include <cmath>
#include <string>
#include <vector>

#include "catalogue/CategoryThumbnail.h"
#include "catalogue/ColoringPageThumbnail.h"
#include "catalogue/InitColoringpageIndex.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/backend/StateReport.h"
#include "platform/ui/Image.h"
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

void CollectTiles(const eng::Transform& t, std::vector<ColoringPageThumbnail*>& out) {
  for (const eng::Transform* child : t.children()) {
    if (auto* tile = child->gameObject()->GetComponent<ColoringPageThumbnail>()) out.push_back(tile);
    else CollectTiles(*child, out);
  }
}

// The open category's page tiles in the panel's order: what each shows and where.
std::string TilesKey() {
  InitColoringpageIndex* index = Existing<InitColoringpageIndex>();
  if (!index || !index->CurrentCategory) return "[]";
  eng::GameObject* panel = index->CurrentCategory->CategoryContainer.get();
  if (!panel) return "[]";
  std::vector<ColoringPageThumbnail*> tiles;
  CollectTiles(*panel->transform(), tiles);
  std::string out = "[";
  for (ColoringPageThumbnail* tile : tiles) {
    if (!tile->coloringPage || tile->IsDestroyRequested()) continue;
    bool thumbnail = Shown(tile->thumbImage) && tile->thumbnail && tile->thumbnail->sprite();
    if (out.size() > 1) out += ",";
    out += "{\"name\":" + StateReport::JsonString(tile->coloringPage->Name) +
           ",\"kind\":" + StateReport::JsonString(ColoringPageTypeName(tile->coloringPage->ColoringPageType)) +
           ",\"rect\":" + RectJson(ScreenRect(*tile->transform())) + ",\"thumbnail\":" + Bool(thumbnail) +
           ",\"missing\":" + Bool(Shown(tile->missingImage)) +
           ",\"new\":" + Bool(tile->newBadge && Shown(tile->newBadge->gameObject())) + "}";
  }
  return out + "]";
}

std::string IndexButtonsKey() {
  std::string out = "[";
  for (const IndexScreen::ShownButton& button : IndexScreen::ShownIndexButtons()) {
    if (out.size() > 1) out += ",";
    out += "{\"name\":" + StateReport::JsonString(button.name) + ",\"rect\":" + RectJson(button.rect) + "}";
  }
  return out + "]";
}

}  // namespace

void IndexScriptState::Register() {
  StateReport::Register("screenName", ScreenNameKey);
  StateReport::Register("category", CategoryKey);
  StateReport::Register("categories", CategoriesKey);
  StateReport::Register("tiles", TilesKey);
  StateReport::Register("indexButtons", IndexButtonsKey);
}
