// Reading drawings back: the paint layer and the records of a saved drawing, and the line art of a
// page. Names come from files and settings, so each is checked before it names a file.
#include <optional>
#include <string>
#include <vector>

#include "persistence/SaveLoad.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Texture.h"

namespace {

constexpr const char* kNoPaintLayer = "Error loading kleurplaat: no data.";
constexpr std::string_view kMysteryPrefix = "mystery/";

std::string SavedDrawingPath(const ColoringPageModel& page) {
  return SaveLoad::GetOriginalFolderBasedOnColoringType(page.ColoringPageType) + page.Name;
}

std::shared_ptr<eng::Texture2D> ReadPaintLayer(const std::string& path) {
  if (QuorvelIO::Exists(path + "_clean.png")) {
    eng::Log::Info("SaveLoad: LoadSavedColoringPage clean png");
    std::optional<std::vector<uint8_t>> bytes = QuorvelIO::ReadBytes(path + "_clean.png");
    return bytes && !bytes->empty() ? eng::Texture2D::FromImage(*bytes, path + "_clean.png") : nullptr;
  }
  eng::Log::Info("SaveLoad: LoadSavedColoringPage clean raw");
  std::optional<QuorvelIO::RawTexture> raw = QuorvelIO::GetBinaryTexture(path + "_clean.raw");
  if (!raw || raw->TextureRaw.empty()) return nullptr;
  std::string reason;
  std::shared_ptr<eng::Texture2D> texture = QuorvelIO::TextureFromRawTexture(*raw, reason);
  if (!texture) eng::Log::Warning("SaveLoad: the paint layer cannot be read: " + reason);
  return texture;
}

}  // namespace

std::shared_ptr<eng::Texture2D> SaveLoad::LoadSavedColoringPage(const ColoringPageModel& page) {
  std::string path = SavedDrawingPath(page);
  eng::Log::Info("load: SaveLoad: LoadSavedColoringPageWithStamps: " + path);
  std::shared_ptr<eng::Texture2D> texture = IsSafeName(page.Name) ? ReadPaintLayer(path) : nullptr;
  // A picture this small is no canvas: the fill needs room for its guard rows.
  if (!texture || texture->width() < MIN_PAGE_SIDE || texture->height() < MIN_PAGE_SIDE) {
    eng::Log::Warning(kNoPaintLayer);
    return nullptr;
  }
  texture->filterMode = eng::FilterMode::Point;
  return texture;
}

std::vector<StampSaveObject> SaveLoad::LoadStampsOfColoringPage(const ColoringPageModel& page) {
  eng::Log::Info("SaveLoad:  Stamps");
  if (!IsSafeName(page.Name)) return {};
  return ReadStampRecordsFile(SavedDrawingPath(page));
}

std::vector<TextSaveObject> SaveLoad::LoadTextsOfColoringPage(const ColoringPageModel& page) {
  eng::Log::Info("SaveLoad: Load Text");
  if (!IsSafeName(page.Name)) return {};
  return ReadTextRecordsFile(SavedDrawingPath(page));
}

std::shared_ptr<eng::Texture2D> SaveLoad::GetTextureOfOriginalColoringPage(std::string_view filenameColoringPage,
                                                                          bool doMystery, bool doLoadSavedDrawing) {
  std::string_view name = filenameColoringPage;
  if (doMystery && doLoadSavedDrawing && name.starts_with(kMysteryPrefix)) name.remove_prefix(kMysteryPrefix.size());
  std::string page = RemoveTimestampFromFilename(name);

  std::shared_ptr<eng::Texture2D> texture;
  std::string source;
  for (const char* folder : {"ColoringPages/1024/", "DeprecatedColoringPages/1024/"}) {
    if (!eng::Resources::Exists(folder + page)) continue;
    source = folder + page;
    std::optional<std::vector<uint8_t>> bytes = eng::Resources::LoadBytes(source);
    if (bytes) texture = eng::Texture2D::FromImage(*bytes, source);
    break;
  }
  if (source.empty()) {
    if (IsSafeName(page))
      texture = QuorvelIO::ImportImageToTexture(page, QuorvelIO::ImageEncoding::Any, eng::TextureFormat::RGBA32,
                                                eng::FilterMode::Point);
    source = page;
    if (!texture) {
      eng::Log::Warning("Load: no kleurplaat texture..... break.. (" + page + ")");
      return nullptr;
    }
  }
  if (!texture) return nullptr;
  if (texture->width() < MIN_PAGE_SIDE || texture->height() < MIN_PAGE_SIDE) {
    eng::Log::Warning("Load: page picture too small (" + std::to_string(texture->width()) + " x " +
                      std::to_string(texture->height()) + "): " + source);
    return nullptr;
  }
  texture->filterMode = eng::FilterMode::Point;
  texture->wrapMode = eng::WrapMode::Clamp;
  return texture;
}
