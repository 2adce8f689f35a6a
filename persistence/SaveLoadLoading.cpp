// Reading drawings back: the paint layer and the records of a saved drawing, and the line art of a
// page (packed, then retired, then a daily page below the data folder). Names come from files and
// settings, so each is checked before it names a file.
#include <optional>
#include <string>
#include <vector>

#include "catalogue/DailyMandala.h"
#include "catalogue/mandalagen/AlphaImage.h"
#include "persistence/SaveLoad.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Texture.h"

namespace {

constexpr const char* kNoPaintLayer = "Error loading kleurplaat: no data.";
// Stripped in GetTextureOfOriginalColoringPage, and just for a saved drawing opened as a mystery.
constexpr std::string_view kMysteryPrefix = "mystery/";

// The path has no ending; the readers add their own, such as "_clean.png". It is built from the
// name as given, so a caller must pass IsSafeName before it opens anything with the result.
std::string SavedDrawingPath(const ColoringPageModel& page) {
  return SaveLoad::GetOriginalFolderBasedOnColoringType(page.ColoringPageType) + page.Name;
}

// The png decides as soon as it exists: if it is empty or cannot be read the result is null, and
// the raw file is not tried. The raw file is the source only where no png is present.
std::shared_ptr<eng::Texture2D> ReadPaintLayer(const std::string& path) {
  if (QuorvelIO::Exists(path + "_clean.png")) {
    eng::Log::Info("SaveLoad: LoadSavedColoringPage clean png");
    std::optional<std::vector<uint8_t>> bytes = QuorvelIO::ReadBytes(path + "_clean.png");
    return bytes && !bytes->empty() ? eng::Texture2D::FromImage(*bytes, path + "_clean.png") : nullptr;
  }
  eng::Log::Info("SaveLoad: LoadSavedColoringPage clean raw");
  std::optional<QuorvelIO::RawTexture> raw = QuorvelIO::GetBinaryTexture(path + "_clean.raw");
  if (!raw || raw->TextureRaw.empty()) return nullptr;
  // Filled by TextureFromRawTexture and used just for the log; the caller sees nothing but a null
  // texture.
  std::string reason;
  std::shared_ptr<eng::Texture2D> texture = QuorvelIO::TextureFromRawTexture(*raw, reason);
  if (!texture) eng::Log::Warning("SaveLoad: the paint layer cannot be read: " + reason);
  return texture;
}

// Null for bytes that are empty, that do not decode, or that decode to any size other than
// kPageSize by kPageSize. LoadDailyPage uses it on both the stored and the freshly drawn bytes, so
// both meet the same test.
std::shared_ptr<eng::Texture2D> DecodeDailyPage(const std::vector<uint8_t>& bytes, const std::string& file) {
  std::shared_ptr<eng::Texture2D> texture = bytes.empty() ? nullptr : eng::Texture2D::FromImage(bytes, file);
  bool pageSized = texture && texture->width() == pagegen::kPageSize && texture->height() == pagegen::kPageSize;
  return pageSized ? texture : nullptr;
}

// The file is the daily page's record, kept even if the generator changes; only a page whose file
// is gone or unreadable is drawn again from its name.
std::shared_ptr<eng::Texture2D> LoadDailyPage(const std::string& name) {
  std::string file = daily_mandala::FileOf(name);
  if (QuorvelIO::Exists(file)) {
    std::optional<std::vector<uint8_t>> bytes = QuorvelIO::ReadBytes(file);
    // A file that could not be read and one that fails DecodeDailyPage end alike: the warning
    // below, then the redraw.
    if (std::shared_ptr<eng::Texture2D> texture = bytes ? DecodeDailyPage(*bytes, file) : nullptr) return texture;
    eng::Log::Warning("Load: the daily page " + file + " is damaged, so it is drawn again");
  } else {
    eng::Log::Warning("Load: the daily page " + file + " is missing, so it is drawn again");
  }
  std::string reason;
  // DrawPage gives an encoded picture, so the same bytes serve for the file and, through
  // DecodeDailyPage, for the texture.
  std::vector<uint8_t> bytes = daily_mandala::DrawPage(name, reason);
  if (bytes.empty()) {
    eng::Log::Warning("Load: the daily page " + name + " cannot be drawn: " + reason);
    return nullptr;
  }
  // The folder comes first, and the write is skipped when it cannot be made. Either failure only
  // costs the stored copy: the page is still returned, and the next load finds no usable file and
  // draws it again.
  if (!QuorvelIO::CreateDirectory(daily_mandala::kFolder) || !QuorvelIO::SecureWriteBytes(file, bytes))
    eng::Log::Warning("Load: the daily page " + file + " is shown but not kept");
  return DecodeDailyPage(bytes, file);
}

}  // namespace

