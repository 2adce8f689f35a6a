// The index screen over the canvas scene with saving: an overview, a container of category panels,
// and minimal templates of a category panel (a scroll view over its "Layoutgroup"), a page tile and
// a category tile, so that tiles, slides and taps run against the real session and thumbnail queue.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/CategoryPanel.h"
#include "catalogue/CategoryThumbnail.h"
#include "catalogue/ColoringPageThumbnail.h"
#include "catalogue/IndexButtons.h"
#include "catalogue/IndexLayout.h"
#include "catalogue/InitColoringpageIndex.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "session/WindowManager.h"
#include "tests/persistence/SaveLoadSceneFixture.h"

namespace index_test {

using eng::GameObject;
using eng::Transform;
using Page = InitColoringpageIndex::Page;
using Category = InitColoringpageIndex::Category;

// The constructor hooks the index singleton up to freshly built objects, so a test can open a
// category straight away. Panels and page tiles are not made here: the index builds them through
// the template functions when a category is opened.
class IndexScene : public saving_test::SavingScene {
 protected:
  IndexScene() {
    index = InitColoringpageIndex::Instance();
    GameObject* screen = Stretched("IndexScreen", ui->transform());
    overview = Stretched("Overview", screen->transform());
    overview->AddComponent<CategoryOverviewPanel>();
    index->CategoryOverviewPanel = overview;
    index->CategoryOverviewLayoutGroup = Stretched("Categories", overview->transform())->transform();
    index->ClearColoringPagesContainer = Stretched("Panels", screen->transform())->transform();
    index->categoryBackButton = Child("Back", screen);
    index->categoryBackButton->SetActive(false);
    index->MyWorkEmptyText = Child("MyWorkEmptyText", screen);
    index->MyWorkEmptyText->SetActive(false);
    // Each template builds its object under the parent it is handed and returns the root of what
    // it built.
    index->categoryPanelTemplate = [](Transform* parent) { return PanelTemplate(parent); };
    index->clearDrawingTemplate = [](Transform* parent) { return PageTileTemplate(parent); };
    index->categoryOverviewThumbnailTemplate = [](Transform* parent) { return CategoryTileTemplate(parent); };
    // Before the category tiles ask for the first page's thumbnail.
    for (size_t i = 0; i < kPagesWithPicture; ++i)
      WriteRingPage(index->GetColoringPagesOfCategory(Simple()).at(i)->Name);
    // The overview's layout group and the tile template must be set by now, since this call fills
    // that group with category tiles.
    index->AddAllCategoriesToOverviewLayoutPanel();
    // Adding the comparison counts 1 for a change to the canvas and 0 for one to another screen.
    // Passing `this` as the key lets the destructor take the handler off again.
    WindowManager::OnBeforeScreenChange.Add(
        [this](ScreenType, ScreenType to) { canvasOpenings += to == ScreenType::canvas; }, this);
    Frames(1);
  }
  // The handler captures the fixture, while the event is static and outlives it. Left in place, it
  // would write to a destroyed counter at the next screen change.
  ~IndexScene() override { WindowManager::OnBeforeScreenChange.Remove(this); }

