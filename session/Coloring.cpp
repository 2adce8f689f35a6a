// Opening drawings on the canvas: a catalogue page, a blank page or a mystery page.
#include "session/Coloring.h"

#include <cmath>
#include <string>
#include <utility>

#include "canvas/CanvasBackground.h"
#include "canvas/DrawerMain.h"
#include "canvas/FillDrawer.h"
#include "canvas/ZoomContainer.h"
#include "catalogue/ColoringPageModel.h"
#include "chrome/DeviceInfo.h"
#include "chrome/PopupManager.h"
#include "chrome/SettingsTheme.h"
#include "colour/MainColorBarController.h"
#include "core/AppOptions.h"
#include "core/SceneHelper.h"
#include "persistence/QuorvelIO.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "session/ColoringPageLineArt.h"
#include "session/WindowManager.h"

using eng::Vec2;
using eng::Vec2Int;

namespace {

eng::Transform* LineArtLayer() {
  eng::SpriteRenderer* renderer = CanvasBackground::Instance()->CleanColoringPageRenderer();
  return renderer ? renderer->transform() : nullptr;
}

eng::Transform* LoadedLayer() {
  eng::SpriteRenderer* renderer = CanvasBackground::Instance()->LoadedColoringPage();
  return renderer ? renderer->transform() : nullptr;
}

Vec2 ViewportSize() {
  Vec2Int size = CanvasBackground::Instance()->DeviceMaxDrawingViewPortSizeInt;
  return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

// A fresh drawing works on its own record.
std::shared_ptr<ColoringPageModel> CopyCleanColoringPageForSaving(const ColoringPageModel& page) {
  return std::make_shared<ColoringPageModel>(page);
}

}  // namespace

Vec2Int Coloring::CanvasSizeForPage(Vec2Int pageSize, Vec2Int viewportSize, bool createdMandala) {
  int mx = createdMandala ? 0 : static_cast<int>(std::ceil(pageSize.x * 0.05));
  int my = createdMandala ? 0 : static_cast<int>(std::ceil(pageSize.y * 0.05));
  double w0 = pageSize.x + 2 * mx, h0 = pageSize.y + 2 * my;
  if (viewportSize.x <= 0 || viewportSize.y <= 0) return {static_cast<int>(w0), static_cast<int>(h0)};
  double a = static_cast<double>(viewportSize.y) / viewportSize.x;
  bool growsWidth = a * w0 < h0;
  double length = growsWidth ? w0 : h0;
  double margin = std::ceil(((growsWidth ? h0 / a : a * w0) - length) * 0.5);
  double maxMargin = std::floor(length * (MAX_CANVAS_AREA_FACTOR - 1) * 0.5);
  if (margin > maxMargin) {
    std::string viewport = std::to_string(viewportSize.x) + "x" + std::to_string(viewportSize.y);
    eng::Log::Warning("Coloring: the viewport " + viewport + " would stretch the canvas past " +
                      std::to_string(MAX_CANVAS_AREA_FACTOR) + " times the page; it stops there.");
    margin = maxMargin;
  }
  length += 2 * margin;
  if (growsWidth) return {static_cast<int>(length), static_cast<int>(h0)};
  return {static_cast<int>(w0), static_cast<int>(length)};
}

bool Coloring::stillBusyWithOtherDrawing() {
  auto frame = static_cast<int64_t>(eng::Time::frameCount());
  WindowManager::ScreenType screen = WindowManager::Instance()->ActiveScreen();
  bool refused = busyLoadingCanvasScreen || busyImportingColoringPage || frameForLastAction == frame ||
                 screen == WindowManager::ScreenType::canvas || screen == WindowManager::ScreenType::MandalCreator;
  frameForLastAction = frame;
  return refused;
}

void Coloring::prepareLoadingNewDrawing() {
  CanvasBackground* layers = CanvasBackground::Instance();
  layers->SetVisibilityLoadedColoringPage(false);
  layers->SetVisibilityCleanColoringPage(false);
  layers->SetVisibiltyCleanColoringPageOffsetOverlay(false);
  layers->SetupDefaultCanvas();
  ZoomContainer::Instance()->SetDefaultMinZoomScale();
  DrawerMain::Instance()->SetBoolSaveNecessary(false);
  DrawerMain::Instance()->ClearCanvas();
}

// The advertising layer shows no adverts, so each opening goes on at once.
void Coloring::StartNormalColoring(std::shared_ptr<ColoringPageModel> coloringPage, bool /*tryShowInterstitial*/,
                                   bool shouldCheckAlreadyBusy) {
  eng::Log::Info("Start coloring");
  if (shouldCheckAlreadyBusy && stillBusyWithOtherDrawing()) return;
  if (!coloringPage) return;
  busyLoadingCanvasScreen = true;
  WindowManager::Instance()->BlockAllUserInput(true);
  StartRoutine(loadKleurplaatFromImagePostInterstitial(std::move(coloringPage)));
}

eng::Routine Coloring::loadKleurplaatFromImagePostInterstitial(std::shared_ptr<ColoringPageModel> coloringPage) {
  co_await eng::NextFrame{};
  WindowManager* windows = WindowManager::Instance();
  currentDrawing = std::make_unique<CurrentDrawingModel>();
  if (MainColorBarController* bar = MainColorBarController::Instance()) bar->ShowColorScrollExample();
  windows->SetCurrentScreenName(WindowManager::ScreenName::NormalColoring);

  bool canvasClear = true;
  if (coloringPage->IsSavedDrawing()) {
    eng::Log::Info(coloringPage->ColoringPageType == ColoringPageTypes::LoadedClearPage
                       ? "Loading previously saved Clear drawing."
                       : "Loading previously saved  coloring.");
    currentDrawing->ColoringPage = coloringPage;
    prepareLoadingNewDrawing();
    canvasClear = false;
  } else {
    eng::Log::Info("Loading fresh coloring page.");
    currentDrawing->ColoringPage = CopyCleanColoringPageForSaving(*coloringPage);
    prepareLoadingNewDrawing();
    currentDrawing->ColoringPage->ColoringPageType =
        coloringPage->IsCreatedMandala() ? ColoringPageTypes::CleanLoadedMandala : ColoringPageTypes::CleanColoringPage;
  }
  windows->SetCurrentScreenName(WindowManager::ScreenName::NormalColoring);
  windows->SwitchToPage(WindowManager::ScreenType::canvas);
  StartRoutine(loadKleurplaat(currentDrawing->ColoringPage));
  DrawerMain::Instance()->SetBoolCanvasClear(canvasClear);
  busyLoadingCanvasScreen = false;
}

std::shared_ptr<eng::Texture2D> Coloring::LoadLineArt(const ColoringPageModel& page, const std::string& path) {
  if (page.IsCreatedMandala()) {
    std::string name = page.ColoringPageType == ColoringPageTypes::ColoredLoadedMandala
                           ? SaveLoad::RemoveTimestampFromFilename(page.Name)
                           : page.Name;
    std::string file = SaveLoad::GetOriginalFolderBasedOnColoringType(ColoringPageTypes::CleanCreatedMandala) + name + ".png";
    eng::Log::Info((page.ColoringPageType == ColoringPageTypes::ColoredLoadedMandala ? "Load: saved mandala Clean Name: "
                                                                                     : "Load: saved mandala 2 Clean Name: ") +
                   file);
    return QuorvelIO::ImportImageToTexture(file, QuorvelIO::ImageEncoding::Any, eng::TextureFormat::RGBA32,
                                           eng::FilterMode::Point);
  }
  eng::Log::Info("TT2 Load: kleurplaat 2 full Name: " + path);
  std::shared_ptr<eng::Texture2D> lineArt =
      ColoringPageLineArt::GetTextureOfOriginalColoringPage(path, page.IsMysteryDrawing(), page.IsSavedDrawing());
  if (lineArt && lineArt->width() > 1200 && DeviceInfo::IsBadDevice()) {
    float factor = lineArt->width() / 1050.0f;
    lineArt->Resize(static_cast<int>(lineArt->width() / factor), static_cast<int>(lineArt->height() / factor));
  }
  return lineArt;
}

// A saved drawing has no picture to open here: its colours come back and the opening ends as a
// failure.
eng::Routine Coloring::loadKleurplaat(std::shared_ptr<ColoringPageModel> coloringPage) {
  CanvasBackground* layers = CanvasBackground::Instance();
  DrawerMain* drawer = DrawerMain::Instance();
  WindowManager* windows = WindowManager::Instance();
  std::string path = SaveLoad::GetOriginalFolderBasedOnColoringType(coloringPage->ColoringPageType) + coloringPage->Name;
  busyImportingColoringPage = true;
  co_await eng::NextFrame{};

  windows->BlockAllUserInput(true);
  ZoomContainer::Instance()->ResetZoom();
  drawer->SetDrawingEnabled(false);
  if (coloringPage->IsSavedDrawing()) {
    if (MainColorBarController* bar = MainColorBarController::Instance()) bar->LoadColorHystory(coloringPage->Name);
    eng::Log::Warning("Load: no kleurplaat texture..... break..");
    endLoadingFailed();
    co_return;
  }
  layers->SetVisibilityStampTextContainer(false);
  layers->SetVisibiltyCleanColoringPageOffsetOverlay(false);

  tempCleanColoringPage = LoadLineArt(*coloringPage, path);
  if (!tempCleanColoringPage) {
    endLoadingFailed();
    co_return;
  }
  currentDrawing->ColoringPageSizeInt = {tempCleanColoringPage->width(), tempCleanColoringPage->height()};

  layers->SetVisibilityCleanColoringPage(true);
  layers->SetCleanColoringPageTexture(tempCleanColoringPage);
  Vec2Int canvas = CanvasSizeForPage(currentDrawing->ColoringPageSizeInt, layers->DeviceMaxDrawingViewPortSizeInt,
                                     coloringPage->IsCreatedMandala());
  Vec2 size{static_cast<float>(canvas.x), static_cast<float>(canvas.y)};
  if (eng::Transform* layer = LineArtLayer()) layer->SetSizeDelta(size);
  if (eng::Transform* layer = LoadedLayer()) layer->SetSizeDelta(size);
  currentDrawing->SetCurrentDrawingSize(size);
  layers->SetupCanvasSizesCurrentColoringPage(LineArtLayer(), size);

  ScanForFloodfill();

  bool mystery = coloringPage->IsMysteryDrawing();
  layers->SetColoringPageAsMysteryPageOrNot(mystery);
  if (mystery) PopupManager::Instance()->CloseAllPopups();

  layers->SetVisibiltyCleanColoringPageOffsetOverlay(true);
  layers->SetVisibilityStampTextContainer(true);
  if (eng::Transform* layer = LineArtLayer()) ZoomContainer::Instance()->SetMinZoomFactor(layer);
  recordDrawingCorners();
  layers->StitchFrameBorderToColoringPage(LineArtLayer());
  busyImportingColoringPage = false;
  windows->BlockAllUserInput(false);
}

void Coloring::endLoadingFailed() {
  busyImportingColoringPage = false;
  busyLoadingCanvasScreen = false;
  WindowManager::Instance()->BlockAllUserInput(false);
}

void Coloring::recordDrawingCorners() {
  eng::Transform* layer = LineArtLayer();
  if (!layer) return;
  currentDrawing->DrawingWorldSpaceCornersZoomedOut = SceneHelper::GetWorldCorners(layer);
  currentDrawing->DrawingScreenSpaceCornersZoomedOut = SceneHelper::GetScreenSpaceCorners(layer);
}

void Coloring::ScanForFloodfill() {
  Vec2Int canvas = currentDrawing->DrawingSizeInt;
  size_t count = static_cast<size_t>(canvas.x) * static_cast<size_t>(canvas.y);
  boolReadingColor.assign(count, 0);
  FillDrawer* fill = FillDrawer::Instance();
  DrawerMain* drawer = DrawerMain::Instance();
  fill->ResetFillArrays(boolReadingColor, canvas);

  const eng::Texture2D& page = *tempCleanColoringPage;
  int w = page.width(), h = page.height();
  int mx = (canvas.x - w) / 2, my = (canvas.y - h) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int cx = mx + x, cy = my + y;
      if (page.GetPixel32(x, y).a > LINE_ALPHA_THRESHOLD && cx >= 0 && cx < canvas.x && cy >= 0 && cy < canvas.y)
        boolReadingColor[static_cast<size_t>(cy) * canvas.x + cx] = 1;
    }

