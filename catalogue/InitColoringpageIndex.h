// The catalogue at run time: every page the index knows and its categories in display order, built
// at start from the theme's catalogue tables, the daily series and mandalas, the special
// categories, the own designs and the saved drawings, released by day and batch, and the queries
// the session and the index screens ask of it. It also drives the index screen: one tile per
// category in the overview, a category's panel of page tiles made on opening and slid in, the way
// back to the overview, and the panels dropped while the user is on the canvas. The saved-drawing
// listing is the saving layer's and the daily mandalas the data folder's unless others are
// injected.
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
#include "platform/FileSystem.h"
#include "platform/Routine.h"

namespace eng {
class GameObject;
class ScrollRect;
class Sprite;
class Text;
class Texture2D;
class Transform;
}  // namespace eng
enum class ScreenType : int32_t;

// Where the gallery's drawings are found: the listed "_share" pictures with their last write times,
// and the kind of drawing a listed path holds (by its folder); the own designs' pictures likewise
// (the saving layer's listing when none is given).
struct SavedDrawingSource {
  using Listing = std::vector<std::pair<std::string, ColoringPageModel::Clock::time_point>>;
  std::function<Listing()> List;
  std::function<ColoringPageTypes(std::string_view)> KindOf;
  std::function<Listing()> ListDesigns;
};

// Where the daily mandalas are kept: the names of the pages drawn on earlier days, and the drawing
// of one page into its file, whose result reads once the file has landed (the data folder's
// "daily/" when no listing is given; no drawing when a listing comes without one).
struct DailyMandalaSource {
  std::function<std::vector<std::string>()> List;
  std::function<eng::fs::PendingWrite(const std::string& name)> Draw;
  // The data folder's "daily/": its files with valid names, skipping (and logging) foreign and
  // damaged ones, and the drawing written there atomically on the background writer's thread.
  static DailyMandalaSource FromDataFolder();
};

// The theme's release tables: the daily series in order, page name to batch number, batch number
// to days after installation.
struct ReleaseTables {
  std::vector<std::string> dailyPages;
  std::vector<std::pair<std::string, int>> pagesInBatch;
  std::vector<std::pair<int, int>> daysBeforeBatch;
  static ReleaseTables FromTheme();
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

  // Seconds after opening an empty gallery before its empty text shows.
  static constexpr float MY_WORK_EMPTY_TEXT_DELAY = 0.5f;
  // Name of a category panel's descendant that holds its page tiles.
  static constexpr const char* LAYOUT_GROUP_NAME = "Layoutgroup";

  eng::Event<> OnInitialisationFinished;

  // Scene values. Each template builds one new object under `parent` and returns it: a category
  // panel (with CategoryPanel, a scroll view and a "Layoutgroup" descendant), a page tile (with
  // ColoringPageThumbnail), a category tile (with CategoryThumbnail); the tile binds its own tap.
  using Template = std::function<eng::GameObject*(eng::Transform* parent)>;
  Template categoryPanelTemplate, clearDrawingTemplate, categoryOverviewThumbnailTemplate;
  // The overview panel, carrying the CategoryOverviewPanel component, and its scroll bar (given to
  // the component when it has none).
  eng::GameObject* CategoryOverviewPanel = nullptr;
  eng::GameObject* CategoryOverviewSlider = nullptr;
  eng::Transform* CategoryOverviewLayoutGroup = nullptr;
  eng::GameObject* categoryBackButton = nullptr;
  eng::GameObject* MyWorkEmptyText = nullptr;
  eng::Transform* ClearColoringPagesContainer = nullptr;
  eng::ScrollRect* SavedDrawingsScrollRect = nullptr;
  eng::ScrollRect* CleanColoringPagesScrollRect = nullptr;
  eng::ScrollRect* CleanCategoriesScrollRect = nullptr;
  eng::Text* titleLocalize = nullptr;
  // The picture of the own-design category.
  std::shared_ptr<eng::Sprite> _myDesignIcon;

  // Called after returning to the overview / after opening a category.
  std::function<void()> OnGotoIndex, OnCategoryOpened;
  // Opens the mandala creator; set by the scene only when there is one, and then the own-design
  // category shows the action tile that makes a design.
  std::function<void()> ShowCreatorCanvas;
  // Test switches read by the page tiles.
  bool BetaShowColoringNameAsTitle = false;
  bool BetaShowColoringReleaseDateAsTitle = false;
  std::string DateTodayCoded;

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
  // On return from the background, once the index exists: the day counter, the new day, the batches.
  void OnApplicationPause(bool paused) override;
  bool WantsUpdate() const override { return false; }

