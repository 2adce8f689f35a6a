// Thumbnails: a catalogue page's picture scaled to the index's width, kept alpha-only (its tiles tint
// it) and cached as a RAW file, a saved drawing's "_share" picture at half size, and the queue that
// makes them one a frame: first a page whose tile the user sees, then a released page, then the
// queue's order, pausing after each touch so scrolling stays smooth.
#include <algorithm>
#include <array>
#include <cmath>

#include "chrome/DeviceInfo.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SurfaceTexture.h"

namespace {

// The rectangle is measured before the texture is moved into Create, since the pointer is empty
// afterwards. The pivot is the middle of the picture. The texture must not be null.
std::shared_ptr<eng::Sprite> WholeSprite(std::shared_ptr<eng::Texture2D> texture) {
  eng::Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return eng::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, 1.0f);
}

// Line art as coverage alone, a quarter of the memory: ink is where a pixel is dark and opaque, so
// pages drawn on a white ground keep their lines too.
std::shared_ptr<eng::Texture2D> AlphaOnly(std::shared_ptr<eng::Texture2D> texture) {
  // Already coverage: the same object goes back, so calling this on a current cache file costs
  // nothing.
  if (texture->format() == eng::TextureFormat::Alpha8) return texture;
  std::shared_ptr<eng::Texture2D> alpha =
      eng::Texture2D::Create(texture->width(), texture->height(), eng::TextureFormat::Alpha8);
  // Without memory for the copy the colour picture is used as it is, so callers may still get a
  // texture that is not Alpha8.
  if (!alpha) return texture;
  std::vector<eng::Color32> pixels = texture->GetPixels32();
  uint8_t* out = alpha->RawData();
  for (size_t i = 0; i < pixels.size(); ++i) {
    const eng::Color32& c = pixels[i];
    // The weights add up to 1000, so light stays within 0 to 255. Opaque black gives (255 * 255 +
    // 127) / 255 = 255, opaque white gives 0, and black at alpha 128 gives 128. The 127 rounds to
    // the nearest value instead of down.
    int light = (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
    out[i] = static_cast<uint8_t>((c.a * (255 - light) + 127) / 255);
  }
  alpha->Apply();
  alpha->name = texture->name;
  alpha->filterMode = texture->filterMode;
  alpha->wrapMode = texture->wrapMode;
  return alpha;
}

// An upright rectangle. Boxes that only touch do not overlap: 0 to 10 and 10 to 20 share an edge,
// and the strict comparison says no.
struct Box {
  float xMin, yMin, xMax, yMax;
  bool Overlaps(const Box& o) const { return xMin < o.xMax && o.xMin < xMax && yMin < o.yMax && o.yMin < yMax; }
};

// Takes the extremes of all four corners, so a rotated or mirrored tile, whose corners come in
// another order, still gets a box with its minimum below its maximum.
Box BoxOf(const std::array<eng::Vec2, 4>& corners) {
  Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const eng::Vec2& p : corners) {
    box.xMin = std::min(box.xMin, p.x);
    box.yMin = std::min(box.yMin, p.y);
    box.xMax = std::max(box.xMax, p.x);
    box.yMax = std::max(box.yMax, p.y);
  }
  return box;
}

std::array<eng::Vec2, 4> WorldCorners(const eng::Transform& t) {
  std::array<eng::Vec3, 4> c = t.GetWorldCorners();
  return {c[0].xy(), c[1].xy(), c[2].xy(), c[3].xy()};
}