  fill->initProcessColor(boolReadingColor);
  drawer->ChangeDrawingModeToFill(true);
  drawer->SetDrawingEnabled(true);
  drawer->SetFloodfillEnabled(true);
  WindowManager::Instance()->ActivateDrawingToolButton("Fill", false);
}

void Coloring::ShowClearCanvas() {
  eng::Log::Info("Test1: Show Clear Canvas");
  if (stillBusyWithOtherDrawing()) return;
  WindowManager* windows = WindowManager::Instance();
  CanvasBackground* layers = CanvasBackground::Instance();
  DrawerMain* drawer = DrawerMain::Instance();
  windows->BlockAllUserInput(true);
  busyLoadingCanvasScreen = true;
  windows->SetCurrentScreenName(WindowManager::ScreenName::EmptyColoringPage);

  prepareLoadingNewDrawing();
  currentDrawing = std::make_unique<CurrentDrawingModel>();
  currentDrawing->ColoringPage = std::make_shared<ColoringPageModel>("ClearColoring", ColoringPageTypes::CleanClearPage);
  currentDrawing->SetCurrentDrawingSize(ViewportSize());
  windows->SwitchToPage(WindowManager::ScreenType::canvas);
  if (MainColorBarController* bar = MainColorBarController::Instance()) bar->ShowColorScrollExample();
  tempCleanColoringPage.reset();
  layers->SetCleanColoringPageTexture(nullptr);
  if (eng::Transform* layer = LineArtLayer()) layer->SetSizeDelta(ViewportSize());
  layers->SetupCanvasSizesCurrentColoringPage(LineArtLayer(), ViewportSize());
  recordDrawingCorners();
  drawer->SetFloodfillEnabled(false);
  drawer->ChangeDrawingModeToLine(true);
  windows->ActivateDrawingToolButton("Line", false);
  drawer->SetDrawingEnabled(true);
  currentDrawing->ColoringPage->ColoringPageType = ColoringPageTypes::CleanClearPage;
  windows->BlockAllUserInput(false);
  busyLoadingCanvasScreen = false;
}

