// A page the index can show or the user can open: a catalogue page, a daily page, the blank sheet,
// a saved drawing or an own design. It holds the page's name, kind, category, release time,
// derived visibility and thumbnail, and tells the tiles that show it what changed.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/ColoringPageCategoryType.h"
#include "catalogue/ColoringPageTypes.h"
#include "catalogue/DataObjectChange.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace eng {
class GameObject;
class Sprite;
}  // namespace eng

class CategoryModel;
class ColoringPageModel;

// Where thumbnails come from; the saving component registers itself as the source.
struct ThumbnailSource {
  virtual ~ThumbnailSource() = default;
  // Puts the page in the paced loading queue, at the front when `priority`.
  virtual void Queue(std::shared_ptr<ColoringPageModel> page, bool priority) = 0;
  // Loads the page's thumbnail at once; empty when it cannot be loaded.
  virtual std::shared_ptr<eng::Sprite> LoadNow(ColoringPageModel& page) = 0;
};

class ColoringPageModel : public std::enable_shared_from_this<ColoringPageModel> {
 public:
  using Clock = std::chrono::system_clock;
  // The release time of a page that has none.
  static constexpr Clock::time_point kNotSet = Clock::time_point::min();
  static constexpr int DAILY_PAGES_NEW_FOR_X_DAYS = 1;
  static constexpr int PAGES_NEW_FOR_X_DAYS = 5;

  ColoringPageModel(std::string name, ColoringPageTypes kind);
  ColoringPageModel(std::string name, std::shared_ptr<CategoryModel> category, ColoringPageTypes kind);
  // A copy is a new page with the same data; subscribers and tiles stay with the original.
  ColoringPageModel(const ColoringPageModel& other);
  ColoringPageModel& operator=(const ColoringPageModel&) = delete;

  // Registered by the thumbnail loader while it exists; null when it goes.
  static void SetThumbnailSource(ThumbnailSource* source);
  // "Now" for release times; an empty function restores the system clock.
  static void SetClock(std::function<Clock::time_point()> now);
  static Clock::time_point Now();

  eng::Event<DataObjectChange> OnColoringPageDataChanged;

  std::string Name;
  std::shared_ptr<CategoryModel> Category;
  ColoringPageTypes ColoringPageType;
  // The tiles showing this page; a page can be listed in several panels.
  std::vector<eng::Ref<eng::GameObject>> UIInstances;
  bool PopularPage = false;
  // An action tile (the one that opens the mandala creator) rather than a page.
  bool IsSpecialIcon = false;
  std::function<void()> OnClickActionSpecialIcon;
  std::string SpecialIconTitle;
  float YOffsetThumbail = 0;
  eng::Color ThumbnailColor = eng::Color::Black();
  // The page's picture could not be loaded: its tiles show the missing mark, and a catalogue page's
  // open nothing.
  bool PictureMissing = false;

  bool IsSavedDrawing() const;
  bool IsMysteryDrawing() const;
  bool IsCreatedMandala() const;
  bool IsClearColoringPage() const;
  bool IsNormalColoringPage() const { return !IsClearColoringPage(); }
  // Released within the last day (daily pages) or five days (others); never for saved work.
  bool IsNew() const;

  Clock::time_point ReleaseTime() const { return releaseTime_; }
  // Re-derives visibility and tells the tiles.
  void SetReleaseTime(Clock::time_point time);
  bool IsVisible() const { return isVisible_; }

  const std::shared_ptr<eng::Sprite>& Thumbnail() const { return thumbnail_; }
  void SetThumbnail(std::shared_ptr<eng::Sprite> thumb);
  // Queues the thumbnail when none is loaded (new pages first) and returns what is there now.
  std::shared_ptr<eng::Sprite> GetThumbnailBatched();
  void LoadThumbnailBatched(bool prio);
  // Loads the thumbnail now when none is loaded or `reload`, keeping it without telling the tiles.
  std::shared_ptr<eng::Sprite> GetThumbnailImmediately(bool reload);

  void MoveToTopOfPage();
  bool GetAutoVisiblityStatus() const;
  // Applies the visibility rule to the page and to every tile that still exists.
  void SetAutoVisibilityStatus();
  void AddLinkedUIInstance(eng::GameObject* instance);

 private:
  bool InCategory(ColoringPageCategoryType type) const;

  std::shared_ptr<eng::Sprite> thumbnail_;
  Clock::time_point releaseTime_ = kNotSet;
  bool isVisible_ = false;
};
