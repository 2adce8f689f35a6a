/*
 * Turns a page's file name into a point-sampled, edge-clamped texture, or null when the picture
 * cannot be used.
 */
#include "session/ColoringPageLineArt.h"

#include <optional>
#include <string>
#include <vector>

#include "persistence/SaveLoad.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Texture.h"

std::shared_ptr<eng::Texture2D> ColoringPageLineArt::GetTextureOfOriginalColoringPage(
    std::string_view filenameColoringPage, bool doMystery, bool doLoadSavedDrawing) {
  std::string_view name = filenameColoringPage;
  // Drops the eight characters of "mystery/" before the lookup. A name shorter than eight is left
  // whole, because removing more than a view holds is undefined.
  if (doMystery && doLoadSavedDrawing && name.size() >= 8) name.remove_prefix(8);
  std::string page = SaveLoad::RemoveTimestampFromFilename(name);

  std::string path;
  for (const char* folder : {"ColoringPages/1024/", "DeprecatedColoringPages/1024/"})
    if (eng::Resources::Exists(folder + page)) {
      path = folder + page;
      break;
    }
  if (path.empty()) {
    eng::Log::Warning("Load: no kleurplaat texture..... break.. (" + page + ")");
    return nullptr;
  }
  std::optional<std::vector<uint8_t>> bytes = eng::Resources::LoadBytes(path);
  if (!bytes) return nullptr;
  std::shared_ptr<eng::Texture2D> texture = eng::Texture2D::FromImage(*bytes, path);
  if (!texture) return nullptr;
  if (texture->width() < MIN_PAGE_SIDE || texture->height() < MIN_PAGE_SIDE) {
    eng::Log::Warning("Load: page picture too small (" + std::to_string(texture->width()) + " x " +
                      std::to_string(texture->height()) + "): " + path);
    return nullptr;
  }
  // Point filtering returns exact texels, so scaling blends no in-between colours into the line
  // edges.
  texture->filterMode = eng::FilterMode::Point;
  texture->wrapMode = eng::WrapMode::Clamp;
  return texture;
}