  // Set by whoever wires the index into the scene, before it starts.
  void SetSavedDrawingSource(SavedDrawingSource source) { savedDrawings_ = std::move(source); }
  void SetDailyMandalaSource(DailyMandalaSource source) { dailyMandalas_ = std::move(source); }
  // The theme's tables unless tests give others.
  void SetReleaseTables(ReleaseTables tables) { releaseTables_ = std::move(tables); }
  const ReleaseTables& Releases() const;
  // Fixes the random page picks, for tests and scripts.
  void SeedRandom(uint32_t seed) { random_.seed(seed); }

  // The start's steps: catalogue pages, special categories, saved drawings, the overview's tiles;
  // raises OnInitialisationFinished.
  void InitializeColoringPagesAtAppStart();

  // Navigation.
  bool IsCategoryOpen() const { return isCategoryOpen; }
  void OpenCategory(const Category& coloringPageCategory);
  void GoToCategoryOverview();
  // Back to the overview from an open category, else to the index screen.
  void PressBackButton();

  // Tiles and panels.
  // A panel for the category, once: under ClearColoringPagesContainer, stretched over it, outside.
  void CreateCategoryContainerFromTemplate(const Category& category);
  // One page tile per page of the category, in list order.
  void AddColoringPagesToCategoryContainer(const Category& category);
  // Null, with a log line, when the category has no panel or the template makes no tile.
  eng::GameObject* AddColoringPageToCategoryContainer(const Category& category, const Page& coloringPage);
  eng::GameObject* AddColoringPageToOverviewPanel(const Category& category, const Page& coloringPage);
  void AddCategoryToCategoryOverviewLayoutPanel(const Category& category);
  // Switches the overview on and makes one tile per category, in display order.
  void AddAllCategoriesToOverviewLayoutPanel();
  // The SingleList pages as tiles directly in the overview (a catalogue without categories).
  void AddSingleListToOverviewLayoutPanel();
  void LoadAllThumbnailsOfCategoryBatched(const Category& category);
  // Destroys the category's panel and forgets the pages' links to its tiles.
  void RemoveThumbnailsOfCategory(const Category& category);
  // The picture scaled to ThumbnailSize wide becomes the category's, tinted black.
  void SetCategoryThumbnail(const Category& category, std::shared_ptr<eng::Texture2D> image);
  void SetScrollrectEmptyColoringPagesToBeginning();
  // The scroll view on the object, if it has one, to the top.
  static void SetScrollRectToTop(eng::GameObject* scrollrectContainer);
  // Tiles for the category's pages that have none, each moved to the top, oldest first.
  void AddMissingColoringPagesToCategoryContainer(const Category& category);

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

  // The category's tile is hidden when none of its pages is visible.
  void HideCategoryIfNoVisiblePagesPresent(ColoringPageCategoryType type);

  // Shows the empty-gallery text after `delay` when asked and the gallery shows no drawing and no
  // design; otherwise hides it the next frame.
  void tryEnableMyWorkEmptyText(bool tryToEnable, float delay);

  // Own work (InitColoringpageIndexGallery.cpp).
  // Rebuilds the own-design pages from the designs' pictures, newest first, leaving out deleted ones.
  void LoadOwnCreatedMandalasIntoIndex();
  // The own-design category shows when it has designs or a creator exists; its picture follows the
  // newest design when there is no action tile.
  void SetLayoutOwnDesignCategoryThumb();
  // The tile that opens the mandala creator, first in the category's panel; only with a creator.
  void AddCreateMyDesignButtonToCategory(const Category& category);
  // "DeletedColoringPages" holds ";" + name for each deleted design. False, with a log line, for a
  // name that cannot be listed.
  static bool AddColoringPageToDeletedItems(std::string_view fileName);
  // Exact names only; entries that are no design name are logged and match nothing.
  static bool IsColoringPageDeleted(std::string_view fileName);
  // The design stays on disk but is listed as deleted and leaves the index.
  void RemoveCreatedMandalaFromGallery(const Page& coloringPage);
  // Once the drawing's save and background writes have ended its files go, "_share" first; when that
  // fails the tile stays and the user is told.
  void DeleteSavedDrawingFromGallery(const Page& coloringPage);
  // Whether a deletion is still waiting for a drawing's writes.
  bool DeletingDrawing() const { return pendingDeletions_ > 0; }
  // Destroys every tile of the page and takes it out of the index.
  void RemoveColoringPage(const Page& coloringPage);
  // The saving event's listener: a new design puts the catalogue at its top; the gallery goes to its top.
  void OnColoringSaved(const std::string& coloringPageName, ColoringPageTypes coloringPageTypes,
                       const std::shared_ptr<eng::Sprite>& imageThumbnail);
  // Once per installation: the old "_total" pictures of the gallery's drawings go.
  void RemoveExistingThumbnailsFromDisk();

