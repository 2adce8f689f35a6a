/*
 * Builds and queries the list of coloring pages and the categories that group them. Start sets up
 * the sources, then InitializeColoringPagesAtAppStart fills both lists: catalogue pages first,
 * then daily pages, special categories, own designs and saved drawings, because later steps draw
 * on earlier pages. ColoringPagesIndex is one flat list; a page points to its category, and a
 * category's pages are found by filtering that list when asked for. The order of the list is the
 * order of the results, unless a query sorts by release time.
 */
#include "catalogue/InitColoringpageIndex.h"

#include <algorithm>
#include <filesystem>

#include "chrome/DeviceInfo.h"
#include "chrome/SettingsTheme.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "session/WindowManager.h"

using C = ColoringPageCategoryType;

namespace {

constexpr const char* kShareSuffix = "_share";

std::string SpecialCategoryName(C type) {
  switch (type) {
    case C::All: return "All";
    case C::Popular: return "Popular";
    case C::OwnDesign: return "OwnDesign";
    case C::Daily: return "Daily";
    case C::New: return "New";
    case C::Saved: return "Saved";
    case C::EmptyPage: return "Empty";
    case C::SingleList: return "";
    case C::NormalContent: break;
  }
  return "";
}

// A page can lack a category, when AddColoringPageToIndex found none of the wanted type; it then
// matches no type.
bool OfType(const InitColoringpageIndex::Page& page, C type) {
  return page->Category && page->Category->IndexCatType == type;
}

}  // namespace

// A screen 1080 wide gives 720, or 432 on a weak device, before the clamp; a fraction is cut off.
int InitColoringpageIndex::ThumbnailSizeFor(int screenWidth, bool weakDevice) {
  int size = static_cast<int>(static_cast<float>(screenWidth) / (weakDevice ? 2.5f : 1.5f));
  return std::clamp(size, kThumbnailSizeMin, kThumbnailSizeMax);
}

void InitColoringpageIndex::Awake() {
  // Lets a category ask this index for its page count. The callback holds `this`, so OnDestroy has
  // to clear it.
  CategoryModel::SetPageCounter(
      [this](const CategoryModel& category) { return GetNumberOfColoringPagesInCategory(category); });
}

void InitColoringpageIndex::OnDestroy() {
  WindowManager::OnAfterScreenChange.Remove(this);
  SaveLoad::OnColoringSaved.Remove(this);
  CategoryModel::SetPageCounter(nullptr);
  Singleton<InitColoringpageIndex>::OnDestroy();
}

// The order matters: the thumbnail size is known before it is passed on, and the saved-drawing
// listing is read during the build, so its source has to be in place by then.
void InitColoringpageIndex::Start() {
  ThumbnailSize = ThumbnailSizeFor(eng::Screen::width(), DeviceInfo::IsBadDevice());
  eng::Log::Info("THUMBSIZE: " + std::to_string(ThumbnailSize));
  PassThumbnailSizeToSaving();
  UseSavingLayerListingIfNoneSet();
  UseDailyFolderIfNoneSet();
  InitializeColoringPagesAtAppStart();
  SubscribeToSaving();
  WindowManager::OnAfterScreenChange.Add([this](ScreenType from, ScreenType to) { OnAfterScreenChange(from, to); },
                                         this);
}

// Clears the pages but not the categories, which the creating methods reuse if this runs again.
void InitColoringpageIndex::InitializeColoringPagesAtAppStart() {
  DateTodayCoded = GetCurrentDayStringCoded();
  ColoringPagesIndex.clear();
  // Catalogue pages come first because CreateAllSpecialCategories picks its thumbnails from the
  // pages already in the index.
  AddCatalogueColoringPages();
  CreateDataListOfDailyPages();
  CreateAllSpecialCategories();
  LoadOwnCreatedMandalasIntoIndex();
  LoadAndUpdateSavedColoringPagesToIndex();
  AddAllCategoriesToOverviewLayoutPanel();
  if (!SettingsTheme::UseCategories) AddSingleListToOverviewLayoutPanel();
  CheckForANewDay();
  CheckAndSetAllBatchedColoringPages();
  // While today's page is being drawn its tile waits in place, so the overview does not shift
  // under a finger when the page lands.
  if (!DrawingDailyMandala()) HideCategoryIfNoVisiblePagesPresent(C::Daily);
  // Set before the event, so its listeners already find the index marked as built.
  built_ = true;
  OnInitialisationFinished.Raise();
  RemoveExistingThumbnailsFromDisk();
}

