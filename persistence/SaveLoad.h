// Saving and loading drawings. The scene singleton saves the open drawing when the user leaves the
// canvas, when the app is paused and when the window closes: it captures the paint layer and the
// finished drawing through the saving camera, writes them with the stamp and text records as one
// commit (SaveLoadCommit.h), and reopens saved drawings, page line art and thumbnails (these through
// a paced queue). The static operations say how saved drawings lie on disk: the folder of each page
// kind, base names with time stamps, the files of one drawing and the listings the gallery reads,
// the record files and the stored keys that go with them; they need no scene.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/ColoringPageModel.h"
#include "catalogue/ColoringPageTypes.h"
#include "core/Singleton.h"
#include "persistence/QuorvelIO.h"
#include "persistence/StampSaveObject.h"
#include "persistence/TextSaveObject.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace eng {
class Camera;
class GameObject;
class RenderTexture;
class Sprite;
class Texture2D;
}  // namespace eng
class CurrentDrawingModel;
class InputKeyManager;
class SaveCommit;
// The screen manager's (session/WindowManager.h).
enum class ScreenType : int32_t;
enum class ScreenName : int32_t;

// The parts of a canvas of width W and height H that the saving camera's picture is cut into.
struct CaptureRectangles {
  eng::RectInt canvas;  // (0, 0, W, H)
  eng::RectInt share;   // (round(0.02 W), 0, round(0.96 W), round(0.97 H))
  eng::RectInt puzzle;  // the centred square of the shorter side, along the longer one
  static CaptureRectangles ForCanvas(int width, int height);
};

class SaveLoad : public Singleton<SaveLoad>, public ThumbnailSource {
 public:
  static inline const std::string SUB_DIRECTORY_BLANK = "clear";
  static inline const std::string SUB_DIRECTORY_MYSTERY = "mystery";
  static inline const std::string SUB_DIRECTORY_CREATED_MANDALA_CLEAN = "createdMandala";
  static inline const std::string SUB_DIRECTORY_CREATED_MANDALA_COLORED = "coloredMandala";
  static inline const std::string SUB_DIRECTORY_CACHE = "cache";

  // Stored settings.
  static inline const std::string DELETED_COLORING_PAGES_KEY = "DeletedColoringPages";
  static inline const std::string REMOVED_THUMBNAILS_KEY = "RemovedThumbnails";

  // Listed name (folder + "/" + file name, the bare file name in the root) and last write time.
  using FileListing = std::vector<std::pair<std::string, QuorvelIO::Clock::time_point>>;

  // The five folders, created when missing; false when one cannot be made.
  static bool CreateSavingFolders();

  static std::string GetOriginalFolderBasedOnColoringType(ColoringPageTypes coloringPageType);
  static ColoringPageTypes GetTypeOfSavedColoringPageByFolder(std::string_view fullPath);
  // The kind a page becomes at its first save; kinds already saved stay.
  static ColoringPageTypes SavedKindOf(ColoringPageTypes coloringPageType);
  static std::string RemoveTimestampFromFilename(std::string_view filename);

  // "yy_MM_dd_HH_mm_ss" of a local time.
  static std::string GetTimestamp(const std::tm& localTime);
  // "mandala_" and round(randomFraction x 1e9), halves to even; randomFraction in [0, 1].
  static std::string GetNameForCreatedMandala(double randomFraction);
  // The base name for saving a page of this kind and name at `localTime`.
  static std::string GetColoringFileName(ColoringPageTypes coloringPageType, std::string_view pageName,
                                         const std::tm& localTime, double randomFraction);
  // The same for now, with a fresh random fraction.
  static std::string GetColoringFileName(ColoringPageTypes coloringPageType, std::string_view pageName);

  // Whether a page name taken from files or settings may name files: refused (with a log line)
  // when it has a ".." part, starts with "/" or a drive letter, or is empty.
  static bool IsSafeName(std::string_view name);

  // Pictures as RAW files unless the remote setting says otherwise or the build is a beta build.
  static bool UseRawPictureForm(bool saveAsRaw);

  // File suffixes after P (folder prefix + base name).
  static const std::vector<std::string>& FilesRemovedBeforePictureForm();
  static const std::vector<std::string>& FilesRemovedBeforeRawForm();
  static const std::vector<std::string>& FilesOfSavedDrawing();
  // Deletes P + each suffix; true when every file is gone.
  static bool DeleteFiles(std::string_view p, const std::vector<std::string>& suffixes);

