// The catalogue at run time: every page the index knows and its categories in display order, built
// at start from the theme's catalogue tables, the special categories and the saved drawings, and
// the queries the session and the index screens ask of it. The saved-drawing listing comes from the
// caller (the saving layer sits above this one).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/CategoryModel.h"
#include "catalogue/ColoringPageCategoryType.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/ColoringPageTypes.h"
#include "core/Singleton.h"
#include "platform/Event.h"

namespace eng {
class Sprite;
}

// Where the gallery's drawings are found: the listed "_share" pictures with their last write times,
// and the kind of drawing a listed path holds (by its folder).
struct SavedDrawingSource {
  using Listing = std::vector<std::pair<std::string, ColoringPageModel::Clock::time_point>>;
  std::function<Listing()> List;
  std::function<ColoringPageTypes(std::string_view)> KindOf;
};

class InitColoringpageIndex : public Singleton<InitColoringpageIndex> {
 public:
  using Page = std::shared_ptr<ColoringPageModel>;
  using Category = std::shared_ptr<CategoryModel>;
  using Pages = std::vector<Page>;
  using Clock = ColoringPageModel::Clock;

  static constexpr int kThumbnailSizeBeforeStart = 300;
  static constexpr int kThumbnailSizeMin = 350;
  static constexpr int kThumbnailSizeMax = 700;

  eng::Event<> OnInitialisationFinished;

  // Scene value: the picture of the own-design category.
  std::shared_ptr<eng::Sprite> _myDesignIcon;

  int ThumbnailSize = kThumbnailSizeBeforeStart;
  Pages ColoringPagesIndex;
  std::vector<Category> CategoriesIndex;
  Category CurrentCategory;
  Page CurrentActiveThumbnail;

  // Width of catalogue thumbnails: a third of the screen less on a weak device, within 350 ... 700.
  static int ThumbnailSizeFor(int screenWidth, bool weakDevice);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  // Set by whoever wires the index into the scene, before it starts.
  void SetSavedDrawingSource(SavedDrawingSource source) { savedDrawings_ = std::move(source); }
  // Fixes the random page picks, for tests and scripts.
  void SeedRandom(uint32_t seed) { random_.seed(seed); }

  // The start's model steps: catalogue pages, special categories, saved drawings; raises
  // OnInitialisationFinished.
  void InitializeColoringPagesAtAppStart();

  Page AddColoringPageToIndex(const std::string& fileName, ColoringPageCategoryType coloringPageCategoryType,
                              const std::string& CategoryName, ColoringPageTypes coloringPageType);
  // The category of that special type, created (and the list re-ordered) when there is none yet.
  Category CreateSpecialCategory(ColoringPageCategoryType indexCategoryType);
  // Empty when a category of that name exists already.
  Category CreateCategoryIfNotExists(const std::string& categoryName, ColoringPageCategoryType indexCategoryType,
                                     std::shared_ptr<eng::Sprite> thumbnail);
  Category GetCategoryByType(ColoringPageCategoryType indexCategoryType) const;
  // Empty, with a log line, for an unknown name.
  Category GetCategoryByName(const std::string& catName) const;
  bool DoesCategoryByNameExists(const std::string& categoryName) const;

  Pages GetColoringPagesOfCategory(const Category& category) const;
  // A new list each call; the user's own work and daily pages newest first, others in index order.
  Pages GetColoringPagesSpecialCategory(ColoringPageCategoryType category) const;
  int GetNumberOfColoringPagesInCategory(const CategoryModel& category) const;
  int GetNumberOfColoringPagesOfCategory(const std::string& categoryName) const;
  Page GetColoringPageByName(const std::string& fileName, const Category& category) const;
  static Page GetColoringPageAtIndex(const Pages& coloringPages, int index);
  // Uniform over every page of the special category; empty when it has none.
  Page GetRandomCleanColoringPage(ColoringPageCategoryType category);
  // A fresh page with the same name, category and kind: the open page of a new drawing.
  static Page CopyCleanColoringPageForSaving(const Page& coloringPage);
  // The blank sheet "ClearColoring" in the EmptyPage category; not added to the index.
  Page CreateNewClearEmptyColoringSheet();

  // In place by release time; stable, so pages of one time keep their order.
  static Pages& SortByStoredTime(Pages& coloringPages, bool ascending);
  // The hidden pages / the visible pages.
  static Pages ExcludeVisiblePages(const Pages& coloringPages);
  static Pages ExcludeInVisiblePages(const Pages& coloringPages);
  // No list at all when none is visible.
  static std::optional<Pages> GetVisibleColoringPages(const Pages& coloringPages);

  void SetColoringPageToTopOfIndex(const Page& coloringPage);
  void SetCategoryToTopOfList(const Category& category);
  void SetCategoryToBottomOfList(const Category& category);

  // Adds pages for listed drawings not yet in the gallery, newest first; returns the added pages.
  Pages LoadAndUpdateSavedColoringPagesToIndex();
  // Empty when the drawing is already in the gallery or its name is unusable.
  Page AddSavedColoringPageToIndex(const std::string& fullPath);

  // If the Daily category exists and none of its pages is hidden, its tile is hidden.
  void HideCategoryIfNoVisiblePagesPresent(ColoringPageCategoryType type);

 private:
  void CreateAllSpecialCategories();
  void AddCatalogueColoringPages();
  void SortSpecialCategories();
  void MoveCategory(const Category& category, bool toFront);
  Page RandomPageOf(const Pages& pages);

  SavedDrawingSource savedDrawings_;
  std::mt19937 random_{std::random_device{}()};
};
