// How saved drawings lie on disk: the folder of each page kind, base names with time stamps, the
// files of one drawing and the listings the gallery reads, the stamp and text record files, and
// the stored keys that go with them. These operations need no scene.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/ColoringPageTypes.h"
#include "persistence/QuorvelIO.h"
#include "persistence/StampSaveObject.h"
#include "persistence/TextSaveObject.h"

class SaveLoad {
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
  static bool IsRunningAsBeta();

  // File suffixes after P (folder prefix + base name).
  static const std::vector<std::string>& FilesRemovedBeforePictureForm();
  static const std::vector<std::string>& FilesRemovedBeforeRawForm();
  static const std::vector<std::string>& FilesOfSavedDrawing();
  // Deletes P + each suffix; true when every file is gone.
  static bool DeleteFiles(std::string_view p, const std::vector<std::string>& suffixes);

  static FileListing getSavedDrawingFileNames();
  static FileListing GetCreatedMandalaColoringpageFileNames();

  // Every file of the saved drawing; false for a refused name.
  static bool DeleteSavedDrawing(ColoringPageTypes coloringPageType, std::string_view name);
  // A created design keeps its file; its name is added to "DeletedColoringPages".
  static bool DeleteCreatedMandala(std::string_view name);
  // A plain text search in "DeletedColoringPages", so a name that begins a deleted one counts too.
  static bool IsCreatedMandalaDeleted(std::string_view name);
  // What a failed save may have left under save path `name` (and `mandalaname` for the design's
  // own picture and thumbnails).
  static void cleanupFailedSave(std::string_view name, std::string_view mandalaname);

  // The record files P + ".xml" and P + "_text.xml", written atomically.
  static bool WriteStampRecordsFile(std::string_view p, const std::vector<StampSaveObject>& stamps);
  static bool WriteTextRecordsFile(std::string_view p, const std::vector<TextSaveObject>& texts);
  // A missing or damaged file reads as no records, with a log line.
  static std::vector<StampSaveObject> ReadStampRecordsFile(std::string_view p);
  static std::vector<TextSaveObject> ReadTextRecordsFile(std::string_view p);
};