  // Unlike Stretched, this leaves anchors and size as MakeRect sets them, which is enough for
  // objects that are only switched on and off.
  static GameObject* Child(const std::string& name, GameObject* parent) {
    GameObject* child = GameObject::Create(name, parent->transform());
    child->transform()->MakeRect();
    return child;
  }
  // Anchors on the parent's corners with zero offsets give the object exactly its parent's
  // rectangle. The slides are checked through these anchors, so an object at rest has to start at
  // (0, 0) and (1, 1).
  static GameObject* Stretched(const std::string& name, Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->MakeRect();
    object->transform()->SetAnchors({0, 0}, {1, 1});
    object->transform()->SetOffsetMin({0, 0});
    object->transform()->SetOffsetMax({0, 0});
    return object;
  }
  // The scroll view sits on the panel itself, beside CategoryPanel, and its content is the object
  // that Tiles reads the page tiles from.
  static GameObject* PanelTemplate(Transform* parent) {
    GameObject* panel = Stretched("Panel", parent);
    panel->AddComponent<CategoryPanel>()->slider = Child("Slider", panel);
    GameObject* viewport = Stretched("Viewport", panel->transform());
    auto* scroll = panel->AddComponent<eng::ScrollRect>();
    scroll->SetViewport(viewport->transform());
    // The content takes its name from the index's own constant, so that the two cannot drift
    // apart.
    scroll->SetContent(Stretched(InitColoringpageIndex::LAYOUT_GROUP_NAME, viewport->transform())->transform());
    return panel;
  }
  // The picture, the wait mark and the missing mark are separate children, so a test can tell from
  // their active flags which state the tile shows. `thumbImage` is the child object, `thumbnail`
  // the image component on it.
  static GameObject* PageTileTemplate(Transform* parent) {
    GameObject* tile = GameObject::Create("PageTile", parent);
    tile->transform()->MakeRect();
    tile->transform()->SetSizeDelta({300, 300});
    auto* thumb = tile->AddComponent<ColoringPageThumbnail>();
    thumb->thumbImage = Child("Thumb", tile);
    thumb->thumbnail = thumb->thumbImage->AddComponent<eng::Image>();
    thumb->waitImage = Child("Wait", tile);
    thumb->missingImage = Child("Missing", tile);
    return tile;
  }
  static GameObject* CategoryTileTemplate(Transform* parent) {
    GameObject* tile = GameObject::Create("CategoryTile", parent);
    tile->transform()->MakeRect();
    auto* thumb = tile->AddComponent<CategoryThumbnail>();
    thumb->thumbnail = Child("Picture", tile)->AddComponent<eng::Image>();
    thumb->waitImage = Child("Wait", tile);
    return tile;
  }

  Category Simple() const { return index->GetCategoryByName("Simple"); }
  Category Gallery() const { return index->GetCategoryByType(ColoringPageCategoryType::Saved); }
  // Null until the category has been opened, and again once its panel is destroyed. Tiles does not
  // test for this, so open the category before calling it.
  GameObject* Panel(const Category& category) const { return category->CategoryContainer.get(); }
  // The page tiles of a category's panel, in their order.
  std::vector<GameObject*> Tiles(const Category& category) const {
    std::vector<GameObject*> tiles;
    Transform* group = Panel(category)->GetComponentInChildren<eng::ScrollRect>(true)->content();
    // A destroyed object stays among the children until a later frame removes it, so tiles already
    // marked for destruction are left out.
    for (Transform* child : group->children())
      if (!child->gameObject()->IsDestroyRequested()) tiles.push_back(child->gameObject());
    return tiles;
  }
  static std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (const GameObject* object : objects) names.push_back(object->name());
    return names;
  }
  static std::vector<std::string> Names(const InitColoringpageIndex::Pages& pages) {
    std::vector<std::string> names;
    for (const Page& page : pages) names.push_back(page->Name);
    return names;
  }
  // The page's first tile that still exists.
  static ColoringPageThumbnail* TileOf(const Page& page) {
    // An entry may refer to an object that is gone, which gives null, or to one that is only
    // waiting to be destroyed; both are passed over.
    for (const auto& tile : page->UIInstances)
      if (GameObject* object = tile.get(); object && !object->IsDestroyRequested())
        return object->GetComponent<ColoringPageThumbnail>();
    return nullptr;
  }
  // The first pages of "Simple" have a picture on disk, so the session can open them; the others
  // have none.
  static constexpr size_t kPagesWithPicture = 2;
  // `at` throws for a position past the last page. Positions 0 and 1 have a picture, and
  // kPagesWithPicture itself, 2, is the first position without one.
  Page SimplePage(size_t position) const { return index->GetColoringPagesOfCategory(Simple()).at(position); }
  // Until the thumbnail queue has nothing left.
  void DrainThumbnails() {
    // The limit of 400 frames ends the loop even if the queue never empties, so a stuck queue
    // shows up as a failed expectation in the test and not as a hang.
    for (int i = 0; i < 400 && saving->ThumbBatchLoaderRunning(); ++i) Frames(1);
  }

  InitColoringpageIndex* index = nullptr;
  GameObject* overview = nullptr;
  // Counts the changes to the canvas announced since the constructor subscribed; a tap that opens
  // nothing leaves it at 0.
  int canvasOpenings = 0;
};

}  // namespace index_test