// A tile the user sees: switched on, on the screen and inside its scroll view's viewport.
bool TileShown(const eng::GameObject& tile) {
  if (tile.IsDestroyRequested() || !tile.activeInHierarchy()) return false;
  // These start as world positions and are turned into screen positions in place further down. The
  // viewport test has to come before that, because the viewport's corners are world positions too.
  std::array<eng::Vec2, 4> corners = WorldCorners(*tile.transform());
  const eng::ScrollRect* scroll = tile.GetComponentInParent<eng::ScrollRect>();
  if (scroll && !BoxOf(corners).Overlaps(BoxOf(WorldCorners(*scroll->viewport())))) return false;
  // Without a root canvas the corners are compared with the screen as they stand. A corner that
  // cannot be projected counts the whole tile as not shown.
  if (const eng::Canvas* canvas = eng::Canvas::RootOf(*tile.transform()))
    for (eng::Vec2& corner : corners)
      if (!canvas->WorldToScreen(corner, corner)) return false;
  Box screen{0, 0, static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
  return BoxOf(corners).Overlaps(screen);
}

// A page can have several tiles, and one shown tile is enough. A reference whose tile is gone
// gives null and is passed over.
bool ShownOnScreen(const ColoringPageModel& page) {
  return std::any_of(page.UIInstances.begin(), page.UIInstances.end(), [](const eng::Ref<eng::GameObject>& tile) {
    const eng::GameObject* object = tile.get();
    return object && TileShown(*object);
  });
}

}  // namespace

// Looks in the cache first; on a miss it loads the full page, reduces it to ink, scales it and
// writes the cache for next time. PictureMissing is set when the name is unsafe or no usable
// picture is found, and cleared on success. A width of zero or less returns null and leaves the
// flag alone.
std::shared_ptr<eng::Sprite> SaveLoad::LoadOriginalThumbnail(ColoringPageModel& coloringPage, int width) {
  const std::string& name = coloringPage.Name;
  if (width <= 0) return nullptr;
  if (!IsSafeName(name)) {
    coloringPage.PictureMissing = true;
    return nullptr;
  }
  // No ending here: the import looks for any encoding, while the save below adds the RAW one.
  std::string cached = SUB_DIRECTORY_CACHE + "/" + name;
  std::shared_ptr<eng::Texture2D> texture =
      QuorvelIO::ImportImageToTexture(cached, QuorvelIO::ImageEncoding::Any, eng::TextureFormat::Alpha8,
                                      eng::FilterMode::Bilinear);
  // Caches written before thumbnails were alpha-only hold colour pictures.
  if (texture) {
    coloringPage.PictureMissing = false;
    return WholeSprite(AlphaOnly(std::move(texture)));
  }

  texture = GetTextureOfOriginalColoringPage(GetOriginalFolderBasedOnColoringType(coloringPage.ColoringPageType) + name,
                                             false, false);
  if (!texture) {
    eng::Log::Warning("Error loading coloringPage: " + name);
    coloringPage.PictureMissing = true;
    return nullptr;
  }
  if (texture->width() < MIN_PAGE_SIDE || texture->height() < MIN_PAGE_SIDE) {
    eng::Log::Warning("InitNew: Error loading coloringpage: " + name);
    coloringPage.PictureMissing = true;
    return nullptr;
  }
  // Divided as double, since whole numbers would turn 1000 / 2000 into 0 and the height below is
  // divided by this.
  double aspect = static_cast<double>(texture->width()) / texture->height();
  // The page arrives with point sampling. This is set before AlphaOnly, which copies the mode to
  // the texture it makes.
  texture->filterMode = eng::FilterMode::Bilinear;
  // Ink first, then one filtered pass over a quarter of the bytes: this runs in a frame the user sees.
  texture = AlphaOnly(std::move(texture));
  eng::Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  // The height follows the page's shape: a page of 1000 x 2000 has aspect 0.5, so width 200 gives
  // height 400. The floor of a very wide page could be 0, hence at least 1.
  texture = eng::ResampledTexture(*texture, whole, width, std::max(1, static_cast<int>(std::floor(width / aspect))));
  // The page itself was found, so a failed scaling does not mark its picture as missing.
  if (!texture) return nullptr;
  coloringPage.PictureMissing = false;
  // Saved before the texture is moved into the sprite. The sprite is built from memory, so it does
  // not depend on the file.
  QuorvelIO::SaveTextureBinary(*texture, cached + QuorvelIO::FILE_EXTENSION_RAW, true);
  return WholeSprite(std::move(texture));
}

