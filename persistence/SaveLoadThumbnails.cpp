// Thumbnails: a catalogue page's picture scaled to the index's width and cached as a RAW file, a
// saved drawing's "_share" picture at half size, and the queue that makes them one a frame, the
// first visible page first, pausing after each touch so scrolling stays smooth.
#include <algorithm>
#include <cmath>

#include "chrome/DeviceInfo.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"

namespace {

std::shared_ptr<eng::Sprite> WholeSprite(std::shared_ptr<eng::Texture2D> texture) {
  eng::Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return eng::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, 1.0f);
}

}  // namespace

std::shared_ptr<eng::Sprite> SaveLoad::LoadOriginalThumbnail(ColoringPageModel& coloringPage, int width) {
  const std::string& name = coloringPage.Name;
  if (!IsSafeName(name) || width <= 0) return nullptr;
  std::string cached = SUB_DIRECTORY_CACHE + "/" + name;
  std::shared_ptr<eng::Texture2D> texture =
      QuorvelIO::ImportImageToTexture(cached, QuorvelIO::ImageEncoding::Any, eng::TextureFormat::RGBA32,
                                      eng::FilterMode::Bilinear);
  if (texture) return WholeSprite(std::move(texture));

  texture = GetTextureOfOriginalColoringPage(GetOriginalFolderBasedOnColoringType(coloringPage.ColoringPageType) + name,
                                             false, false);
  if (!texture) {
    eng::Log::Warning("Error loading coloringPage: " + name);
    return nullptr;
  }
  if (texture->width() < MIN_PAGE_SIDE || texture->height() < MIN_PAGE_SIDE) {
    eng::Log::Warning("InitNew: Error loading coloringpage: " + name);
    return nullptr;
  }
  double aspect = static_cast<double>(texture->width()) / texture->height();
  texture->filterMode = eng::FilterMode::Bilinear;
  if (!texture->Resize(width, std::max(1, static_cast<int>(std::floor(width / aspect))))) return nullptr;
  QuorvelIO::SaveTextureBinary(*texture, cached + QuorvelIO::FILE_EXTENSION_RAW, true);
  return WholeSprite(std::move(texture));
}

std::shared_ptr<eng::Sprite> SaveLoad::LoadSavedColoringThumbnail(ColoringPageModel& coloringPage) {
  const std::string& name = coloringPage.Name;
  std::shared_ptr<eng::Texture2D> texture;
  if (IsSafeName(name))
    texture = QuorvelIO::ImportImageToTexture(GetOriginalFolderBasedOnColoringType(coloringPage.ColoringPageType) +
                                                  name + "_share",
                                              QuorvelIO::ImageEncoding::Any, eng::TextureFormat::RGBA32,
                                              eng::FilterMode::Bilinear);
  if (!texture) {
    eng::Log::Warning("SaveLoad: empty texture: " + name);
    return nullptr;
  }
  texture->Resize(std::max(1, texture->width() / 2), std::max(1, texture->height() / 2));
  coloringPage.ThumbnailColor = eng::Color::White();
  return WholeSprite(std::move(texture));
}

void SaveLoad::LoadThumbmailInBatch(std::shared_ptr<ColoringPageModel> coloringPage, bool priorityDownload) {
  if (!coloringPage) return;
  auto& queue = batchedThumbnailsToDownload;
  if (std::find(queue.begin(), queue.end(), coloringPage) != queue.end()) return;
  if (priorityDownload)
    queue.push_front(std::move(coloringPage));
  else
    queue.push_back(std::move(coloringPage));
  if (!thumbBatchLoaderRunning) StartRoutine(ThumbBatchLoader());
}

eng::Routine SaveLoad::ThumbBatchLoader() {
  thumbBatchLoaderRunning = true;
  co_await eng::NextFrame{};
  auto& queue = batchedThumbnailsToDownload;
  eng::Log::Info("Thumb let's get them batched! Our queue contain items: " + std::to_string(queue.size()));
  while (!queue.empty()) {
    auto visible = std::find_if(queue.begin(), queue.end(), [](const auto& page) { return page->IsVisible(); });
    std::shared_ptr<ColoringPageModel> page = visible != queue.end() ? *visible : queue.front();
    queue.erase(visible != queue.end() ? visible : queue.begin());
    page->SetThumbnail(LoadNow(*page));
    double wait = waitBatchDownloadUntilRealTimeSeconds - eng::Time::realtimeSinceStartup();
    if (wait > 0) co_await eng::WaitRealSeconds{static_cast<float>(wait)};
    co_await eng::NextFrame{};
  }
  eng::Log::Info("End of batched thumb loader");
  thumbBatchLoaderRunning = false;
}

void SaveLoad::OnTouchDown() {
  eng::Log::Info("Mouse/Touch down!");
  waitBatchDownloadUntilRealTimeSeconds = eng::Time::realtimeSinceStartup() + TOUCH_PAUSE_SECONDS +
                                          (DeviceInfo::IsBadDevice() ? TOUCH_PAUSE_SECONDS_WEAK_DEVICE - TOUCH_PAUSE_SECONDS : 0);
}

void SaveLoad::Queue(std::shared_ptr<ColoringPageModel> page, bool priority) { LoadThumbmailInBatch(std::move(page), priority); }

std::shared_ptr<eng::Sprite> SaveLoad::LoadNow(ColoringPageModel& page) {
  return page.IsSavedDrawing() ? LoadSavedColoringThumbnail(page) : LoadOriginalThumbnail(page, ThumbnailSize);
}

void SaveLoad::RemoveAllThumbnailsOfSavedPages(const std::vector<std::shared_ptr<ColoringPageModel>>& savedPages) {
  static const std::vector<std::string> oldThumbnails = {"_total.raw", "_total.jpg", "_total.png"};
  for (const auto& page : savedPages)
    if (page && IsSafeName(page->Name))
      DeleteFiles(GetOriginalFolderBasedOnColoringType(page->ColoringPageType) + page->Name, oldThumbnails);
}