// The pick is made from the theme's page table: uniformly among all but the last page (the only
// page when there is one).
std::shared_ptr<ColoringPageModel> Coloring::GetRandomCleanColoringPage() {
  const auto& pages = SettingsTheme::ColoringPagesInCategory();
  if (pages.empty()) return nullptr;
  if (!random) {
    std::optional<uint64_t> seed = AppOptions::Get().seed;
    random = std::make_unique<std::mt19937_64>(seed ? *seed : std::random_device{}());
  }
  size_t last = pages.size() > 1 ? pages.size() - 2 : 0;
  size_t index = std::uniform_int_distribution<size_t>(0, last)(*random);
  return std::make_shared<ColoringPageModel>(pages[index].first, ColoringPageTypes::CleanColoringPage);
}

void Coloring::ShowMysteryCanvas() {
  if (stillBusyWithOtherDrawing()) return;
  WindowManager* windows = WindowManager::Instance();
  windows->BlockAllUserInput(true);
  busyLoadingCanvasScreen = true;
  std::shared_ptr<ColoringPageModel> page = GetRandomCleanColoringPage();
  if (!page) {
    eng::Log::Warning("Mystery: no page to pick from");
    endLoadingFailed();
    return;
  }
  currentDrawing = std::make_unique<CurrentDrawingModel>();
  currentDrawing->ColoringPage = page;
  page->ColoringPageType = ColoringPageTypes::CleanMysteryPage;
  prepareLoadingNewDrawing();
  windows->SwitchToPage(WindowManager::ScreenType::canvas);
  windows->SetCurrentScreenName(WindowManager::ScreenName::Mystery);
  DrawerMain::Instance()->SetDrawingEnabled(false);
  StartRoutine(loadKleurplaat(page));
  DrawerMain::Instance()->ChangeDrawingModeToFill(true);
  windows->ActivateDrawingToolButton("Fill", false);
  busyLoadingCanvasScreen = false;
}
