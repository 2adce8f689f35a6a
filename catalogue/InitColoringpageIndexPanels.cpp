// The index screen's half of the index builder: the overview's category tiles, a category's panel of
// page tiles (made on its first opening, dropped a frame after the user enters the canvas), the
// slides between them, the back button and the empty-gallery text.
#include <algorithm>
#include <cmath>

#include "catalogue/CategoryPanel.h"
#include "catalogue/CategoryThumbnail.h"
#include "catalogue/ColoringPageThumbnail.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/LanguageManager.h"
#include "chrome/SettingsTheme.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "session/WindowManager.h"

using C = ColoringPageCategoryType;

namespace {

// Put before the name of any category whose type is not NormalContent when its title is looked up:
// a special category named "Daily" asks for the term "SpecialCategory.Daily", while a normal one
// asks for its bare name.
constexpr const char* kSpecialCategoryTermPrefix = "SpecialCategory.";
constexpr const char* kIndexTitleTerm = "Index_coloring_header";

// Searches depth first and returns the first match: a child is tested before its own descendants,
// and these before the next sibling. The root's own name is not tested, and the root must not be
// null.
eng::Transform* FindDescendant(eng::Transform* root, const std::string& name) {
  for (eng::Transform* child : root->children()) {
    if (child->gameObject()->name() == name) return child;
    if (eng::Transform* found = FindDescendant(child, name)) return found;
  }
  return nullptr;
}

// Destroyed, or under an object that is: such tiles still answer until the frame ends.
bool Doomed(const eng::GameObject* object) {
  // The walk starts at the object itself and climbs to the top, so a tile counts as gone as soon
  // as the panel around it is marked, even though the tile has no mark of its own.
  for (const eng::Transform* t = object->transform(); t; t = t->parent())
    if (t->gameObject()->IsDestroyRequested()) return true;
  return false;
}

// A page may have tiles in several places, such as an own design shown both in its own category
// and in the gallery, so a live tile counts only if it lies under the given panel.
bool HasLiveTileUnder(const ColoringPageModel& page, const eng::GameObject& panel) {
  return std::any_of(page.UIInstances.begin(), page.UIInstances.end(), [&](const eng::Ref<eng::GameObject>& tile) {
    eng::GameObject* object = tile.get();
    return object && !Doomed(object) && object->transform()->IsChildOf(panel.transform());
  });
}

// Without creating one: tests and tools run the index without the saving component.
SaveLoad* ExistingSaving() {
  // Callers must expect null here and then skip the work that needs saving.
  std::vector<SaveLoad*> found = eng::Engine::Current()->FindComponents<SaveLoad>(true);
  return found.empty() ? nullptr : found.front();
}

// A normalized position of 1 is the top end of the scroll range. A null scroll view is ignored, so
// callers pass on what they have.
void ScrollToTop(eng::ScrollRect* scroll) {
  if (scroll) scroll->SetVerticalNormalizedPosition(1);
}

}  // namespace

// Only List is tested, but both functions are replaced together, so a listing that was set earlier
// stays whole and is not mixed with the one of the saving layer.
void InitColoringpageIndex::UseSavingLayerListingIfNoneSet() {
  if (!savedDrawings_.List)
    savedDrawings_ = {SaveLoad::getSavedDrawingFileNames, SaveLoad::GetTypeOfSavedColoringPageByFolder};
}

// Copies the value once; a later change of ThumbnailSize reaches the saving component only through
// another call.
void InitColoringpageIndex::PassThumbnailSizeToSaving() const {
  if (SaveLoad* saving = ExistingSaving()) saving->ThumbnailSize = ThumbnailSize;
}

void InitColoringpageIndex::OnAfterScreenChange(ScreenType /*from*/, ScreenType to) {
  if (to != ScreenType::canvas) return;
  // Ends a removal that is still waiting, so entering the canvas twice in quick succession leaves
  // one pending routine.
  StopRoutine(removingPanels);
  removingPanels = StartRoutine(RemoveAllCategoryPanelsNextFrame());
}

eng::Routine InitColoringpageIndex::RemoveAllCategoryPanelsNextFrame() {
  co_await eng::NextFrame{};
  // CurrentCategory and isCategoryOpen keep their values here. That works because
  // MoveCategoryPanel ignores a category without a panel, and OpenCategory builds a new one when
  // it finds CategoryContainer empty.
  for (const Category& category : CategoriesIndex) RemoveThumbnailsOfCategory(category);
}

