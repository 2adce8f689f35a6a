// What the index benchmarks wait for before they measure: the thumbnail queue empty, the category
// tiles and a panel's page tiles showing their pictures.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "catalogue/CategoryThumbnail.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/ColoringPageThumbnail.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"

namespace bench {

inline bool ThumbnailQueueEmpty() {
  for (SaveLoad* saving : eng::Engine::Current()->FindComponents<SaveLoad>())
    if (saving->QueuedThumbnails() > 0 || saving->ThumbBatchLoaderRunning()) return false;
  return true;
}

// The thumbnail queue is empty and every category tile on show has its picture.
inline bool CategoryTilesShowPictures() {
  std::vector<CategoryThumbnail*> tiles = eng::Engine::Current()->FindComponents<CategoryThumbnail>();
  return ThumbnailQueueEmpty() && std::none_of(tiles.begin(), tiles.end(), [](const CategoryThumbnail* tile) {
           return tile->gameObject()->activeInHierarchy() && tile->waitImage && tile->waitImage->activeSelf();
         });
}

// Its picture on show, or the mark of a page whose picture cannot be loaded.
inline bool ShowsPicture(const ColoringPageThumbnail& tile) {
  if (tile.missingImage && tile.missingImage->activeSelf()) return true;
  const std::shared_ptr<ColoringPageModel>& page = tile.coloringPage;
  return page && page->Thumbnail() && tile.thumbnail && tile.thumbnail->sprite() == page->Thumbnail() &&
         tile.thumbImage && tile.thumbImage->activeSelf();
}

}  // namespace bench