void InitColoringpageIndex::AddCatalogueColoringPages() {
  for (const auto& [name, category] : SettingsTheme::ColoringPagesInCategory()) {
    if (SettingsTheme::UseCategories) AddColoringPageToIndex(name, C::NormalContent, category, ColoringPageTypes::None);
    else AddColoringPageToIndex(name, C::SingleList, "", ColoringPageTypes::None);
  }
}

void InitColoringpageIndex::CreateAllSpecialCategories() {
  eng::Log::Info("[] [] create all special categories (no saved yet)");
  if (SettingsTheme::UseCategories && DeviceInfo::DeviceScreenSize() != DeviceInfo::ScreenSize::SMALL &&
      SettingsTheme::EnableAllCategory) {
    Category all = CreateSpecialCategory(C::All);
    if (Page thumb = RandomPageOf(GetColoringPagesSpecialCategory(C::NormalContent))) {
      all->SetColoringPageAsThumbnail(thumb);
      thumb->GetThumbnailBatched();
    }
  }
  // Daily pages come latest release first, so the front one gives the thumbnail; popular pages
  // below keep index order, so theirs is the first popular page in the index.
  Pages daily = GetColoringPagesSpecialCategory(C::Daily);
  if (!daily.empty()) CreateSpecialCategory(C::Daily)->SetThumbnail(daily.front()->GetThumbnailImmediately(false));

  Category ownDesign = CreateSpecialCategory(C::OwnDesign);
  ownDesign->SetThumbnailColor(eng::Color::White());
  ownDesign->SetThumbnail(_myDesignIcon);
  ownDesign->EnableDeleteButton = true;

  Pages popular = GetColoringPagesSpecialCategory(C::Popular);
  if (!popular.empty())
    CreateSpecialCategory(C::Popular)->SetThumbnail(popular.front()->GetThumbnailImmediately(false));
  if (SettingsTheme::EnableNewCategory) CreateSpecialCategory(C::New);
  CreateSpecialCategory(C::EmptyPage);
}

// Finds or makes the category, adds the page to the end of the index and may give the category its
// first thumbnail. The single list and content categories are made on demand; any other type has
// to exist beforehand, or the page is added without a category and a warning is logged.
InitColoringpageIndex::Page InitColoringpageIndex::AddColoringPageToIndex(const std::string& fileName,
                                                                          C coloringPageCategoryType,
                                                                          const std::string& CategoryName,
                                                                          ColoringPageTypes coloringPageType) {
  Category category;
  if (coloringPageCategoryType == C::SingleList) {
    category = CreateSpecialCategory(C::SingleList);
  } else if (coloringPageCategoryType == C::NormalContent) {
    // Returns null for a name already present, so the category is looked up by name afterwards.
    CreateCategoryIfNotExists(CategoryName, C::NormalContent, nullptr);
    category = GetCategoryByName(CategoryName);
  } else {
    category = GetCategoryByType(coloringPageCategoryType);
    if (!category)
      eng::Log::Warning("InitColor: no category of type " + std::to_string(static_cast<int>(coloringPageCategoryType)) +
                        " for " + fileName);
  }
  if (coloringPageType == ColoringPageTypes::None) coloringPageType = ColoringPageTypes::CleanColoringPage;
  Page page = std::make_shared<ColoringPageModel>(fileName, category, coloringPageType);
  ColoringPagesIndex.push_back(page);

  const std::vector<std::string>& popular = SettingsTheme::popularColoringPages();
  page->PopularPage = page->PopularPage || std::find(popular.begin(), popular.end(), fileName) != popular.end();

  // A category takes its first released page as thumbnail, so a page with a later batch date is
  // indexed but does not show there early. A thumbnail already set stays.
  bool releasedByBatch = GetColoringPageBatchReleaseDate(fileName) <= ColoringPageModel::Now();
  if (category && !category->Thumbnail() && !category->ThumbColoringPage() && releasedByBatch)
    category->SetColoringPageAsThumbnail(page);
  return page;
}

