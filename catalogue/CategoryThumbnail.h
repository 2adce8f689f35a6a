// A category tile of the index overview: the category's picture (a spinner until it has one), its
// translated title on a strip, and a tap that opens the category's panel.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng
class CategoryModel;

class CategoryThumbnail : public eng::Component {
 public:
  // Scene values, set by the tile's template.
  eng::Text* textField = nullptr;
  eng::Image* backgroundTextOverlay = nullptr;
  eng::Color backgroundColorTitleOverlay = eng::Color::White();
  eng::Color backgroundColorSpecialCategoryTitleOverlay = eng::Color::White();
  eng::Image* thumbnail = nullptr;
  eng::GameObject* waitImage = nullptr;

  std::shared_ptr<CategoryModel> category;

  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDestroy() override;

  void Initialize(std::shared_ptr<CategoryModel> newCategory);
  void OpenCategory();
  void SetThumbnail();
  void ShowWait(bool wait);

 private:
  void Subscribe();
  void Unsubscribe();

  std::weak_ptr<CategoryModel> subscribed_;
};
