/*
 * Loads stamp pictures from the resource sheets, either afresh in bar order or by name from a list
 * kept after the first lookup.
 */
#include "decorations/StampSprites.h"

#include "decorations/Stamporder.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"

std::vector<std::shared_ptr<eng::Sprite>> StampSprites::LoadBarSprites() {
  std::vector<std::shared_ptr<eng::Sprite>> loaded = eng::Resources::LoadSheetSprites("Stampsheet/Theme");
  for (auto& sprite : eng::Resources::LoadSheetSprites("Stampsheet/Common")) loaded.push_back(std::move(sprite));
  std::vector<std::string> names;
  names.reserve(loaded.size());
  for (const auto& sprite : loaded) names.push_back(sprite->name);
  std::vector<std::shared_ptr<eng::Sprite>> bar;
  bar.reserve(loaded.size());
  // BarOrder returns indices into the names, which were copied in load order, so each index fits
  // `loaded` too.
  for (size_t index : Stamporder::BarOrder(names)) bar.push_back(loaded[index]);
  return bar;
}

std::shared_ptr<eng::Sprite> StampSprites::GetSprite(const std::string& spriteName) {
  // A flag rather than an empty list marks the load as done, so finding no sheets is not retried
  // at every lookup.
  if (!loaded_) {
    all_ = eng::Resources::LoadSheetSprites("Stampsheet", true);
    loaded_ = true;
  }
  for (const auto& sprite : all_) {
    if (sprite->name == spriteName) return sprite;
  }
  return nullptr;
}