InitColoringpageIndex::Category InitColoringpageIndex::CreateSpecialCategory(C indexCategoryType) {
  if (indexCategoryType == C::NormalContent) {
    eng::Log::Error("InitColor: a content category is not special");
    return nullptr;
  }
  // Makes the call double as a lookup, so callers need not check whether the category exists.
  if (Category existing = GetCategoryByType(indexCategoryType)) return existing;
  auto category = std::make_shared<CategoryModel>(SpecialCategoryName(indexCategoryType), indexCategoryType);
  CategoriesIndex.push_back(category);
  if (indexCategoryType == C::EmptyPage || indexCategoryType == C::SingleList) category->SetPreferredVisibility(false);
  SortSpecialCategories();
  return category;
}

void InitColoringpageIndex::SortSpecialCategories() {
  // One walk: each special category met moves to the front, so later-created ones end up first.
  for (size_t i = 0; i < CategoriesIndex.size(); ++i) {
    if (CategoriesIndex[i]->IndexCatType == C::NormalContent) continue;
    // The rotation shifts only entries up to i, so those still to come keep their places. Content,
    // Popular, New becomes Popular, Content, New and then New, Popular, Content.
    std::rotate(CategoriesIndex.begin(), CategoriesIndex.begin() + static_cast<std::ptrdiff_t>(i),
                CategoriesIndex.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
  // Done after the walk, which would otherwise move them: Daily ends up first and All last,
  // whatever order the walk left.
  if (Category daily = GetCategoryByType(C::Daily)) SetCategoryToTopOfList(daily);
  if (Category all = GetCategoryByType(C::All)) SetCategoryToBottomOfList(all);
}

// Returns a category only when it made one; for a name already taken, by a category of any type,
// it returns null and leaves the old one as it is.
InitColoringpageIndex::Category InitColoringpageIndex::CreateCategoryIfNotExists(
    const std::string& categoryName, C indexCategoryType, std::shared_ptr<eng::Sprite> thumbnail) {
  if (DoesCategoryByNameExists(categoryName)) return nullptr;
  auto category = std::make_shared<CategoryModel>(categoryName, indexCategoryType, std::move(thumbnail));
  CategoriesIndex.push_back(category);
  return category;
}

InitColoringpageIndex::Category InitColoringpageIndex::GetCategoryByType(C indexCategoryType) const {
  for (const Category& category : CategoriesIndex)
    if (category->IndexCatType == indexCategoryType) return category;
  return nullptr;
}

InitColoringpageIndex::Category InitColoringpageIndex::GetCategoryByName(const std::string& catName) const {
  for (const Category& category : CategoriesIndex)
    if (category->Name == catName) return category;
  eng::Log::Warning("InitColor: no category named " + catName);
  return nullptr;
}

bool InitColoringpageIndex::DoesCategoryByNameExists(const std::string& categoryName) const {
  return std::any_of(CategoriesIndex.begin(), CategoriesIndex.end(),
                     [&](const Category& category) { return category->Name == categoryName; });
}

InitColoringpageIndex::Pages InitColoringpageIndex::GetColoringPagesOfCategory(const Category& category) const {
  if (!category) return {};
  if (category->IndexCatType != C::NormalContent) return GetColoringPagesSpecialCategory(category->IndexCatType);
  Pages pages;
  for (const Page& page : ColoringPagesIndex)
    if (page->Category && page->Category->Name == category->Name) pages.push_back(page);
  return pages;
}

InitColoringpageIndex::Pages InitColoringpageIndex::GetColoringPagesSpecialCategory(C category) const {
  Pages pages;
  // Runs the test over the whole index, hidden pages included, and keeps index order.
  auto keep = [&](auto test) {
    for (const Page& page : ColoringPagesIndex)
      if (test(page)) pages.push_back(page);
  };
  switch (category) {
    case C::NormalContent:
    // All lists the pages of the content categories, which leaves out daily, own and saved ones.
    case C::All: keep([](const Page& p) { return OfType(p, C::NormalContent); }); break;
    // Popular and New go by the page itself, so a page can appear here as well as in its own
    // category.
    case C::Popular: keep([](const Page& p) { return p->PopularPage; }); break;
    case C::New: keep([](const Page& p) { return p->IsNew() && !OfType(p, C::Daily); }); break;
    case C::OwnDesign:
    case C::Daily:
    case C::Saved:
      keep([category](const Page& p) { return OfType(p, category); });
      SortByStoredTime(pages, false);
      break;
    case C::EmptyPage:
    case C::SingleList: keep([category](const Page& p) { return OfType(p, category); }); break;
  }
  return pages;
}

int InitColoringpageIndex::GetNumberOfColoringPagesInCategory(const CategoryModel& category) const {
  if (category.IndexCatType != C::NormalContent)
    return static_cast<int>(GetColoringPagesSpecialCategory(category.IndexCatType).size());
  // Counts by the same test as GetColoringPagesOfCategory, without building the list; the two have
  // to stay in step.
  return static_cast<int>(std::count_if(ColoringPagesIndex.begin(), ColoringPagesIndex.end(), [&](const Page& page) {
    return page->Category && page->Category->Name == category.Name;
  }));
}

int InitColoringpageIndex::GetNumberOfColoringPagesOfCategory(const std::string& categoryName) const {
  // The existence test keeps GetCategoryByName from returning null, which the next line would
  // dereference.
  if (categoryName.empty() || !DoesCategoryByNameExists(categoryName)) return 0;
  return GetNumberOfColoringPagesInCategory(*GetCategoryByName(categoryName));
}

// Searches one category only, because a saved drawing can carry the same name as a catalogue page.
InitColoringpageIndex::Page InitColoringpageIndex::GetColoringPageByName(const std::string& fileName,
                                                                         const Category& category) const {
  if (fileName.empty() || !category) return nullptr;
  for (const Page& page : GetColoringPagesOfCategory(category))
    if (page->Name == fileName) return page;
  return nullptr;
}

InitColoringpageIndex::Page InitColoringpageIndex::GetColoringPageAtIndex(const Pages& coloringPages, int index) {
  if (index < 0 || static_cast<size_t>(index) >= coloringPages.size()) return nullptr;
  return coloringPages[static_cast<size_t>(index)];
}

InitColoringpageIndex::Page InitColoringpageIndex::RandomPageOf(const Pages& pages) {
  // On an empty list size() - 1 would wrap round to the largest size_t, and the pick would index
  // outside the list.
  if (pages.empty()) return nullptr;
  std::uniform_int_distribution<size_t> pick(0, pages.size() - 1);
  return pages[pick(random_)];
}

InitColoringpageIndex::Page InitColoringpageIndex::GetRandomCleanColoringPage(C category) {
  return RandomPageOf(GetColoringPagesSpecialCategory(category));
}

// Hands over only name, category and kind. The copy is not put into the index, so index queries do
// not return it.
InitColoringpageIndex::Page InitColoringpageIndex::CopyCleanColoringPageForSaving(const Page& coloringPage) {
  if (!coloringPage) {
    eng::Log::Warning("InitColor: no page to copy for saving");
    return nullptr;
  }
  return std::make_shared<ColoringPageModel>(coloringPage->Name, coloringPage->Category,
                                             coloringPage->ColoringPageType);
}

InitColoringpageIndex::Page InitColoringpageIndex::CreateNewClearEmptyColoringSheet() {
  return std::make_shared<ColoringPageModel>("ClearColoring", CreateSpecialCategory(C::EmptyPage),
                                             ColoringPageTypes::CleanClearPage);
}

InitColoringpageIndex::Pages& InitColoringpageIndex::SortByStoredTime(Pages& coloringPages, bool ascending) {
  std::stable_sort(coloringPages.begin(), coloringPages.end(), [ascending](const Page& a, const Page& b) {
    // Descending swaps the operands rather than negating the test, because negation would make
    // equal times compare as less both ways, which stable_sort forbids.
    return ascending ? a->ReleaseTime() < b->ReleaseTime() : b->ReleaseTime() < a->ReleaseTime();
  });
  return coloringPages;
}

InitColoringpageIndex::Pages InitColoringpageIndex::ExcludeVisiblePages(const Pages& coloringPages) {
  Pages hidden;
  for (const Page& page : coloringPages)
    if (!page->IsVisible()) hidden.push_back(page);
  return hidden;
}

InitColoringpageIndex::Pages InitColoringpageIndex::ExcludeInVisiblePages(const Pages& coloringPages) {
  Pages visible;
  for (const Page& page : coloringPages)
    if (page->IsVisible()) visible.push_back(page);
  return visible;
}

// Reports "nothing to show" as nullopt, so a returned list is never empty.
std::optional<InitColoringpageIndex::Pages> InitColoringpageIndex::GetVisibleColoringPages(const Pages& coloringPages) {
  Pages visible = ExcludeInVisiblePages(coloringPages);
  if (visible.empty()) return std::nullopt;
  return visible;
}

void InitColoringpageIndex::SetColoringPageToTopOfIndex(const Page& coloringPage) {
  // Compares pointers, so a copy with the same name is not found and nothing moves.
  auto found = std::find(ColoringPagesIndex.begin(), ColoringPagesIndex.end(), coloringPage);
  if (found != ColoringPagesIndex.end()) std::rotate(ColoringPagesIndex.begin(), found, found + 1);
}

// The others keep their order: moving B in A, B, C, D gives B, A, C, D at the front or A, C, D, B
// at the back. A category not in the list changes nothing.
void InitColoringpageIndex::MoveCategory(const Category& category, bool toFront) {
  auto found = std::find(CategoriesIndex.begin(), CategoriesIndex.end(), category);
  if (found == CategoriesIndex.end()) return;
  if (toFront) std::rotate(CategoriesIndex.begin(), found, found + 1);
  else std::rotate(found, found + 1, CategoriesIndex.end());
}

void InitColoringpageIndex::SetCategoryToTopOfList(const Category& category) { MoveCategory(category, true); }

void InitColoringpageIndex::SetCategoryToBottomOfList(const Category& category) { MoveCategory(category, false); }

InitColoringpageIndex::Pages InitColoringpageIndex::LoadAndUpdateSavedColoringPagesToIndex() {
  eng::Log::Info("[] [] InitColor: Load Saved Coloring Pages");
  Category saved = CreateSpecialCategory(C::Saved);
  saved->SetPreferredVisibility(false);
  saved->EnableDeleteShareButton = true;
  if (!savedDrawings_.List) {
    eng::Log::Warning("InitColor: no saved-drawing listing");
    return {};
  }
  SavedDrawingSource::Listing listing = savedDrawings_.List();
  // Latest first, so when two files reduce to one name the more recent one is taken and the older
  // refused as a duplicate.
  std::stable_sort(listing.begin(), listing.end(), [](const auto& a, const auto& b) { return b.second < a.second; });
  Pages added;
  for (const auto& [path, writeTime] : listing) {
    if (Page page = AddSavedColoringPageToIndex(path)) {
      // The write time serves as release time, by which the Saved list is sorted.
      page->SetReleaseTime(writeTime);
      added.push_back(page);
    }
  }
  return added;
}

// Returns null when nothing was added: for an empty name, a refused path or a name already saved.
// "sun_share.png" and "sun.png" both give the name "sun", so they share one page.
InitColoringpageIndex::Page InitColoringpageIndex::AddSavedColoringPageToIndex(const std::string& fullPath) {
  std::string name = std::filesystem::path(fullPath).stem().string();
  // Only a trailing marker is cut, so a name that merely contains it is not shortened.
  if (name.ends_with(kShareSuffix)) name.resize(name.size() - std::string_view(kShareSuffix).size());
  if (name.empty()) {
    eng::Log::Warning("InitColor: saved drawing without a name: " + fullPath);
    return nullptr;
  }
  // Deleting the drawing later works from its name and kind, so a path outside its folder is refused.
  if (!SaveLoad::IsSafeName(fullPath)) return nullptr;
  // AddColoringPageToIndex only looks this category up, so it has to be made first.
  Category saved = CreateSpecialCategory(C::Saved);
  if (GetColoringPageByName(name, saved)) return nullptr;
  ColoringPageTypes kind =
      savedDrawings_.KindOf ? savedDrawings_.KindOf(fullPath) : ColoringPageTypes::LoadedColoringPage;
  return AddColoringPageToIndex(name, C::Saved, "", kind);
}

// Only hides: a category is not shown again here when one of its pages turns visible later. A
// missing category is left alone.
void InitColoringpageIndex::HideCategoryIfNoVisiblePagesPresent(C type) {
  Category category = GetCategoryByType(type);
  if (category && !GetVisibleColoringPages(GetColoringPagesSpecialCategory(type)))
    category->SetPreferredVisibility(false);
}