// Shows a category in place of the overview or of another category. The panel is built on the
// first opening and reused until RemoveThumbnailsOfCategory drops it; the gallery also reads its
// saved drawings again on every opening.
void InitColoringpageIndex::OpenCategory(const Category& coloringPageCategory) {
  if (!coloringPageCategory) {
    eng::Log::Warning("InitColor: no category to open");
    return;
  }
  HideMyWorkEmptyText();
  // The old panel has to leave before CurrentCategory is overwritten, since that member is what
  // tells which panel is showing.
  if (CurrentCategory) MoveCategoryPanel(CurrentCategory, false);
  CurrentCategory = coloringPageCategory;
  const Category& category = CurrentCategory;
  bool gallery = category->IndexCatType == C::Saved;
  if (!category->CategoryContainer) {
    // The saved drawings are read before the tiles are made, because
    // AddColoringPagesToCategoryContainer makes tiles only for the pages the index knows at that
    // moment.
    if (gallery) LoadAndUpdateSavedColoringPagesToIndex();
    CreateCategoryContainerFromTemplate(category);
    AddColoringPagesToCategoryContainer(category);
    if (category->IndexCatType == C::OwnDesign) AddCreateMyDesignButtonToCategory(category);
  } else if (gallery) {
    // A kept panel already has tiles for the older drawings, so after reading the list again only
    // pages without a live tile in this panel get one.
    LoadAndUpdateSavedColoringPagesToIndex();
    AddMissingColoringPagesToCategoryContainer(category);
  }
  // Runs for a new and for a kept panel alike, once the drawings have their tiles.
  if (gallery) AddOwnDesignsToGalleryPanel();
  LoadAllThumbnailsOfCategoryBatched(category);
  MoveOverview(false);
  MoveCategoryPanel(category, true);
  // The text waits for its delay; HideMyWorkEmptyText, called at the start of OpenCategory and
  // GoToCategoryOverview, cancels it if the user moves on sooner.
  if (gallery) tryEnableMyWorkEmptyText(true, MY_WORK_EMPTY_TEXT_DELAY);
  isCategoryOpen = true;
  if (OnCategoryOpened) OnCategoryOpened();
  if (!SettingsTheme::IsSimpleTheme()) {
    bool special = category->IndexCatType != C::NormalContent;
    if (titleLocalize)
      titleLocalize->SetText(
          LanguageManager::GetTranslatedText((special ? kSpecialCategoryTermPrefix : "") + category->Name));
  } else if (categoryBackButton) {
    categoryBackButton->SetActive(true);
  }
}

// Returns to the overview and restores the header. With categories in use, the panels move only if
// a category is open; without them the overview itself holds the single list of pages. The header
// and OnGotoIndex are handled in both cases, even when nothing was open.
void InitColoringpageIndex::GoToCategoryOverview() {
  HideMyWorkEmptyText();
  eng::Log::Info("GotoCategory Overview");
  bool simple = SettingsTheme::IsSimpleTheme();
  if (SettingsTheme::UseCategories) {
    if (isCategoryOpen) {
      eng::Log::Info("InitColor: GoToCategoryOverview");
      if (simple) WindowManager::Instance()->SetCurrentScreenName(ScreenName::Index);
      if (SaveLoad* saving = ExistingSaving()) saving->StopBatchedDownloads();
      CloseCurrentCategory();
      eng::Log::Info("InitColor: GoToCategoryOverview Done");
      eng::Log::Info("set header to index title name...");
    }
  } else {
    if (simple) WindowManager::Instance()->SetCurrentScreenName(ScreenName::ColoringSelector);
    CloseCurrentCategory();
    // Without categories the page tiles sit on the overview, so their pictures are asked for on
    // each return to it.
    LoadAllThumbnailsOfCategoryBatched(GetCategoryByType(C::SingleList));
    eng::Log::Info("set header to index title name..2.");
  }
  if (!simple) {
    if (titleLocalize) titleLocalize->SetText(LanguageManager::GetTranslatedText(kIndexTitleTerm));
  } else if (categoryBackButton) {
    categoryBackButton->SetActive(false);
  }
  if (OnGotoIndex) OnGotoIndex();
}

// The panel is moved out before CurrentCategory is reset, because the move needs to know the
// category. With no current category the overview is still brought in and the open flag cleared.
void InitColoringpageIndex::CloseCurrentCategory() {
  if (CurrentCategory) MoveCategoryPanel(CurrentCategory, false);
  MoveOverview(true);
  isCategoryOpen = false;
  CurrentCategory.reset();
}

