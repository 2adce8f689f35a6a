// Opening drawings on the canvas: a catalogue page, a saved drawing, a blank page or a mystery page.
// In order: the canvas size and the busy check; StartNormalColoring and its routine; saved drawings
// (the blank one, the paint picture and how it fits the page, the records); the page-loading
// routine; the line map; blank and mystery pages.
#include "session/Coloring.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "canvas/CanvasBackground.h"
#include "canvas/DrawerMain.h"
#include "canvas/FillDrawer.h"
#include "canvas/ZoomContainer.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/AdvertisingManager.h"
#include "chrome/Analytics.h"
#include "chrome/DeviceInfo.h"
#include "chrome/PopupManager.h"
#include "chrome/SettingsTheme.h"
#include "colour/MainColorBarController.h"
#include "core/SceneHelper.h"
#include "creator/MandalaCreator.h"
#include "decorations/DecorationRecords.h"
#include "decorations/StampDrawer.h"
#include "decorations/TextDrawer.h"
#include "persistence/QuorvelIO.h"
#include "persistence/SaveLoad.h"
#include "persistence/StampSaveObject.h"
#include "persistence/TextSaveObject.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "session/WindowManager.h"

using eng::Vec2;
using eng::Vec2Int;

namespace {

// Null when the background has no line-art renderer, so callers test it before they resize or
// measure the layer.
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

}  // namespace