  static FileListing getSavedDrawingFileNames();
  static FileListing GetCreatedMandalaColoringpageFileNames();

  // Every file of the saved drawing, its "_share" pictures first: while one of them stays the
  // drawing is still listed, so then nothing else is touched. False for a refused name or a
  // "_share" picture that could not be deleted; the other files' failures are only logged.
  static bool DeleteSavedDrawing(ColoringPageTypes coloringPageType, std::string_view name);
  // What a failed save may have left under save path `name` (and `mandalaname` for the design's
  // own picture and thumbnails).
  static void cleanupFailedSave(std::string_view name, std::string_view mandalaname);

  // The record files P + ".xml" and P + "_text.xml", written atomically.
  static bool WriteStampRecordsFile(std::string_view p, const std::vector<StampSaveObject>& stamps);
  static bool WriteTextRecordsFile(std::string_view p, const std::vector<TextSaveObject>& texts);
  // A missing or damaged file reads as no records, with a log line.
  static std::vector<StampSaveObject> ReadStampRecordsFile(std::string_view p);
  static std::vector<TextSaveObject> ReadTextRecordsFile(std::string_view p);

  // Stamp i takes its stacking order before text i, so the two lists share one sequence from 0.
  static void AssignSortingOrders(std::vector<StampSaveObject>& stamps, std::vector<TextSaveObject>& texts);
  // The root and the saving folders, where a drawing's files and their temporaries may lie.
  static const std::vector<std::string>& SavingFolders();

  // Raised after a drawing's files were committed: its save path, kind and finished picture.
  static inline eng::Event<const std::string&, ColoringPageTypes, const std::shared_ptr<eng::Sprite>&> OnColoringSaved;

  // Scene values: the camera that sees exactly the drawing for capturing it, and the main view's.
  eng::Camera* savingCamera = nullptr;
  eng::Camera* mainCamera = nullptr;

  // The saving camera's target and the pictures cut from it, for the open drawing's size.
  std::shared_ptr<eng::RenderTexture> renderTexture;
  std::shared_ptr<eng::Texture2D> sharingTexture;
  std::shared_ptr<eng::Texture2D> puzzleTexture;
  CaptureRectangles rectangles;

  SaveLoad();
  ~SaveLoad() override;
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  bool WantsUpdate() const override { return false; }

  bool BusySaving() const { return busySaving; }
  // A save runs, or a background write to a file of save path P (folder prefix + base name) has not
  // ended; deleting the drawing then could let a late rename bring a file back.
  bool WritingDrawing(std::string_view savePath) const;
  bool SavingSuccess() const { return savingSuccess; }
  bool IsColoringPageSavedInThisSession() const { return savedInThisSession; }

  // Starts saving the open drawing (a routine); a request while a save runs is ignored.
  void SaveTotalDrawing(bool savingDueToScreenChange);
  // Finishes the save in progress now, blocking until its writes end: the app may be stopped at
  // any moment once it is in the background.
  void FinishSaveNow();

  // Saves the creator's design under a new name and returns it; empty (with the notification) when
  // the design could not be written.
  std::string SaveCreatedMandala();
  bool SaveCreatedMandala(const std::string& naam);

  // The render target, the share and puzzle pictures and the rectangles for the open drawing.
  void setSavingTexturesAndRectangles();
  void setCanvasSizeAndRectangles();
  // The canvas rendered into the share or puzzle picture.
  void fetchTextureFullShare();
  void fetchTextureFullPuzzle();
  // Forgets the share and puzzle pictures, when the canvas frees its pictures.
  void RemoveUnUsedResources();

