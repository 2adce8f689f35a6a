// A collage tile of up to four pictures, each from a different category.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/Component.h"

namespace eng {
class Image;
class Sprite;
}  // namespace eng

class AllCategoryThumbnail : public eng::Component {
 public:
  // Scene values.
  std::array<eng::Image*, 4> thumbs{};

  int counter = 0;
  std::string lastCategory;

  bool WantsUpdate() const override { return false; }

  // The next free picture shows `thumb`, unless `category` gave the last one or all four are set.
  void tryAdThumb(const std::string& category, std::shared_ptr<eng::Sprite> thumb);
};