// Adds the margins, then widens one axis until the canvas has the viewport's shape. A 1000x1000
// page on a 1080x1920 viewport: margins of 50 give 1100x1100, the shape asks for a height of
// 1955.6, the extra margin is ceil(427.8) = 428 on both ends, and the result is 1100x1956. Margins
// are added in pairs, so canvas minus page stays even and the page can be centred on whole pixels.
Vec2Int Coloring::CanvasSizeForPage(Vec2Int pageSize, Vec2Int viewportSize, bool createdMandala) {
  int mx = createdMandala ? 0 : static_cast<int>(std::ceil(pageSize.x * 0.05));
  int my = createdMandala ? 0 : static_cast<int>(std::ceil(pageSize.y * 0.05));
  double w0 = pageSize.x + 2 * mx, h0 = pageSize.y + 2 * my;
  // Without a viewport there is no shape to follow, and the division below would be by zero; the
  // page with its margins is the answer.
  if (viewportSize.x <= 0 || viewportSize.y <= 0) return {static_cast<int>(w0), static_cast<int>(h0)};
  double a = static_cast<double>(viewportSize.y) / viewportSize.x;
  // a * w0 is the height the viewport's shape gives at the present width. If that is less than the
  // height already there, the width has to grow instead.
  bool growsWidth = a * w0 < h0;
  double length = growsWidth ? w0 : h0;
  double margin = std::ceil(((growsWidth ? h0 / a : a * w0) - length) * 0.5);
  // Rounding down keeps the stretched axis within the limit: for a length of 1100 the margin stops
  // at 1650, which makes 4400, four times the length.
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

// Asking has a side effect: the frame number is stored even when the answer is a refusal, so a
// second request in the same frame is turned down. The comparison must therefore come before the
// assignment. Requests are also refused while the canvas or the creator is the active screen, so
// one has to leave it before opening another drawing.
bool Coloring::stillBusyWithOtherDrawing() {
  auto frame = static_cast<int64_t>(eng::Time::frameCount());
  WindowManager::ScreenType screen = WindowManager::Instance()->ActiveScreen();
  bool refused = busyLoadingCanvasScreen || busyImportingColoringPage || frameForLastAction == frame ||
                 screen == WindowManager::ScreenType::canvas || screen == WindowManager::ScreenType::MandalCreator;
  frameForLastAction = frame;
  return refused;
}

// Hides the picture layers and wipes the canvas, so nothing of the previous drawing shows while
// the next one loads. The loaders switch on the layers they need once these have their content.
// The save flag is dropped here too, so anything worth keeping must be saved before this call.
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
void Coloring::StartNormalColoring(std::shared_ptr<ColoringPageModel> coloringPage, bool tryShowInterstitial,
                                   bool shouldCheckAlreadyBusy) {
  eng::Log::Info("Start coloring");
  // With shouldCheckAlreadyBusy false the check is skipped altogether, and the frame number is not
  // stored either.
  if (shouldCheckAlreadyBusy && stillBusyWithOtherDrawing()) return;
  // Tested before the flag and the input lock are set, so a null page leaves nothing to undo.
  if (!coloringPage) return;
  // Set before the advert step, because `open` may run later; until then the flag refuses other
  // openings. The routines that follow release both the flag and the input lock.
  busyLoadingCanvasScreen = true;
  WindowManager::Instance()->BlockAllUserInput(true);
  // The page is moved out of the callback when it runs, so `open` is good for one call.
  auto open = [this, page = std::move(coloringPage)]() mutable {
    StartRoutine(loadKleurplaatFromImagePostInterstitial(std::move(page)));
  };
  if (tryShowInterstitial)
    AdvertisingManager::ShowInterstitial(AdvertMoment::BeforeColoring, open);
  else
    open();
}

// Decides which of three ways a page goes: a saved blank drawing, a saved coloured page or a fresh
// page. The page is taken by value so that the routine keeps it alive across its wait.
eng::Routine Coloring::loadKleurplaatFromImagePostInterstitial(std::shared_ptr<ColoringPageModel> coloringPage) {
  co_await eng::NextFrame{};
  WindowManager* windows = WindowManager::Instance();
  // This frees the previous model, so a pointer taken earlier from CurrentDrawing() must not be
  // used after this point.
  currentDrawing = std::make_unique<CurrentDrawingModel>();
  if (MainColorBarController* bar = MainColorBarController::Instance()) bar->ShowColorScrollExample();
  windows->SetCurrentScreenName(WindowManager::ScreenName::NormalColoring);

  bool canvasClear = true;
  // A blank drawing has no line art to load, so it bypasses loadKleurplaat. loadSavedClearDrawing
  // releases the busy flag and the input lock itself, on success and on failure, which is why this
  // branch can simply return.
  if (coloringPage->ColoringPageType == ColoringPageTypes::LoadedClearPage) {
    eng::Log::Info("Loading previously saved Clear drawing.");
    currentDrawing->ColoringPage = coloringPage;
    prepareLoadingNewDrawing();
    loadSavedClearDrawing();
    co_return;
  }
  if (coloringPage->IsSavedDrawing()) {
    eng::Log::Info("Loading previously saved  coloring.");
    currentDrawing->ColoringPage = coloringPage;
    prepareLoadingNewDrawing();
    canvasClear = false;
  } else {
    eng::Log::Info("Loading fresh coloring page.");
    // A fresh drawing works on its own record, so the index's page keeps its tiles and thumbnail.
    currentDrawing->ColoringPage = InitColoringpageIndex::CopyCleanColoringPageForSaving(coloringPage);
    prepareLoadingNewDrawing();
    // The type is written to the copy, while the question whether it is a created mandala goes to
    // the original. It must be set before loadKleurplaat starts, which derives the folder and the
    // way of loading from it.
    currentDrawing->ColoringPage->ColoringPageType =
        coloringPage->IsCreatedMandala() ? ColoringPageTypes::CleanLoadedMandala : ColoringPageTypes::CleanColoringPage;
  }
  windows->SetCurrentScreenName(WindowManager::ScreenName::NormalColoring);
  windows->SwitchToPage(WindowManager::ScreenType::canvas);
  StartRoutine(loadKleurplaat(currentDrawing->ColoringPage));
  DrawerMain::Instance()->SetBoolCanvasClear(canvasClear);
  // The load itself goes on under busyImportingColoringPage, which loadKleurplaat sets before its
  // first wait. The input lock stays on until that routine ends.
  busyLoadingCanvasScreen = false;
}

// A saved blank drawing is its picture alone: no line art, no line map, the line tool.
void Coloring::loadSavedClearDrawing() {
  WindowManager* windows = WindowManager::Instance();
  CanvasBackground* layers = CanvasBackground::Instance();
  DrawerMain* drawer = DrawerMain::Instance();
  const ColoringPageModel& page = *currentDrawing->ColoringPage;
  windows->SwitchToPage(WindowManager::ScreenType::canvas);
  windows->SetCurrentScreenName(WindowManager::ScreenName::EmptyColoringPage);
  // Drops the line art and the map of the drawing opened before; fill is turned off below, as
  // there are no lines to bound a region.
  tempCleanColoringPage.reset();
  boolReadingColor.clear();
  layers->SetCleanColoringPageTexture(nullptr);
  drawer->SetFloodfillEnabled(false);
  drawer->SetDrawingEnabled(true);
  std::shared_ptr<eng::Texture2D> picture = LoadSavedPicture(page);
  // The flags and the input lock were set by the caller, so leaving without endLoadingFailed would
  // keep the app locked.
  if (!picture) {
    endLoadingFailed();
    return;
  }
  Vec2 size{static_cast<float>(picture->width()), static_cast<float>(picture->height())};
  layers->SetLoadedColoringPage(std::move(picture), {0, 0, 0});
  // The line-art layer gets the picture's size although it has no texture here, because
  // recordDrawingCorners measures that layer.
  if (eng::Transform* layer = LineArtLayer()) layer->SetSizeDelta(size);
  if (eng::Transform* layer = LoadedLayer()) layer->SetSizeDelta(size);
  layers->SetupCanvasSizesCurrentColoringPage(LoadedLayer(), size);
  RestoreRecords(page);
  FitViewToLayer(LoadedLayer());
  drawer->ChangeDrawingModeToLine(true);
  windows->ActivateDrawingToolButton("Line", false);
  drawer->SetBoolCanvasClear(false);
  layers->SetVisibilityLoadedColoringPage(true);
  layers->SetVisibilityStampTextContainer(true);
  busyLoadingCanvasScreen = false;
  windows->BlockAllUserInput(false);
  if (SettingsTheme::DoShowZoomExplain()) PopupManager::Instance()->ShowZoomExplain(true);
}

// The colour history comes back with the picture; null when there is no usable picture.
std::shared_ptr<eng::Texture2D> Coloring::LoadSavedPicture(const ColoringPageModel& page) {
  // The colours are looked up by the page's name and requested before the picture is checked, so
  // they are loaded even if the picture turns out to be missing.
  if (MainColorBarController* bar = MainColorBarController::Instance()) bar->LoadColorHystory(page.Name);
  SaveLoad* saving = SaveLoad::Instance();
  std::shared_ptr<eng::Texture2D> picture = saving ? saving->LoadSavedColoringPage(page) : nullptr;
  if (!picture) {
    eng::Log::Warning("Load: no kleurplaat texture..... break..");
    return nullptr;
  }
  // Final for a blank drawing. loadKleurplaat sets the size again later, since fitting an old
  // picture to its page may change it.
  currentDrawing->SetCurrentDrawingSize({static_cast<float>(picture->width()), static_cast<float>(picture->height())});
  return picture;
}

// Finds the uncoloured page in one of two places: a created mandala is read from the folder of
// clean created mandalas, any other page through SaveLoad with the given path. Null means the page
// cannot be opened, and loadKleurplaat then gives up.
std::shared_ptr<eng::Texture2D> Coloring::LoadLineArt(const ColoringPageModel& page, const std::string& path) {
  if (page.IsCreatedMandala()) {
    // A coloured mandala is saved under its design's name plus a timestamp; removing the timestamp
    // leads back to the clean design.
    std::string name = page.ColoringPageType == ColoringPageTypes::ColoredLoadedMandala
                           ? SaveLoad::RemoveTimestampFromFilename(page.Name)
                           : page.Name;
    std::string file = SaveLoad::GetOriginalFolderBasedOnColoringType(ColoringPageTypes::CleanCreatedMandala) + name + ".png";
    eng::Log::Info((page.ColoringPageType == ColoringPageTypes::ColoredLoadedMandala ? "Load: saved mandala Clean Name: "
                                                                                     : "Load: saved mandala 2 Clean Name: ") +
                   file);
    // The name becomes part of a file path, so it has to pass this test before the file is read.
    if (!SaveLoad::IsSafeName(name)) return nullptr;
    return QuorvelIO::ImportImageToTexture(file, QuorvelIO::ImageEncoding::Any, eng::TextureFormat::RGBA32,
                                           eng::FilterMode::Point);
  }
  eng::Log::Info("TT2 Load: kleurplaat 2 full Name: " + path);
  std::shared_ptr<eng::Texture2D> lineArt =
      SaveLoad::GetTextureOfOriginalColoringPage(path, page.IsMysteryDrawing(), page.IsSavedDrawing());
  // On weak devices a wide page is brought down to a width of 1050 with its proportions kept:
  // 2100x2800 has factor 2 and becomes 1050x1400. This happens before the page size is recorded,
  // so the canvas and the line map follow the smaller size. Created mandalas have returned above
  // and keep their size.
  if (lineArt && lineArt->width() > 1200 && DeviceInfo::IsBadDevice()) {
    float factor = lineArt->width() / 1050.0f;
    lineArt->Resize(static_cast<int>(lineArt->width() / factor), static_cast<int>(lineArt->height() / factor));
  }
  return lineArt;
}

Coloring::SavedDrawingFit Coloring::FitSavedDrawing(Vec2Int savedSize, Vec2Int pageSize, bool createdMandala) {
  // One matching axis is enough, because CanvasSizeForPage stretches just one and leaves the other
  // at about 1.1 times the page. A 1100x1956 picture of a 1000x1000 page matches by its width. The
  // tolerance of 2 absorbs the different rounding of the two formulas.
  auto nearExpected = [](int saved, int page) { return std::abs(saved - static_cast<int>(std::ceil(page * 1.1))) <= 2; };
  if (createdMandala || nearExpected(savedSize.x, pageSize.x) || nearExpected(savedSize.y, pageSize.y))
    return {true, savedSize, false, 0};
  double savedAspect = static_cast<double>(savedSize.x) / savedSize.y;
  double pageAspect = static_cast<double>(pageSize.x) / pageSize.y;
  // The axis on which the picture is narrower, compared with the page, is brought to page / 0.9;
  // the other then comes out at least as large in proportion, so the page is covered both ways.
  // For a 600x900 picture and a 1000x1000 page the scale is 1000 / 540 = 1.852.
  double scale = savedAspect < pageAspect ? pageSize.x / (0.9 * savedSize.x) : pageSize.y / (0.9 * savedSize.y);
  auto grown = [scale](int saved, int page) {
    int length = static_cast<int>(saved * scale);
    // An odd difference could not be split into two equal margins. In the example the width 1111
    // differs from 1000 by 111 and becomes 1112, while the height 1666 differs by 666 and stays.
    return std::abs(length - page) % 2 == 1 ? length + 1 : length;
  };
  Vec2Int size{grown(savedSize.x, pageSize.x), grown(savedSize.y, pageSize.y)};
  if (std::abs(size.x - savedSize.x) <= 2 && std::abs(size.y - savedSize.y) <= 2) return {false, savedSize, false, 0};
  return {false, size, true, 1};
}

// Resizes the texture in place. The caller shares the same texture and reads its width and height
// afterwards as the canvas size, so replacing it with a resized copy here would leave the caller
// with the old size.
void Coloring::PlaceSavedPicture(std::shared_ptr<eng::Texture2D> picture, Vec2Int pageSize, bool createdMandala) {
  SavedDrawingFit fit = FitSavedDrawing({picture->width(), picture->height()}, pageSize, createdMandala);
  eng::Log::Info(fit.newFormat ? "Load new format coloring" : "Load old format coloring");
  if (fit.resized) picture->Resize(fit.size.x, fit.size.y);
  CanvasBackground::Instance()->SetLoadedColoringPage(std::move(picture), {0, fit.offsetY, 0});
}

void Coloring::RestoreRecords(const ColoringPageModel& page) {
  AddStampsAndTextsToTheScene(SaveLoad::LoadTextsOfColoringPage(page), SaveLoad::LoadStampsOfColoringPage(page));
}

namespace {

template <class Tool>
Tool* ToolOn(const char* objectName) {
  // Inactive objects are searched too, so a tool that is switched off can still take its records
  // back. Null covers both a missing object and a missing component.
  eng::GameObject* object = eng::GameObject::FindIncludingInactive(objectName);
  return object ? object->GetComponent<Tool>() : nullptr;
}

}  // namespace

// Stamps and texts share one order sequence, so they come back in their saved stacking order; a
// record that cannot be restored is left out and the rest still come.
void Coloring::AddStampsAndTextsToTheScene(const std::vector<TextSaveObject>& texts,
                                           const std::vector<StampSaveObject>& stamps) {
  if (texts.empty() && stamps.empty()) return;
  StampDrawer* stampTool = ToolOn<StampDrawer>("stampDrawerObject");
  TextDrawer* textTool = ToolOn<TextDrawer>("textDrawerObject");
  // record.index counts within the list that isText selects, so it must not be used on the other
  // one. If a tool is missing, its records are logged and skipped one by one while the other
  // tool's still come back.
  for (const RecordInOrder& record : RestoreOrder(stamps, texts)) {
    if (record.isText) {
      if (!textTool || !textTool->DrawFromObject(texts[record.index]))
        eng::Log::Warning("Coloring: a saved text could not be restored; it is left out.");
    } else if (!stampTool || !stampTool->DrawFromObject(stamps[record.index])) {
      eng::Log::Warning("Coloring: the saved stamp \"" + stamps[record.index].spriteName +
                        "\" could not be restored; it is left out.");
    }
  }
}

// Loads a page with line art, fresh or saved: reads the pictures, settles the canvas size, sizes
// both layers to it, builds the line map and then shows the result. The caller must have set
// currentDrawing and the page's type. Both early exits go through endLoadingFailed, since input is
// blocked from the caller on.
eng::Routine Coloring::loadKleurplaat(std::shared_ptr<ColoringPageModel> coloringPage) {
  CanvasBackground* layers = CanvasBackground::Instance();
  DrawerMain* drawer = DrawerMain::Instance();
  WindowManager* windows = WindowManager::Instance();
  std::string path = SaveLoad::GetOriginalFolderBasedOnColoringType(coloringPage->ColoringPageType) + coloringPage->Name;
  // Raised before the wait, so a new opening is refused while this one is between frames.
  busyImportingColoringPage = true;
  co_await eng::NextFrame{};

  windows->BlockAllUserInput(true);
  ZoomContainer::Instance()->ResetZoom();
  drawer->SetDrawingEnabled(false);
  bool saved = coloringPage->IsSavedDrawing();
  std::shared_ptr<eng::Texture2D> savedPicture;
  // The saved picture is read first, so that a missing one ends the load before the line art is
  // touched.
  if (saved) {
    savedPicture = LoadSavedPicture(*coloringPage);
    if (!savedPicture) {
      endLoadingFailed();
      co_return;
    }
  }
  layers->SetVisibilityStampTextContainer(false);
  layers->SetVisibiltyCleanColoringPageOffsetOverlay(false);

  tempCleanColoringPage = LoadLineArt(*coloringPage, path);
  if (!tempCleanColoringPage) {
    if (saved) eng::Log::Warning("Load: no kleurplaat texture..... break..");
    endLoadingFailed();
    co_return;
  }
  // Taken from the texture as loaded, after any reduction for a weak device, because the canvas
  // size and the fit of a saved picture are both worked out from it.
  currentDrawing->ColoringPageSizeInt = {tempCleanColoringPage->width(), tempCleanColoringPage->height()};

  layers->SetVisibilityCleanColoringPage(true);
  layers->SetCleanColoringPageTexture(tempCleanColoringPage);
  Vec2Int canvas;
  // A saved picture dictates the canvas, so its size is read after PlaceSavedPicture has fitted
  // it. A fresh page has no picture yet and gets its canvas from the viewport's shape.
  if (saved) {
    PlaceSavedPicture(savedPicture, currentDrawing->ColoringPageSizeInt, coloringPage->IsCreatedMandala());
    canvas = {savedPicture->width(), savedPicture->height()};
  } else {
    canvas = CanvasSizeForPage(currentDrawing->ColoringPageSizeInt, layers->DeviceMaxDrawingViewPortSizeInt,
                               coloringPage->IsCreatedMandala());
  }
  Vec2 size{static_cast<float>(canvas.x), static_cast<float>(canvas.y)};
  if (eng::Transform* layer = LineArtLayer()) layer->SetSizeDelta(size);
  if (eng::Transform* layer = LoadedLayer()) layer->SetSizeDelta(size);
  // Must come before ScanForFloodfill, which takes the canvas size from currentDrawing.
  currentDrawing->SetCurrentDrawingSize(size);
  // The layer that carries the drawing is the measure for the canvas, the zoom limit and the
  // frame: the saved picture if there is one, otherwise the line art.
  eng::Transform* reference = saved ? LoadedLayer() : LineArtLayer();
  layers->SetupCanvasSizesCurrentColoringPage(reference, size);

  // Besides building the map this turns drawing back on, which was switched off at the start of
  // the routine, and selects the fill tool.
  ScanForFloodfill();
  if (saved) RestoreRecords(*coloringPage);

  bool mystery = coloringPage->IsMysteryDrawing();
  layers->SetColoringPageAsMysteryPageOrNot(mystery);
  if (mystery) PopupManager::Instance()->CloseAllPopups();

  layers->SetVisibiltyCleanColoringPageOffsetOverlay(true);
  layers->SetVisibilityStampTextContainer(true);
  Analytics::LogEvent("coloring_started", {"page", coloringPage->Name});
  if (saved) layers->SetVisibilityLoadedColoringPage(true);
  FitViewToLayer(reference);
  // Released at the very end, when the layers, the map and the view are ready for touches.
  busyImportingColoringPage = false;
  windows->BlockAllUserInput(false);
  if (SettingsTheme::DoShowZoomExplain()) PopupManager::Instance()->ShowZoomExplain(true);
}

// The zoom limits and the frame follow the layer; the corners are the line-art layer's.
void Coloring::FitViewToLayer(eng::Transform* layer) {
  // Without a layer the zoom limit stays as it was; the corners are still recorded and the frame
  // call still runs.
  if (layer) ZoomContainer::Instance()->SetMinZoomFactor(layer);
  recordDrawingCorners();
  CanvasBackground::Instance()->StitchFrameBorderToColoringPage(layer);
}

// Clears both flags whichever stage failed, so the callers need not know which one was set. If
// either stayed on, stillBusyWithOtherDrawing would refuse each later opening.
void Coloring::endLoadingFailed() {
  busyImportingColoringPage = false;
  busyLoadingCanvasScreen = false;
  WindowManager::Instance()->BlockAllUserInput(false);
}

void Coloring::recordDrawingCorners() {
  eng::Transform* layer = LineArtLayer();
  // Without a line-art layer the corners recorded before stay in the model.
  if (!layer) return;
  currentDrawing->DrawingWorldSpaceCornersZoomedOut = SceneHelper::GetWorldCorners(layer);
  currentDrawing->DrawingScreenSpaceCornersZoomedOut = SceneHelper::GetScreenSpaceCorners(layer);
}

// Builds the line map for the fill tool: starts from a map of zeros in canvas size, copies the
// page's opaque pixels into it at the centred position and hands it to FillDrawer. Needs
// tempCleanColoringPage and the drawing size in place.
void Coloring::ScanForFloodfill() {
  Vec2Int canvas = currentDrawing->DrawingSizeInt;
  // Both factors are widened before multiplying, so a large canvas does not overflow int.
  size_t count = static_cast<size_t>(canvas.x) * static_cast<size_t>(canvas.y);
  boolReadingColor.assign(count, 0);
  FillDrawer* fill = FillDrawer::Instance();
  DrawerMain* drawer = DrawerMain::Instance();
  fill->ResetFillArrays(boolReadingColor, canvas);

  const eng::Texture2D& page = *tempCleanColoringPage;
  int w = page.width(), h = page.height();
  // The page sits in the middle of the canvas. For a 1000x1000 page on 1100x1956 the margins are
  // 50 and 478, so page pixel (0, 0) lands at index 478 * 1100 + 50 = 525850.
  int mx = (canvas.x - w) / 2, my = (canvas.y - h) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int cx = mx + x, cy = my + y;
      // Alpha 150 still counts as empty and 151 as line. If the canvas is smaller than the page
      // the margins are negative, and the range tests drop the pixels that would fall outside the
      // map.
      if (page.GetPixel32(x, y).a > LINE_ALPHA_THRESHOLD && cx >= 0 && cx < canvas.x && cy >= 0 && cy < canvas.y)
        boolReadingColor[static_cast<size_t>(cy) * canvas.x + cx] = 1;
    }

  // Runs after the scan, because FillDrawer has so far been given just the empty map.
  fill->initProcessColor(boolReadingColor);
  drawer->ChangeDrawingModeToFill(true);
  drawer->SetDrawingEnabled(true);
  drawer->SetFloodfillEnabled(true);
  WindowManager::Instance()->ActivateDrawingToolButton("Fill", false);
}

