/*
 * Holds a category's picture, tint and visibility and tells listeners when the picture or tint
 * changes. Visibility combines the caller's wish with a page count from one counter shared by all
 * categories. A followed page pushes its thumbnail in through a handler that stays registered
 * until another page is chosen or the category is destroyed.
 */
#include "catalogue/CategoryModel.h"

#include <utility>

#include "catalogue/ColoringPageModel.h"
#include "chrome/LanguageManager.h"
#include "chrome/SettingsTheme.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Sprite.h"

namespace {

CategoryModel::PageCounter pageCounter;

constexpr const char* kSpecialCategoryPrefix = "SpecialCategory.";

}  // namespace

CategoryModel::CategoryModel(std::string name, ColoringPageCategoryType type, std::shared_ptr<eng::Sprite> picture)
    : Name(std::move(name)), IndexCatType(type), thumbnail_(std::move(picture)) {}

// The handler in the page's event holds a bare pointer to this category, so it must go first.
CategoryModel::~CategoryModel() { StopFollowingThumbPage(); }

void CategoryModel::SetPageCounter(PageCounter counter) { pageCounter = std::move(counter); }

void CategoryModel::SetThumbnail(std::shared_ptr<eng::Sprite> thumbnail) {
  thumbnail_ = std::move(thumbnail);
  OnColoringPageCategoryChanged.Raise();
}

void CategoryModel::SetThumbnailColor(eng::Color color) {
  thumbnailColor_ = color;
  OnColoringPageCategoryChanged.Raise();
}

void CategoryModel::SetPreferredVisibility(bool enabled) {
  eng::Log::Info("Cat: " + Name + " is visible? " + (enabled ? "true" : "false"));
  // Only the combined result is kept, not the wish, so a category that gains pages later needs
  // another call to appear.
  isVisible_ = enabled && AutoVisiblityStatus();
  if (eng::GameObject* tile = CategoryThumbSceneObject.get()) tile->SetActive(isVisible_);
}

bool CategoryModel::AutoVisiblityStatus() const {
  // The own-design category can show while empty, because its add button gives it content.
  if (IndexCatType == ColoringPageCategoryType::OwnDesign && SettingsTheme::EnableAddButtonInCreateMyDesignsCategory)
    return true;
  return pageCounter && pageCounter(*this) > 0;
}

std::string CategoryModel::GetTranslatedCategoryName() const {
  eng::Log::Info("Translation of cateogry: " + Name);
  if (LanguageManager::HasTerm(Name)) return LanguageManager::GetTranslatedText(Name);
  // Second try for names without a term of their own: "Own" is looked up as "SpecialCategory.Own",
  // and failing that the plain name is returned.
  std::string special = kSpecialCategoryPrefix + Name;
  if (LanguageManager::HasTerm(special)) return LanguageManager::GetTranslatedText(special);
  return Name;
}

void CategoryModel::SetColoringPageAsThumbnail(const std::shared_ptr<ColoringPageModel>& coloringPage) {
  // Must precede the assignment, as removing the handler needs the previous page. A null page just
  // ends the following and keeps the last picture.
  StopFollowingThumbPage();
  thumbColoringPage_ = coloringPage;
  if (!coloringPage) return;
  // The handler lives in the page's own event, so the page outlives every call of it.
  ColoringPageModel* page = coloringPage.get();
  page->OnColoringPageDataChanged.Add([this, page](DataObjectChange) { SetThumbnail(page->Thumbnail()); }, this);
}

void CategoryModel::StopFollowingThumbPage() {
  // A page that no longer exists took its event and the handler with it, so there is nothing to
  // remove.
  if (std::shared_ptr<ColoringPageModel> previous = thumbColoringPage_.lock())
    previous->OnColoringPageDataChanged.Remove(this);
  thumbColoringPage_.reset();
}