void InitColoringpageIndex::PressBackButton() {
  // In the simple theme any open category leads back to the overview. In the other theme the
  // gallery is the exception: from there, as when nothing is open, the button switches to the
  // index page instead.
  bool toOverview = SettingsTheme::IsSimpleTheme()
                        ? isCategoryOpen
                        : isCategoryOpen && CurrentCategory && CurrentCategory->IndexCatType != C::Saved;
  if (toOverview) GoToCategoryOverview();
  else WindowManager::Instance()->SwitchToPage(ScreenType::index);
}

// Does nothing for a null category, one whose panel has not been made or is already dropped, or a
// panel without a CategoryPanel component, so callers need not check first.
void InitColoringpageIndex::MoveCategoryPanel(const Category& category, bool inside) {
  eng::GameObject* panel = category ? category->CategoryContainer.get() : nullptr;
  CategoryPanel* slides = panel ? panel->GetComponent<CategoryPanel>() : nullptr;
  if (!slides) return;
  if (inside) slides->MoveCategoryInsideViewPort();
  else slides->MoveCategoryOutsideViewPort();
}

void InitColoringpageIndex::MoveOverview(bool inside) {
  // The leading :: names the class; without it the member of the same name would hide the type.
  auto* slides = CategoryOverviewPanel ? CategoryOverviewPanel->GetComponent<::CategoryOverviewPanel>() : nullptr;
  if (!slides) return;
  if (inside) slides->MoveInsideViewPort();
  else slides->MoveOutsideViewPort();
}

// Makes at most one panel per category: a call for a category that still has one returns at once.
// On failure CategoryContainer stays empty, so the next opening tries again.
void InitColoringpageIndex::CreateCategoryContainerFromTemplate(const Category& category) {
  if (!category || category->CategoryContainer) return;
  if (!categoryPanelTemplate || !ClearColoringPagesContainer) {
    eng::Log::Warning("InitColor: no category panel template for " + category->Name);
    return;
  }
  eng::GameObject* panel = categoryPanelTemplate(ClearColoringPagesContainer);
  if (!panel) {
    eng::Log::Warning("InitColor: the category panel template made nothing for " + category->Name);
    return;
  }
  panel->SetName(category->Name);
  eng::Transform* t = panel->transform();
  if (!t->isRect()) t->MakeRect();
  t->SetLocalScale(eng::Vec3::One());
  // Anchors in opposite corners with zero offsets stretch the panel over its whole parent at any
  // size. The offsets are measured from the anchors, so they are set after them.
  t->SetAnchors({0, 0}, {1, 1});
  t->SetOffsetMin({0, 0});
  t->SetOffsetMax({0, 0});
  category->CategoryContainer = panel;
  if (CategoryPanel* slides = panel->GetComponent<CategoryPanel>()) {
    slides->ShowCredits(SettingsTheme::CreditsOutlineArt(category->Name));
    // Placed outside at once, so that the later MoveCategoryPanel call has a position to bring it
    // in from.
    slides->SetCategoryOutsideViewPort();
  } else {
    panel->SetActive(false);
  }
}

// If the panel could not be made, each page is turned away by AddColoringPageToCategoryContainer
// with a warning, and no tile is made.
void InitColoringpageIndex::AddColoringPagesToCategoryContainer(const Category& category) {
  Pages pages = GetColoringPagesOfCategory(category);
  if (pages.empty()) {
    eng::Log::Info("Load: no coloring pages present... for :" + (category ? category->Name : std::string()));
    return;
  }
  for (const Page& page : pages) AddColoringPageToCategoryContainer(category, page);
}

eng::GameObject* InitColoringpageIndex::AddColoringPageToCategoryContainer(const Category& category,
                                                                           const Page& coloringPage) {
  eng::GameObject* panel = category ? category->CategoryContainer.get() : nullptr;
  if (!panel) {
    eng::Log::Warning("InitColor: no panel to add a page tile to");
    return nullptr;
  }
  // The group is looked up by name for each page. The search stops at the group before it goes
  // into its children, so tiles already added do not lengthen it.
  eng::Transform* group = FindDescendant(panel->transform(), LAYOUT_GROUP_NAME);
  if (!group) {
    eng::Log::Warning(std::string("InitColor: the panel of ") + category->Name + " has no " + LAYOUT_GROUP_NAME);
    return nullptr;
  }
  return AddPageTile(group, coloringPage);
}