// Opens a blank page within this one call, without a routine: there is nothing to load, so the
// flag and the input lock are released at the end of the method.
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
  currentDrawing->ColoringPage = InitColoringpageIndex::Instance()->CreateNewClearEmptyColoringSheet();
  currentDrawing->SetCurrentDrawingSize(ViewportSize());
  windows->SwitchToPage(WindowManager::ScreenType::canvas);
  if (MainColorBarController* bar = MainColorBarController::Instance()) bar->ShowColorScrollExample();
  tempCleanColoringPage.reset();
  layers->SetCleanColoringPageTexture(nullptr);
  // The empty line-art layer still gives the canvas its size and the corners their positions, so
  // it is stretched to the viewport.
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
  if (SettingsTheme::DoShowZoomExplain()) PopupManager::Instance()->ShowZoomExplain(true);
}

void Coloring::ShowCreatorCanvas() {
  eng::Log::Info("Test1: Show Creator Canvas start");
  if (stillBusyWithOtherDrawing()) return;
  eng::Log::Info("Test1: Show Creator Canvas not busy with other stuff: " + std::to_string(eng::Time::frameCount()));
  MandalaCreator* creator = MandalaCreator::InScene();
  // Checked before anything is locked or cleared, so a scene without a creator leaves the present
  // drawing as it is.
  if (!creator) {
    eng::Log::Warning("Test1: Show Creator Canvas: the scene has no mandala creator");
    return;
  }
  WindowManager* windows = WindowManager::Instance();
  CanvasBackground* layers = CanvasBackground::Instance();
  windows->BlockAllUserInput(true);
  busyLoadingCanvasScreen = true;
  prepareLoadingNewDrawing();
  currentDrawing = std::make_unique<CurrentDrawingModel>();
  currentDrawing->SetCurrentDrawingSize(ViewportSize());
  layers->SetupCanvasSizesCurrentColoringPage(LineArtLayer(), ViewportSize());
  // Called after the canvas has been given the viewport's size, and before the creator's screen is
  // shown.
  creator->CreateAllPointsInLines();
  windows->SwitchToPage(WindowManager::ScreenType::MandalCreator);
  tempCleanColoringPage.reset();
  layers->SetCleanColoringPageTexture(nullptr);
  recordDrawingCorners();
  DrawerMain::Instance()->SetDrawingEnabled(true);
  windows->BlockAllUserInput(false);
  busyLoadingCanvasScreen = false;
  if (SettingsTheme::DoShowZoomExplain()) PopupManager::Instance()->ShowZoomExplain(true);
}

