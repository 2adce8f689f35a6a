// The daily mandala in the index: the pages drawn on earlier days are listed from the data folder's
// "daily/" at start; when the theme's daily list has nothing left, the new-day step has the day's
// page drawn on the background writer's thread, and a routine on the main thread adds it to Daily
// once its file has landed.
#include <algorithm>
#include <array>
#include <cstdio>

#include "catalogue/DailyMandala.h"
#include "catalogue/DayCode.h"
#include "catalogue/InitColoringpageIndex.h"
#include "catalogue/mandalagen/AlphaImage.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Settings.h"

using C = ColoringPageCategoryType;

namespace {

// Far above any page the generator draws (about 110 KB), far below a picture worth reading.
constexpr uint64_t kMaxDailyPageBytes = 8u << 20;
constexpr std::string_view kPngExtension = ".png";
constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::string_view kHeaderChunk = "IHDR";
// The end chunk: no data, its type and its fixed checksum.
constexpr std::array<uint8_t, 12> kPngEnd = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
constexpr size_t kHeaderEnd = 8 + 4 + 4 + 8;  // signature, chunk length, type, width and height

std::string DailyFolder() { return eng::Application::persistentDataPath() + "/" + std::string(daily_mandala::kFolder); }

std::string NameOfFile(const std::string& path) {
  std::string file = path.substr(path.find_last_of('/') + 1);
  return file.ends_with(kPngExtension) ? file.substr(0, file.size() - kPngExtension.size()) : "";
}

uint32_t BigEndianAt(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// Empty when the file is a daily page: named for a real date, a PNG of a page's size from its
// signature to its end chunk, so a file cut short or of another kind is left out.
std::string Unfit(const std::string& path) {
  if (!daily_mandala::DateOf(NameOfFile(path))) return "not named daily_yyyyMMdd.png";
  std::vector<uint8_t> bytes;
  eng::fs::FileError error;
  if (!eng::fs::ReadFile(path, bytes, error, kMaxDailyPageBytes)) return "cannot be read: " + error.message;
  if (bytes.size() < kHeaderEnd + kPngEnd.size() ||
      !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin()))
    return "not a PNG picture";
  if (std::string_view(reinterpret_cast<const char*>(bytes.data()) + 12, kHeaderChunk.size()) != kHeaderChunk ||
      BigEndianAt(bytes, 16) != pagegen::kPageSize || BigEndianAt(bytes, 20) != pagegen::kPageSize)
    return "not a page of " + std::to_string(pagegen::kPageSize) + " x " + std::to_string(pagegen::kPageSize);
  if (!std::equal(kPngEnd.begin(), kPngEnd.end(), bytes.end() - static_cast<std::ptrdiff_t>(kPngEnd.size())))
    return "cut short";
  return "";
}

std::vector<std::string> ListDailyFolder() {
  std::string folder = DailyFolder();
  if (!eng::fs::IsFolder(folder)) return {};
  eng::fs::FileError error;
  std::optional<std::vector<std::string>> paths = eng::fs::List(folder, error);
  if (!paths) {
    eng::Log::Warning("InitColor: the daily pages cannot be listed: " + error.message);
    return {};
  }
  std::vector<std::string> names;
  for (const std::string& path : *paths) {
    if (std::string reason = Unfit(path); !reason.empty()) {
      eng::Log::Warning("InitColor: skipped " + path + " in daily/: " + reason);
      continue;
    }
    names.push_back(NameOfFile(path));
  }
  return names;
}

eng::fs::PendingWrite DrawIntoDailyFolder(const std::string& name) {
  eng::fs::FileError error;
  if (!eng::fs::MakeFolders(DailyFolder(), error))
    eng::Log::Warning("InitColor: the folder of the daily pages cannot be made: " + error.message);
  return eng::fs::WriteInBackground(eng::Application::persistentDataPath() + "/" + daily_mandala::FileOf(name),
                                    [name](std::string& reason) { return daily_mandala::DrawPage(name, reason); });
}

// Midnight of the day the page is named for.
std::optional<ColoringPageModel::Clock::time_point> DayOfName(const std::string& name) {
  std::optional<std::chrono::year_month_day> date = daily_mandala::DateOf(name);
  if (!date) return std::nullopt;
  char code[16];
  std::snprintf(code, sizeof code, "%04d-%02u-%02u", static_cast<int>(date->year()),
                static_cast<unsigned>(date->month()), static_cast<unsigned>(date->day()));
  return day_code::Parse(code);
}

std::string NameOfDay(const std::string& dayCode) {
  std::optional<ColoringPageModel::Clock::time_point> day = day_code::Parse(dayCode);
  return daily_mandala::NameOf(daily_mandala::LocalDateOf(day ? *day : ColoringPageModel::Now()));
}

}  // namespace