eng::GameObject* InitColoringpageIndex::AddColoringPageToOverviewPanel(const Category& /*category*/,
                                                                       const Page& coloringPage) {
  if (!CategoryOverviewLayoutGroup) {
    eng::Log::Warning("InitColor: no overview layout group to add a page tile to");
    return nullptr;
  }
  eng::GameObject* tile = AddPageTile(CategoryOverviewLayoutGroup, coloringPage);
  // A tile in a category's panel keeps the active state it has after AddPageTile, while one on the
  // overview is switched on whatever that state is.
  if (tile) tile->SetActive(true);
  return tile;
}

// Makes the tile, fills it from the page and links the two. A null page or a template that makes
// nothing gives null, which callers must expect.
eng::GameObject* InitColoringpageIndex::AddPageTile(eng::Transform* parent, const Page& coloringPage) {
  if (!coloringPage) return nullptr;
  eng::GameObject* tile = clearDrawingTemplate ? clearDrawingTemplate(parent) : nullptr;
  if (!tile) {
    eng::Log::Warning("InitColor: no page tile for " + coloringPage->Name);
    return nullptr;
  }
  if (ColoringPageThumbnail* thumbnail = tile->GetComponent<ColoringPageThumbnail>())
    thumbnail->Initialize(coloringPage);
  else eng::Log::Warning("InitColor: the page tile of " + coloringPage->Name + " has no ColoringPageThumbnail");
  // This link is what HasLiveTileUnder and RemoveThumbnailsOfCategory look through. Without it a
  // reopened gallery would take the page for missing and add a second tile. It is made even if the
  // tile has no ColoringPageThumbnail.
  coloringPage->AddLinkedUIInstance(tile);
  return tile;
}

void InitColoringpageIndex::AddCategoryToCategoryOverviewLayoutPanel(const Category& category) {
  if (!category) return;
  eng::Log::Info("InitColor: Add Category:  " + category->Name);
  eng::GameObject* tile = categoryOverviewThumbnailTemplate && CategoryOverviewLayoutGroup
                              ? categoryOverviewThumbnailTemplate(CategoryOverviewLayoutGroup)
                              : nullptr;
  if (!tile) {
    eng::Log::Warning("InitColor: no category tile for " + category->Name);
    return;
  }
  tile->SetName(category->Name);
  if (CategoryThumbnail* thumbnail = tile->GetComponent<CategoryThumbnail>()) thumbnail->Initialize(category);
  category->CategoryThumbSceneObject = tile;
  category->SetPreferredVisibility(category->IsVisible());
}

void InitColoringpageIndex::AddAllCategoriesToOverviewLayoutPanel() {
  if (!categoryOverviewThumbnailTemplate || !CategoryOverviewLayoutGroup) {
    eng::Log::Warning("InitColor: no overview to show the categories in");
    return;
  }
  if (CategoryOverviewPanel) {
    CategoryOverviewPanel->SetActive(true);
    auto* slides = CategoryOverviewPanel->GetComponent<::CategoryOverviewPanel>();
    // A slider the panel already has is kept; the index's own one only fills the gap.
    if (slides && !slides->slider) slides->slider = CategoryOverviewSlider;
  }
  // Categories that already have a tile are passed over, so calling this again adds tiles just for
  // the new ones.
  for (const Category& category : CategoriesIndex)
    if (!category->CategoryThumbSceneObject) AddCategoryToCategoryOverviewLayoutPanel(category);
}

// There is no test for tiles already present, so each call adds one more tile for every page of
// the single list.
void InitColoringpageIndex::AddSingleListToOverviewLayoutPanel() {
  Category singleList = GetCategoryByType(C::SingleList);
  for (const Page& page : GetColoringPagesOfCategory(singleList)) AddColoringPageToOverviewPanel(singleList, page);
}

void InitColoringpageIndex::LoadAllThumbnailsOfCategoryBatched(const Category& category) {
  for (const Page& page : GetColoringPagesOfCategory(category)) page->GetThumbnailBatched();
}