// Reads the drawing's own picture in full colour instead of line art, and writes no cache file.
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
    coloringPage.PictureMissing = true;
    return nullptr;
  }
  coloringPage.PictureMissing = false;
  // Halving a side of one pixel would give 0, so each side keeps at least 1.
  texture->Resize(std::max(1, texture->width() / 2), std::max(1, texture->height() / 2));
  // A white tint leaves the picture's own colours unchanged, where line art is coloured by the
  // tint.
  coloringPage.ThumbnailColor = eng::Color::White();
  return WholeSprite(std::move(texture));
}

// A page already waiting is left where it is, even when asked for again with priority. Pages are
// compared by pointer, so two models of the same page count as two.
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

// One loop serves the whole queue, guarded by thumbBatchLoaderRunning. The first wait lets the
// pages queued in the same frame gather, so the choice is made among all of them.
eng::Routine SaveLoad::ThumbBatchLoader() {
  thumbBatchLoaderRunning = true;
  co_await eng::NextFrame{};
  auto& queue = batchedThumbnailsToDownload;
  eng::Log::Info("Thumb let's get them batched! Our queue contain items: " + std::to_string(queue.size()));
  while (!queue.empty()) {
    // Searched afresh for each thumbnail, because scrolling between frames changes which tiles are
    // shown.
    auto next = std::find_if(queue.begin(), queue.end(), [](const auto& page) { return ShownOnScreen(*page); });
    if (next == queue.end())
      next = std::find_if(queue.begin(), queue.end(), [](const auto& page) { return page->IsVisible(); });
    if (next == queue.end()) next = queue.begin();
    // Taken out of the queue before loading, so the page can be queued again later. The local
    // pointer keeps it alive once the queue has let go of it.
    std::shared_ptr<ColoringPageModel> page = std::move(*next);
    queue.erase(next);
    page->SetThumbnail(LoadNow(*page));
    // Zero or negative when the pause after the last touch is over; then only the one frame's wait
    // below remains.
    double wait = waitBatchDownloadUntilRealTimeSeconds - eng::Time::realtimeSinceStartup();
    if (wait > 0) co_await eng::WaitRealSeconds{static_cast<float>(wait)};
    co_await eng::NextFrame{};
  }
  eng::Log::Info("End of batched thumb loader");
  // Nothing suspends between the empty-queue test and this line, so no page can slip in unnoticed;
  // the next one queued starts a new loop.
  thumbBatchLoaderRunning = false;
}

void SaveLoad::OnTouchDown() {
  eng::Log::Info("Mouse/Touch down!");
  // Each touch moves the end of the pause forward from now. On a weak device the ordinary pause
  // cancels out, leaving TOUCH_PAUSE_SECONDS_WEAK_DEVICE in total.
  waitBatchDownloadUntilRealTimeSeconds = eng::Time::realtimeSinceStartup() + TOUCH_PAUSE_SECONDS +
                                          (DeviceInfo::IsBadDevice() ? TOUCH_PAUSE_SECONDS_WEAK_DEVICE - TOUCH_PAUSE_SECONDS : 0);
}

void SaveLoad::Queue(std::shared_ptr<ColoringPageModel> page, bool priority) { LoadThumbmailInBatch(std::move(page), priority); }

// Does the whole load in the calling frame; ThumbBatchLoader spreads the work by calling it once
// per frame.
std::shared_ptr<eng::Sprite> SaveLoad::LoadNow(ColoringPageModel& page) {
  return page.IsSavedDrawing() ? LoadSavedColoringThumbnail(page) : LoadOriginalThumbnail(page, ThumbnailSize);
}

// Deletes only the "_total" files; the "_share" picture that LoadSavedColoringThumbnail reads
// stays. Null entries and unsafe names are skipped.
void SaveLoad::RemoveAllThumbnailsOfSavedPages(const std::vector<std::shared_ptr<ColoringPageModel>>& savedPages) {
  static const std::vector<std::string> oldThumbnails = {"_total.raw", "_total.jpg", "_total.png"};
  for (const auto& page : savedPages)
    if (page && IsSafeName(page->Name))
      DeleteFiles(GetOriginalFolderBasedOnColoringType(page->ColoringPageType) + page->Name, oldThumbnails);
}