// Returns the paint layer, or null when the name is not safe, no file can be read or the picture
// is under MIN_PAGE_SIDE on either side. All of these end in the same warning, so callers need a
// single null check.
std::shared_ptr<eng::Texture2D> SaveLoad::LoadSavedColoringPage(const ColoringPageModel& page) {
  std::string path = SavedDrawingPath(page);
  eng::Log::Info("load: SaveLoad: LoadSavedColoringPageWithStamps: " + path);
  std::shared_ptr<eng::Texture2D> texture = IsSafeName(page.Name) ? ReadPaintLayer(path) : nullptr;
  // A picture this small is no canvas: the fill needs room for its guard rows.
  if (!texture || texture->width() < MIN_PAGE_SIDE || texture->height() < MIN_PAGE_SIDE) {
    eng::Log::Warning(kNoPaintLayer);
    return nullptr;
  }
  // Point sampling shows each pixel's own colour, without blending it with its neighbours.
  texture->filterMode = eng::FilterMode::Point;
  return texture;
}

// An unsafe name gives an empty list, just like a drawing without stamps.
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

// Tries the packed folders, then a daily page, then a picture file. The first source that knows
// the page fills `source`, and the later ones are then skipped even if its picture did not decode.
std::shared_ptr<eng::Texture2D> SaveLoad::GetTextureOfOriginalColoringPage(std::string_view filenameColoringPage,
                                                                          bool doMystery, bool doLoadSavedDrawing) {
  std::string_view name = filenameColoringPage;
  // With both flags set, "mystery/cat" is looked up as "cat"; with either one off the prefix stays
  // part of the name. It must go before the timestamp is removed and the folders are searched.
  if (doMystery && doLoadSavedDrawing && name.starts_with(kMysteryPrefix)) name.remove_prefix(kMysteryPrefix.size());
  std::string page = RemoveTimestampFromFilename(name);

  std::shared_ptr<eng::Texture2D> texture;
  std::string source;
  // The order matters: a page present in both folders comes from the first, and the break keeps
  // the second from replacing it.
  for (const char* folder : {"ColoringPages/1024/", "DeprecatedColoringPages/1024/"}) {
    if (!eng::Resources::Exists(folder + page)) continue;
    source = folder + page;
    std::optional<std::vector<uint8_t>> bytes = eng::Resources::LoadBytes(source);
    if (bytes) texture = eng::Texture2D::FromImage(*bytes, source);
    break;
  }
  // DateOf has a value only for a daily page's name, so other names go on to the file lookup
  // below.
  if (source.empty() && daily_mandala::DateOf(page)) {
    source = daily_mandala::FileOf(page);
    texture = LoadDailyPage(page);
  }
  if (source.empty()) {
    if (IsSafeName(page))
      texture = QuorvelIO::ImportImageToTexture(page, QuorvelIO::ImageEncoding::Any, eng::TextureFormat::RGBA32,
                                                eng::FilterMode::Point);
    // Set for the size warning further down, which names where the picture came from.
    source = page;
    if (!texture) {
      eng::Log::Warning("Load: no kleurplaat texture..... break.. (" + page + ")");
      return nullptr;
    }
  }
  // Reached with null when a packed picture or a daily page gave no texture; the file lookup has
  // already returned by itself.
  if (!texture) return nullptr;
  if (texture->width() < MIN_PAGE_SIDE || texture->height() < MIN_PAGE_SIDE) {
    eng::Log::Warning("Load: page picture too small (" + std::to_string(texture->width()) + " x " +
                      std::to_string(texture->height()) + "): " + source);
    return nullptr;
  }
  texture->filterMode = eng::FilterMode::Point;
  // Clamping keeps samples at the border from picking up the opposite edge of the page.
  texture->wrapMode = eng::WrapMode::Clamp;
  return texture;
}
