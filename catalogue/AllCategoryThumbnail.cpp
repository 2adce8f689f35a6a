/*
 * Fills the tile's pictures in order, comparing only with the last accepted category, so A, B, A
 * takes three places.
 */
#include "catalogue/AllCategoryThumbnail.h"

#include "platform/Sprite.h"
#include "platform/ui/Image.h"

void AllCategoryThumbnail::tryAdThumb(const std::string& category, std::shared_ptr<eng::Sprite> thumb) {
  if (category == lastCategory || counter >= static_cast<int>(thumbs.size())) return;
  // An unassigned picture still uses up its place.
  if (eng::Image* picture = thumbs[static_cast<size_t>(counter)]) picture->SetSprite(std::move(thumb));
  ++counter;
  lastCategory = category;
}