// Any catalogue page of a content category, as a record of its own: the index's page stays as it is.
std::shared_ptr<ColoringPageModel> Coloring::GetRandomCleanColoringPage() {
  InitColoringpageIndex* index = InitColoringpageIndex::Instance();
  // Null when there is no index or it offers no page. The copy matters because ShowMysteryCanvas
  // changes the type of the page it receives.
  std::shared_ptr<ColoringPageModel> pick =
      index ? index->GetRandomCleanColoringPage(ColoringPageCategoryType::NormalContent) : nullptr;
  return pick ? InitColoringpageIndex::CopyCleanColoringPageForSaving(pick) : nullptr;
}

void Coloring::ShowMysteryCanvas() {
  if (stillBusyWithOtherDrawing()) return;
  WindowManager* windows = WindowManager::Instance();
  windows->BlockAllUserInput(true);
  busyLoadingCanvasScreen = true;
  std::shared_ptr<ColoringPageModel> page = GetRandomCleanColoringPage();
  if (!page) {
    eng::Log::Warning("Mystery: no page to pick from");
    // Input is already blocked and the flag set, so both have to be released here.
    endLoadingFailed();
    return;
  }
  currentDrawing = std::make_unique<CurrentDrawingModel>();
  currentDrawing->ColoringPage = page;
  // Set before loadKleurplaat starts, which chooses the source folder by this type and asks the
  // page whether it is a mystery drawing.
  page->ColoringPageType = ColoringPageTypes::CleanMysteryPage;
  prepareLoadingNewDrawing();
  windows->SwitchToPage(WindowManager::ScreenType::canvas);
  windows->SetCurrentScreenName(WindowManager::ScreenName::Mystery);
  // Drawing stays off while the page loads; ScanForFloodfill turns it on again once the line map
  // exists.
  DrawerMain::Instance()->SetDrawingEnabled(false);
  StartRoutine(loadKleurplaat(page));
  DrawerMain::Instance()->ChangeDrawingModeToFill(true);
  windows->ActivateDrawingToolButton("Fill", false);
  busyLoadingCanvasScreen = false;
}