  // Release schedule (InitColoringpageIndexRelease.cpp).
  // The daily series' pages in the Daily category, with their stored release days.
  void CreateDataListOfDailyPages();
  // Releases the next daily page when today is not the stored day (or no daily page is hidden);
  // once the theme's list has nothing left, the day's mandala is drawn instead, unless it exists.
  void CheckForANewDay();
  // The last page without a release time in the list (newest release first) gets today's; false
  // when every page has one.
  bool ReleaseNextDailyPage(const Pages& dailyPages);
  // The installation time plus the days of the page's batch; kNotSet when it has none.
  Clock::time_point GetColoringPageBatchReleaseDate(const std::string& fileName) const;
  void CheckAndSetAllBatchedColoringPages();
  void SetVisibilityOfTheNewCategory();
  // Today's day code: "yyyy-MM-dd", or "yyyy-MM-dd HH:mm:ss" when the beta day counter counts seconds.
  std::string GetCurrentDayStringCoded() const;

  // Daily mandalas (InitColoringpageIndexDaily.cpp).
  static constexpr const char* DAILY_DATE_PREFIX = "Daily_Date_";
  // The pages drawn on earlier days join the Daily category, each released on its stored day (else
  // on the day its name gives).
  void LoadDailyMandalasIntoIndex();
  // Draws the day's page in the background unless it is in the index or on its way; a routine adds
  // it once its file has landed.
  void DrawDailyMandala(const std::string& dayCode);
  // Whether the page of the code's day is in the index or being drawn.
  bool HasDailyMandalaOf(const std::string& dayCode) const;
  // The drawn page joins Daily, released with the day code, becomes the category's picture and gets
  // a tile in the open panel.
  Page AddDailyMandalaToIndex(const std::string& name, const std::string& dayCode);
  // Whether a day's page is being drawn.
  bool DrawingDailyMandala() const { return !drawingDaily_.name.empty(); }

 private:
  void CreateAllSpecialCategories();
  void AddCatalogueColoringPages();
  void SortSpecialCategories();
  void MoveCategory(const Category& category, bool toFront);
  Page RandomPageOf(const Pages& pages);
  void UseSavingLayerListingIfNoneSet();
  void PassThumbnailSizeToSaving() const;
  void OnAfterScreenChange(ScreenType from, ScreenType to);
  eng::Routine RemoveAllCategoryPanelsNextFrame();
  void HideMyWorkEmptyText();
  eng::Routine SetMyWorkEmptyTextAfter(bool show, float delay);
  // The open category's panel out, the overview in, no category open.
  void CloseCurrentCategory();
  void MoveCategoryPanel(const Category& category, bool inside);
  void MoveOverview(bool inside);
  eng::GameObject* AddPageTile(eng::Transform* parent, const Page& coloringPage);

  bool UseSecondsAsDays() const;
  void ApplyStoredDailyDate(const Page& page);
  Page CreateMyDesignButton();
  // The own designs' tiles after the drawings in the gallery's panel.
  void AddOwnDesignsToGalleryPanel();
  void SubscribeToSaving();
  void UseDailyFolderIfNoneSet();
  eng::Routine LandDailyMandala();
  eng::Routine DeletingSavedDrawing(Page coloringPage);

  bool isCategoryOpen = false;
  bool built_ = false;
  int pendingDeletions_ = 0;
  std::optional<ReleaseTables> releaseTables_;
  eng::RoutineHandle removingPanels;
  eng::RoutineHandle myWorkEmptyText;
  SavedDrawingSource savedDrawings_;
  DailyMandalaSource dailyMandalas_;
  struct DailyDrawing {
    std::string name, dayCode;
    eng::fs::PendingWrite write;
  } drawingDaily_;
  std::mt19937 random_{std::random_device{}()};
};
