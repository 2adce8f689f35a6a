// A category of the index: a named content category of the built-in catalogue or a special one.
// It holds the category tile's picture and tint, and its visibility, which never shows a category
// without pages. Its picture can follow one page's thumbnail.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "catalogue/ColoringPageCategoryType.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace eng {
class GameObject;
class Sprite;
}  // namespace eng

class ColoringPageModel;

class CategoryModel {
 public:
  // How many pages of the index are in a category, visible or not.
  using PageCounter = std::function<int(const CategoryModel&)>;

  CategoryModel(std::string name, ColoringPageCategoryType type, std::shared_ptr<eng::Sprite> picture = nullptr);
  ~CategoryModel();
  CategoryModel(const CategoryModel&) = delete;
  CategoryModel& operator=(const CategoryModel&) = delete;

  // Registered by the index while it exists; without one no category has pages.
  static void SetPageCounter(PageCounter counter);

  eng::Event<> OnColoringPageCategoryChanged;

  std::string Name;
  ColoringPageCategoryType IndexCatType;
  eng::Ref<eng::GameObject> CategoryThumbSceneObject;
  eng::Ref<eng::GameObject> CategoryContainer;
  bool EnableDeleteShareButton = false;
  bool EnableDeleteButton = false;

  const std::shared_ptr<eng::Sprite>& Thumbnail() const { return thumbnail_; }
  void SetThumbnail(std::shared_ptr<eng::Sprite> thumbnail);
  eng::Color ThumbnailColor() const { return thumbnailColor_; }
  void SetThumbnailColor(eng::Color color);

  bool IsVisible() const { return isVisible_; }
  // Visible when `enabled` and the category may be shown at all; the tile follows.
  void SetPreferredVisibility(bool enabled);
  bool AutoVisiblityStatus() const;

  std::string GetTranslatedCategoryName() const;

  std::shared_ptr<ColoringPageModel> ThumbColoringPage() const { return thumbColoringPage_.lock(); }
  // From now on the category's picture is this page's thumbnail, copied on each of its changes.
  void SetColoringPageAsThumbnail(const std::shared_ptr<ColoringPageModel>& coloringPage);

 private:
  void StopFollowingThumbPage();

  std::shared_ptr<eng::Sprite> thumbnail_;
  eng::Color thumbnailColor_ = eng::Color::Black();
  bool isVisible_ = true;
  // Weak, since pages hold their category.
  std::weak_ptr<ColoringPageModel> thumbColoringPage_;
};