// Drops a category's panel and the links its pages hold to tiles in it. The panel is destroyed
// first, because the links to remove are recognised by the mark this leaves on the tiles' parent;
// tiles in other panels keep their links.
void InitColoringpageIndex::RemoveThumbnailsOfCategory(const Category& category) {
  eng::GameObject* panel = category ? category->CategoryContainer.get() : nullptr;
  if (!panel) return;
  eng::Log::Info("Delete Category from scene: " + category->Name);
  eng::GameObject::Destroy(panel);
  // Cleared at once rather than when the object really goes, so an opening in the same frame
  // builds a new panel instead of using the dying one.
  category->CategoryContainer.reset();
  Pages shown = GetColoringPagesOfCategory(category);
  // The gallery's panel also holds tiles of own designs, which belong to another category and
  // would otherwise keep links to destroyed tiles. A design with one tile here and one in its own
  // category goes from two links to one.
  if (category->IndexCatType == C::Saved)
    for (const Page& design : GetColoringPagesSpecialCategory(C::OwnDesign)) shown.push_back(design);
  for (const Page& page : shown) {
    auto gone = [](const eng::Ref<eng::GameObject>& tile) { return !tile || Doomed(tile.get()); };
    // Pages with no dead link are left out, which keeps the log to pages that really change.
    if (std::none_of(page->UIInstances.begin(), page->UIInstances.end(), gone)) continue;
    eng::Log::Info("Delete UIINSTANCE of: " + page->Name);
    std::erase_if(page->UIInstances, gone);
  }
}

void InitColoringpageIndex::SetCategoryThumbnail(const Category& category, std::shared_ptr<eng::Texture2D> image) {
  // A width of zero is refused here because the height below is found by dividing by it.
  if (!category || !image || image->width() <= 0) return;
  // A copy is scaled, since the picture may be shown elsewhere at its own size.
  std::shared_ptr<eng::Texture2D> scaled = image->Clone();
  // Keeps the proportions at a width of ThumbnailSize. With a size of 256, a 1024 by 768 picture
  // gets 768 * 256 / 1024 = 192 rows; a 4000 by 4 strip would round from 0.256 to 0, so the height
  // is held at 1 or more.
  int height =
      std::max(1, static_cast<int>(std::lround(static_cast<double>(image->height()) * ThumbnailSize / image->width())));
  // If copying or scaling fails, the category keeps the thumbnail it had.
  if (!scaled || !scaled->Resize(ThumbnailSize, height)) return;
  category->SetThumbnailColor(eng::Color::Black());
  category->SetThumbnail(eng::Sprite::Create(std::move(scaled), 1.0f));
}

void InitColoringpageIndex::SetScrollrectEmptyColoringPagesToBeginning() {
  ScrollToTop(CleanColoringPagesScrollRect);
  ScrollToTop(CleanCategoriesScrollRect);
}

void InitColoringpageIndex::SetScrollRectToTop(eng::GameObject* scrollrectContainer) {
  if (scrollrectContainer) ScrollToTop(scrollrectContainer->GetComponent<eng::ScrollRect>());
}

void InitColoringpageIndex::AddMissingColoringPagesToCategoryContainer(const Category& category) {
  eng::GameObject* panel = category ? category->CategoryContainer.get() : nullptr;
  if (!panel) return;
  Pages pages = GetColoringPagesOfCategory(category);
  // Each new tile is put at the top in turn, so the page handled last ends up first: new pages
  // sorted as A, B, C appear as C, B, A above the older tiles.
  for (const Page& page : SortByStoredTime(pages, true)) {
    if (HasLiveTileUnder(*page, *panel)) continue;
    eng::GameObject* tile = AddColoringPageToCategoryContainer(category, page);
    if (ColoringPageThumbnail* thumbnail = tile ? tile->GetComponent<ColoringPageThumbnail>() : nullptr)
      thumbnail->SetThumbnailToTopOfPage();
  }
}

// Decides now, from the pages known at the call, and acts later. A wait already running is
// replaced, and hiding goes through the same routine with a delay of 0.
void InitColoringpageIndex::tryEnableMyWorkEmptyText(bool tryToEnable, float delay) {
  StopRoutine(myWorkEmptyText);
  // The gallery shows the own designs after the drawings, so the text is for a gallery with neither.
  bool show = tryToEnable && GetColoringPagesSpecialCategory(C::Saved).empty() &&
              GetColoringPagesSpecialCategory(C::OwnDesign).empty();
  myWorkEmptyText = StartRoutine(SetMyWorkEmptyTextAfter(show, show ? delay : 0));
}

void InitColoringpageIndex::HideMyWorkEmptyText() {
  // Stopping the routine comes with hiding, since a wait still running could otherwise switch the
  // text on after the user has left the gallery.
  StopRoutine(myWorkEmptyText);
  if (MyWorkEmptyText) MyWorkEmptyText->SetActive(false);
}

eng::Routine InitColoringpageIndex::SetMyWorkEmptyTextAfter(bool show, float delay) {
  co_await eng::WaitSeconds{delay};
  if (MyWorkEmptyText) MyWorkEmptyText->SetActive(show);
}
