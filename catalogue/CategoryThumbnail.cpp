/*
 * Ties a category tile to its model. Initialize sets the title, the strip's colour and the
 * picture, and subscribes the tile, so a change of the category leads back to SetThumbnail. That
 * method shows the category's sprite, or turns the spinner on and asks the category's thumbnail
 * page for one. A weak reference remembers which category was subscribed to, so enabling or
 * initializing the tile again adds no second handler.
 */
#include "catalogue/CategoryThumbnail.h"

#include "catalogue/CategoryModel.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/SettingsTheme.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void CategoryThumbnail::OnEnable() {
  if (!category) return;
  Subscribe();
  if (!category->Thumbnail() || (waitImage && waitImage->activeSelf())) SetThumbnail();
}

// The handler holds a bare `this`, so it has to leave the category's event before the tile goes.
void CategoryThumbnail::OnDestroy() { Unsubscribe(); }

void CategoryThumbnail::Initialize(std::shared_ptr<CategoryModel> newCategory) {
  if (!newCategory) {
    eng::Log::Warning("CategoryThumbnail: no category to show");
    return;
  }
  category = std::move(newCategory);
  Subscribe();
  transform()->SetLocalScale(eng::Vec3::One());
  if (textField) textField->SetText(category->GetTranslatedCategoryName());
  if (SettingsTheme::IsSimpleTheme() && backgroundTextOverlay) {
    // Every kind other than NormalContent counts as special here, for instance All or Daily.
    bool special = category->IndexCatType != ColoringPageCategoryType::NormalContent;
    backgroundTextOverlay->SetColor(special ? backgroundColorSpecialCategoryTitleOverlay : backgroundColorTitleOverlay);
  }
  SetThumbnail();
}

void CategoryThumbnail::Subscribe() {
  if (subscribed_.lock() == category) return;
  Unsubscribe();
  category->OnColoringPageCategoryChanged.Add([this] { SetThumbnail(); }, this);
  subscribed_ = category;
}

void CategoryThumbnail::Unsubscribe() {
  if (std::shared_ptr<CategoryModel> previous = subscribed_.lock())
    previous->OnColoringPageCategoryChanged.Remove(this);
  subscribed_.reset();
}

void CategoryThumbnail::OpenCategory() {
  if (InitColoringpageIndex* index = InitColoringpageIndex::Instance()) index->OpenCategory(category);
}

void CategoryThumbnail::SetThumbnail() {
  if (!category) return;
  if (thumbnail) thumbnail->SetColor(category->ThumbnailColor());
  if (!category->Thumbnail()) {
    ShowWait(true);
    std::shared_ptr<ColoringPageModel> page = category->ThumbColoringPage();
    // A page that has its thumbnail already gives it at once; the category's change shows it.
    if (std::shared_ptr<eng::Sprite> loaded = page ? page->GetThumbnailBatched() : nullptr)
      if (!category->Thumbnail()) category->SetThumbnail(std::move(loaded));
    // With no picture yet the spinner stays on; the next change of the category runs this method
    // again.
    if (!category->Thumbnail()) return;
  }
  ShowWait(false);
  if (thumbnail) thumbnail->SetSprite(category->Thumbnail());
}

void CategoryThumbnail::ShowWait(bool wait) {
  if (waitImage) waitImage->SetActive(wait);
  // The picture may sit on the tile itself, which must stay on.
  if (thumbnail && thumbnail->gameObject() != gameObject()) thumbnail->gameObject()->SetActive(!wait);
}
