// The colouring session: opens a catalogue page, a blank page or a mystery page on the canvas,
// chooses the canvas size, fills the canvas layers and builds the per-pixel line map the region
// fill works on.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "session/CurrentDrawingModel.h"

namespace eng {
class Texture2D;
}
class ColoringPageModel;

class Coloring : public Singleton<Coloring> {
 public:
  // Line art is where a page pixel's alpha is above this.
  static constexpr uint8_t LINE_ALPHA_THRESHOLD = 150;

  void StartNormalColoring(std::shared_ptr<ColoringPageModel> coloringPage, bool tryShowInterstitial,
                           bool shouldCheckAlreadyBusy);
  void ShowClearCanvas();
  void ShowMysteryCanvas();

  // One flag per canvas pixel (W * H, row 0 at the bottom): 1 where the page has line art.
  const std::vector<uint8_t>& BoolReadingColor() const { return boolReadingColor; }
  CurrentDrawingModel* CurrentDrawing() const { return currentDrawing.get(); }
  bool BusyLoadingColoringPage() const { return busyLoadingCanvasScreen || busyImportingColoringPage; }

  // Beyond this many times the page's area (with margins) the canvas stops following the viewport.
  static constexpr int MAX_CANVAS_AREA_FACTOR = 4;

  // The canvas size of a fresh page: the page plus 5 % margins (none for a created mandala),
  // grown to the viewport's shape, but along one axis only up to MAX_CANVAS_AREA_FACTOR times the
  // page's length, with the page kept whole and centred.
  static eng::Vec2Int CanvasSizeForPage(eng::Vec2Int pageSize, eng::Vec2Int viewportSize, bool createdMandala);

 private:
  bool stillBusyWithOtherDrawing();
  void prepareLoadingNewDrawing();
  eng::Routine loadKleurplaatFromImagePostInterstitial(std::shared_ptr<ColoringPageModel> coloringPage);
  eng::Routine loadKleurplaat(std::shared_ptr<ColoringPageModel> coloringPage);
  std::shared_ptr<eng::Texture2D> LoadLineArt(const ColoringPageModel& page, const std::string& path);
  std::shared_ptr<ColoringPageModel> GetRandomCleanColoringPage();
  void ScanForFloodfill();
  void recordDrawingCorners();
  void endLoadingFailed();

  std::unique_ptr<CurrentDrawingModel> currentDrawing = std::make_unique<CurrentDrawingModel>();
  std::shared_ptr<eng::Texture2D> tempCleanColoringPage;
  std::vector<uint8_t> boolReadingColor;
  bool busyLoadingCanvasScreen = false;
  bool busyImportingColoringPage = false;
  int64_t frameForLastAction = -1;
  std::unique_ptr<std::mt19937_64> random;
};