  // Loading. The paint layer of a saved drawing, whose size is the drawing's; null (with "Error
  // loading kleurplaat: no data.") when it is missing, damaged or of a size no canvas has.
  std::shared_ptr<eng::Texture2D> LoadSavedColoringPage(const ColoringPageModel& page);
  static std::vector<StampSaveObject> LoadStampsOfColoringPage(const ColoringPageModel& page);
  static std::vector<TextSaveObject> LoadTextsOfColoringPage(const ColoringPageModel& page);
  // The line art of a page from the packed resources ("ColoringPages/1024/", then
  // "DeprecatedColoringPages/1024/"), then a daily page's "daily/" file (drawn again, with a log
  // line, when it is missing or damaged), else a picture below the data folder (the created designs).
  // A saved mystery drawing's name starts with "mystery/", which `doMystery` with
  // `doLoadSavedDrawing` cuts off when present.
  static std::shared_ptr<eng::Texture2D> GetTextureOfOriginalColoringPage(std::string_view filenameColoringPage,
                                                                          bool doMystery, bool doLoadSavedDrawing);
  // Pictures smaller than this on a side are no page (and leave the fill no room for its guard rows).
  static constexpr int MIN_PAGE_SIDE = 10;

  // Thumbnails.
  static constexpr float TOUCH_PAUSE_SECONDS = 0.4f;
  static constexpr float TOUCH_PAUSE_SECONDS_WEAK_DEVICE = 1.0f;
  // The index's thumbnail width, until the index sets its own.
  int ThumbnailSize = 300;
  std::shared_ptr<eng::Sprite> LoadOriginalThumbnail(ColoringPageModel& coloringPage, int width);
  std::shared_ptr<eng::Sprite> LoadSavedColoringThumbnail(ColoringPageModel& coloringPage);
  void LoadThumbmailInBatch(std::shared_ptr<ColoringPageModel> coloringPage, bool priorityDownload);
  void StopBatchedDownloads() { batchedThumbnailsToDownload.clear(); }
  bool ThumbBatchLoaderRunning() const { return thumbBatchLoaderRunning; }
  size_t QueuedThumbnails() const { return batchedThumbnailsToDownload.size(); }
  // Deletes the old "_total" pictures of the given saved drawings.
  static void RemoveAllThumbnailsOfSavedPages(const std::vector<std::shared_ptr<ColoringPageModel>>& savedPages);

  // ThumbnailSource
  void Queue(std::shared_ptr<ColoringPageModel> page, bool priority) override;
  std::shared_ptr<eng::Sprite> LoadNow(ColoringPageModel& page) override;

 private:
  struct SaveInProgress {
    uint64_t id = 0;
    bool savingDueToScreenChange = false;
    // The screen the drawing was coloured on, to come back to when a save on leaving fails.
    ScreenName coloringScreen{};
    std::shared_ptr<ColoringPageModel> page;
    std::unique_ptr<SaveCommit> commit;
    std::vector<std::string> otherFormFiles;
    std::shared_ptr<eng::Texture2D> finished;
    SaveInProgress();
    ~SaveInProgress();
  };

  eng::Routine SaveRoutine(bool savingDueToScreenChange, uint64_t id);
  bool SkipsWriting() const;
  void StageSave(SaveInProgress& save, CurrentDrawingModel& drawing);
  // Captures the paint layer and the finished drawing and stages their files; false when a picture
  // cannot be made or staged.
  bool ProcessSaveDrawing(SaveInProgress& save);
  // Stages the two record files of the drawing.
  bool SaveStampsAndTexts(SaveInProgress& save);
  void FinishSave();
  void SaveSucceeded(const SaveInProgress& save);
  void SaveFailed(const SaveInProgress& save);
  void OnBeforeScreenChange(ScreenType from, ScreenType to);
  void OnCloseRequested();
  eng::Routine CloseAfterSave(int token);
  void ListenToTouchDown(bool listen);
  void OnTouchDown();
  eng::Routine ThumbBatchLoader();
  bool RenderTextureFitsCanvas() const;
  bool PrepareCapture();
  void Capture(const eng::RectInt& source, eng::Texture2D& into);
  void CaptureAtZoomOne(const eng::RectInt& source, std::shared_ptr<eng::Texture2D>& into);
  void EndCapture();

  bool busySaving = false;
  bool savingSuccess = true;
  bool savedInThisSession = false;
  std::unique_ptr<SaveInProgress> saveInProgress;
  eng::RoutineHandle saveRoutine;
  uint64_t saveCount = 0;

  eng::Ref<InputKeyManager> touchSource;
  std::deque<std::shared_ptr<ColoringPageModel>> batchedThumbnailsToDownload;
  bool thumbBatchLoaderRunning = false;
  double waitBatchDownloadUntilRealTimeSeconds = 0;
};