DailyMandalaSource DailyMandalaSource::FromDataFolder() { return {ListDailyFolder, DrawIntoDailyFolder}; }

void InitColoringpageIndex::UseDailyFolderIfNoneSet() {
  if (!dailyMandalas_.List) dailyMandalas_ = DailyMandalaSource::FromDataFolder();
}

void InitColoringpageIndex::LoadDailyMandalasIntoIndex() {
  if (!dailyMandalas_.List) return;
  Category daily = CreateSpecialCategory(C::Daily);
  for (const std::string& name : dailyMandalas_.List()) {
    if (!daily_mandala::DateOf(name) || GetColoringPageByName(name, daily)) continue;
    Page page = AddColoringPageToIndex(name, C::Daily, "", ColoringPageTypes::None);
    ApplyStoredDailyDate(page);
    if (page->ReleaseTime() == ColoringPageModel::kNotSet)
      if (std::optional<Clock::time_point> day = DayOfName(name)) page->SetReleaseTime(*day);
  }
}

bool InitColoringpageIndex::HasDailyMandalaOf(const std::string& dayCode) const {
  std::string name = NameOfDay(dayCode);
  return drawingDaily_.name == name || GetColoringPageByName(name, GetCategoryByType(C::Daily)) != nullptr;
}

void InitColoringpageIndex::DrawDailyMandala(const std::string& dayCode) {
  if (!dailyMandalas_.Draw || DrawingDailyMandala() || HasDailyMandalaOf(dayCode)) return;
  std::string name = NameOfDay(dayCode);
  eng::Log::Info("InitColor: drawing the daily page " + name);
  drawingDaily_ = {name, dayCode, dailyMandalas_.Draw(name)};
  StartRoutine(LandDailyMandala());
}

eng::Routine InitColoringpageIndex::LandDailyMandala() {
  co_await eng::WaitUntil{[this] { return !drawingDaily_.write.valid() || drawingDaily_.write.done(); }};
  DailyDrawing drawn = std::exchange(drawingDaily_, {});
  const eng::fs::BackgroundResult& result = drawn.write.Wait();
  if (!result.ok()) {
    std::string reason = !result.produceError.empty() ? result.produceError : result.write.error.message;
    eng::Log::Warning("InitColor: the daily page " + drawn.name + " could not be made: " + reason);
    HideCategoryIfNoVisiblePagesPresent(C::Daily);
    co_return;
  }
  AddDailyMandalaToIndex(drawn.name, drawn.dayCode);
}

InitColoringpageIndex::Page InitColoringpageIndex::AddDailyMandalaToIndex(const std::string& name,
                                                                          const std::string& dayCode) {
  Category daily = CreateSpecialCategory(C::Daily);
  if (Page known = GetColoringPageByName(name, daily)) return known;
  std::optional<Clock::time_point> day = day_code::Parse(dayCode);
  if (!day) day = DayOfName(name);
  if (!day) {
    eng::Log::Warning("InitColor: no day for the daily page " + name);
    return nullptr;
  }
  Page page = AddColoringPageToIndex(name, C::Daily, "", ColoringPageTypes::None);
  eng::Settings::SetString(DAILY_DATE_PREFIX + name, dayCode);
  page->SetReleaseTime(*day);
  eng::Log::Info("InitColor: released daily page " + name);
  daily->SetPreferredVisibility(true);
  // Through the paced thumbnail queue: a page's first thumbnail is a whole decode, too long for the
  // frame the page lands in.
  daily->SetColoringPageAsThumbnail(page);
  page->LoadThumbnailBatched(true);
  if (CurrentCategory == daily) AddMissingColoringPagesToCategoryContainer(daily);
  return page;
}
