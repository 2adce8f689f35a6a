/*
 * Derives a page's state from its kind, category and release time, and passes its picture from the
 * loader to the tiles. Visibility is stored: it is computed at construction and again by
 * SetAutoVisibilityStatus, which also switches the linked tiles, while IsNew asks the clock on
 * each call. Pictures come from one source shared by all pages, either queued or loaded at once.
 * SetThumbnail raises the change that makes tiles redraw; an immediate load does not.
 */
#include "catalogue/ColoringPageModel.h"

#include <utility>

#include "catalogue/CategoryModel.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Sprite.h"

using K = ColoringPageTypes;

namespace {

// Not owned here. While it is null, queued and immediate loads log a warning and the page keeps
// what it has.
ThumbnailSource* thumbnailSource = nullptr;
std::function<ColoringPageModel::Clock::time_point()> clockNow;

}  // namespace

ColoringPageModel::ColoringPageModel(std::string name, ColoringPageTypes kind)
    : ColoringPageModel(std::move(name), nullptr, kind) {}

ColoringPageModel::ColoringPageModel(std::string name, std::shared_ptr<CategoryModel> category, ColoringPageTypes kind)
    : Name(std::move(name)), Category(std::move(category)), ColoringPageType(kind) {
  // The release time is still kNotSet here, so a page in Daily or New starts hidden unless it is a
  // saved drawing or created mandala, and one in NormalContent starts visible.
  isVisible_ = GetAutoVisiblityStatus();
}

// The shared_from_this base starts fresh, so the copy has no owner until it is put in a shared_ptr
// of its own. The sprite is shared with the original, and visibility is copied rather than derived
// again. A field added to the class must be added here too.
ColoringPageModel::ColoringPageModel(const ColoringPageModel& other)
    : std::enable_shared_from_this<ColoringPageModel>(),
      Name(other.Name),
      Category(other.Category),
      ColoringPageType(other.ColoringPageType),
      PopularPage(other.PopularPage),
      IsSpecialIcon(other.IsSpecialIcon),
      OnClickActionSpecialIcon(other.OnClickActionSpecialIcon),
      SpecialIconTitle(other.SpecialIconTitle),
      YOffsetThumbail(other.YOffsetThumbail),
      ThumbnailColor(other.ThumbnailColor),
      PictureMissing(other.PictureMissing),
      thumbnail_(other.thumbnail_),
      releaseTime_(other.releaseTime_),
      isVisible_(other.isVisible_) {}

void ColoringPageModel::SetThumbnailSource(ThumbnailSource* source) { thumbnailSource = source; }

void ColoringPageModel::SetClock(std::function<Clock::time_point()> now) { clockNow = std::move(now); }

ColoringPageModel::Clock::time_point ColoringPageModel::Now() { return clockNow ? clockNow() : Clock::now(); }

bool ColoringPageModel::IsSavedDrawing() const {
  K k = ColoringPageType;
  return k == K::LoadedColoringPage || k == K::LoadedClearPage || k == K::LoadedMysteryPage || k == K::ColoredLoadedMandala;
}

bool ColoringPageModel::IsMysteryDrawing() const {
  return ColoringPageType == K::CleanMysteryPage || ColoringPageType == K::LoadedMysteryPage;
}

bool ColoringPageModel::IsCreatedMandala() const {
  K k = ColoringPageType;
  return k == K::CleanCreatedMandala || k == K::CleanLoadedMandala || k == K::ColoredLoadedMandala;
}

bool ColoringPageModel::IsClearColoringPage() const {
  return ColoringPageType == K::CleanClearPage || ColoringPageType == K::LoadedClearPage;
}

bool ColoringPageModel::InCategory(ColoringPageCategoryType type) const {
  return Category && Category->IndexCatType == type;
}

bool ColoringPageModel::IsNew() const {
  using C = ColoringPageCategoryType;
  if (releaseTime_ == kNotSet || InCategory(C::OwnDesign) || InCategory(C::Saved)) return false;
  int days = InCategory(C::Daily) ? DAILY_PAGES_NEW_FOR_X_DAYS : PAGES_NEW_FOR_X_DAYS;
  // An ordinary page released four days ago is new, one released six days ago is not. A time still
  // to come passes as well.
  return releaseTime_ >= Now() - std::chrono::days(days);
}

void ColoringPageModel::SetReleaseTime(Clock::time_point time) {
  releaseTime_ = time;
  // Comes before the event, so handlers already see the new visibility.
  SetAutoVisibilityStatus();
  OnColoringPageDataChanged.Raise(DataObjectChange::UI);
}

void ColoringPageModel::SetThumbnail(std::shared_ptr<eng::Sprite> thumb) {
  thumbnail_ = std::move(thumb);
  OnColoringPageDataChanged.Raise(DataObjectChange::Update);
}

// A picture that could not be loaded is not asked for again each time a tile looks (the category
// tiles that follow the page would otherwise queue it every frame); a reload still tries.
std::shared_ptr<eng::Sprite> ColoringPageModel::GetThumbnailBatched() {
  if (!thumbnail_ && !PictureMissing) LoadThumbnailBatched(IsNew());
  return thumbnail_;
}

void ColoringPageModel::LoadThumbnailBatched(bool prio) {
  // The queue takes a shared owner. Locking the weak reference gives null for a page outside a
  // shared_ptr, where shared_from_this would throw.
  std::shared_ptr<ColoringPageModel> self = weak_from_this().lock();
  if (!self) {
    eng::Log::Warning("ColoringPageModel: cannot queue a thumbnail of a page nobody holds: " + Name);
    return;
  }
  if (!thumbnailSource) {
    eng::Log::Warning("ColoringPageModel: no thumbnail source for " + Name);
    return;
  }
  thumbnailSource->Queue(std::move(self), prio);
}

std::shared_ptr<eng::Sprite> ColoringPageModel::GetThumbnailImmediately(bool reload) {
  if (thumbnail_ && !reload) return thumbnail_;
  if (!thumbnailSource) {
    eng::Log::Warning("ColoringPageModel: no thumbnail source for " + Name);
    return thumbnail_;
  }
  // A failed reload keeps the thumbnail the page already has.
  if (std::shared_ptr<eng::Sprite> loaded = thumbnailSource->LoadNow(*this)) thumbnail_ = std::move(loaded);
  return thumbnail_;
}

void ColoringPageModel::MoveToTopOfPage() { OnColoringPageDataChanged.Raise(DataObjectChange::MoveToTopOfPage); }

bool ColoringPageModel::GetAutoVisiblityStatus() const {
  using C = ColoringPageCategoryType;
  // Must come first: the user's own work shows even with a release time that is unset or in the
  // future.
  if (IsSavedDrawing() || IsCreatedMandala()) return true;
  // kNotSet is the earliest possible time and would pass the comparison below, so these two
  // categories need their own test.
  if (releaseTime_ == kNotSet && (InCategory(C::Daily) || InCategory(C::New))) return false;
  return releaseTime_ <= Now();
}

void ColoringPageModel::SetAutoVisibilityStatus() {
  isVisible_ = GetAutoVisiblityStatus();
  // Destroyed tiles give null and are skipped; their entries stay in the list.
  for (const eng::Ref<eng::GameObject>& tile : UIInstances)
    if (eng::GameObject* object = tile.get()) object->SetActive(isVisible_);
}

void ColoringPageModel::AddLinkedUIInstance(eng::GameObject* instance) {
  if (instance) UIInstances.emplace_back(instance);
  // Runs for all linked tiles, not just the new one, and so also picks up a release time that has
  // passed since the last call.
  SetAutoVisibilityStatus();
}
