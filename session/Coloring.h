// The colouring session: opens a catalogue page, a blank page, a mystery page or a saved drawing on
// the canvas, chooses the canvas size, fills the canvas layers and builds the per-pixel line map
// the region fill works on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "session/CurrentDrawingModel.h"

namespace eng {
class Texture2D;
class Transform;
}  // namespace eng
class ColoringPageModel;
struct StampSaveObject;
struct TextSaveObject;

class Coloring : public Singleton<Coloring> {
 public:
  // Line art is where a page pixel's alpha is above this.
  static constexpr uint8_t LINE_ALPHA_THRESHOLD = 150;

  void StartNormalColoring(std::shared_ptr<ColoringPageModel> coloringPage, bool tryShowInterstitial,
                           bool shouldCheckAlreadyBusy);
  void ShowClearCanvas();
  void ShowMysteryCanvas();
  // The mandala creator on an empty design of the viewport's size.
  void ShowCreatorCanvas();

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

  // How a saved paint picture fits its page. New format: the picture is the canvas (about 1.1
  // times the page, or any size for a created mandala). Old format (a smaller canvas of earlier
  // versions): the picture grows to 1 / 0.9 of the page, keeping the difference to the page even,
  // and is resized and lifted one pixel when that changes it by more than 2.
  struct SavedDrawingFit {
    bool newFormat = true;
    eng::Vec2Int size;  // the canvas, and the picture's size once fitted
    bool resized = false;
    float offsetY = 0;  // the picture's local position in its layer
  };
  static SavedDrawingFit FitSavedDrawing(eng::Vec2Int savedSize, eng::Vec2Int pageSize, bool createdMandala);

  // Gives the saved records back to the stamp and text tools in their shared stacking order.
  void AddStampsAndTextsToTheScene(const std::vector<TextSaveObject>& texts, const std::vector<StampSaveObject>& stamps);

 private:
  bool stillBusyWithOtherDrawing();
  void prepareLoadingNewDrawing();
  eng::Routine loadKleurplaatFromImagePostInterstitial(std::shared_ptr<ColoringPageModel> coloringPage);
  eng::Routine loadKleurplaat(std::shared_ptr<ColoringPageModel> coloringPage);
  void loadSavedClearDrawing();
  std::shared_ptr<eng::Texture2D> LoadSavedPicture(const ColoringPageModel& page);
  void PlaceSavedPicture(std::shared_ptr<eng::Texture2D> picture, eng::Vec2Int pageSize, bool createdMandala);
  void RestoreRecords(const ColoringPageModel& page);
  std::shared_ptr<eng::Texture2D> LoadLineArt(const ColoringPageModel& page, const std::string& path);
  std::shared_ptr<ColoringPageModel> GetRandomCleanColoringPage();
  void ScanForFloodfill();
  void recordDrawingCorners();
  void FitViewToLayer(eng::Transform* layer);
  void endLoadingFailed();

  std::unique_ptr<CurrentDrawingModel> currentDrawing = std::make_unique<CurrentDrawingModel>();
  std::shared_ptr<eng::Texture2D> tempCleanColoringPage;
  std::vector<uint8_t> boolReadingColor;
  bool busyLoadingCanvasScreen = false;
  bool busyImportingColoringPage = false;
  int64_t frameForLastAction = -1;
};
