/*
 * Decides where a drawing's files live, what they are called and which of them belong together,
 * then lists, reads, writes and deletes them by those rules. A drawing is a path prefix (kind
 * folder plus base name), and its files are that prefix plus the suffixes in the lists below. The
 * kind picks the folder, a time stamp makes a fresh base name unique, and the "_share" picture
 * decides whether the drawing is listed. Kinds therefore go through SavedKindOf before a folder is
 * looked up for saving, and deletion starts with the "_share" files.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <random>

#include "persistence/AppSettings.h"
#include "persistence/RawFileWriter.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveRecordsXml.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `name` contains `groups` two-digit groups joined by "_", preceded by "_" when asked.
bool ContainsDigitGroups(std::string_view name, int groups, bool leadingUnderscore) {
  // Each group takes two digits and a "_", less the last "_": six groups need 6 * 3 - 1 = 17
  // characters, or 18 with the leading "_".
  size_t length = static_cast<size_t>(groups) * 3 - 1 + (leadingUnderscore ? 1 : 0);
  for (size_t start = 0; start + length <= name.size(); ++start) {
    size_t i = start;
    if (leadingUnderscore && name[i++] != '_') continue;
    bool match = true;
    // The last group is accepted before name[i + 2] is read, because that index may already be one
    // past the end of the name.
    for (int g = 0; match && g < groups; ++g, i += 3)
      match = IsDigit(name[i]) && IsDigit(name[i + 1]) && (g == groups - 1 || name[i + 2] == '_');
    if (match) return true;
  }
  return false;
}

constexpr std::string_view kShareMark = "_share";

// How far a fresh drawing's time stamp may move on past drawings that already hold the earlier ones.
constexpr int kMaxSecondsAhead = 3600;

// Whether any file of the saved drawing P is on disk.
bool NamesSavedDrawing(const std::string& p) {
  const std::vector<std::string>& suffixes = SaveLoad::FilesOfSavedDrawing();
  return std::any_of(suffixes.begin(), suffixes.end(), [&](const std::string& s) { return QuorvelIO::Exists(p + s); });
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }
// Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 letters
// would count as control characters.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

std::string Printable(std::string_view text) {
  std::string out(text);
  std::replace_if(out.begin(), out.end(), IsControl, '?');
  return out;
}

// A file a background or secure write has not yet renamed into place.
bool IsWriteInProgress(std::string_view name) { return name.ends_with("_tmp"); }

// Keys carry the folder prefix, so they can be handed straight back to QuorvelIO. A folder that
// cannot be listed adds nothing and is not reported. The "_tmp" check matters because a pattern
// such as "*_share.*" also matches a staged "x_share.png_saving_tmp".
void AddListing(SaveLoad::FileListing& listing, const std::string& folder, std::string_view pattern) {
  std::optional<std::vector<std::string>> names = QuorvelIO::GetFileList(folder, pattern);
  if (!names) return;
  for (const std::string& name : *names) {
    if (IsWriteInProgress(name)) continue;
    std::string key = folder.empty() ? name : folder + "/" + name;
    listing.emplace_back(key, QuorvelIO::GetLastWriteTime(key));
  }
}

// A missing, unreadable or unparsable file gives an empty vector, just like a file with no
// records; only the log tells them apart.
template <class Record, class Reader>
std::vector<Record> ReadRecordsFile(const std::string& path, const char* what, Reader read) {
  if (!QuorvelIO::Exists(path)) {
    eng::Log::Warning("SaveLoad: No " + std::string(what) + " file, so none are loaded: " + path);
    return {};
  }
  std::optional<std::string> text = QuorvelIO::ReadText(path);
  // This text stands when ReadText fails; otherwise the reader gets the string to replace with its
  // own reason.
  std::string reason = "the file cannot be read";
  std::optional<std::vector<Record>> records;
  if (text) records = read(*text, reason);
  if (!records) {
    eng::Log::Warning("SaveLoad: The " + std::string(what) + " file is damaged, so none are loaded: " + path + " (" +
                      reason + ")");
    return {};
  }
  return std::move(*records);
}

}  // namespace

const std::vector<std::string>& SaveLoad::SavingFolders() {
  // The empty string is the root of the data folder, which is why CreateSavingFolders skips it.
  static const std::vector<std::string> folders = {std::string(),
                                                   SUB_DIRECTORY_BLANK,
                                                   SUB_DIRECTORY_MYSTERY,
                                                   SUB_DIRECTORY_CREATED_MANDALA_CLEAN,
                                                   SUB_DIRECTORY_CREATED_MANDALA_COLORED,
                                                   SUB_DIRECTORY_CACHE};
  return folders;
}

bool SaveLoad::CreateSavingFolders() {
  // The call stands before "&& ok" so that one failure does not stop the remaining folders from
  // being created.
  bool ok = true;
  for (const std::string& folder : SavingFolders())
    if (!folder.empty()) ok = QuorvelIO::CreateDirectory(folder) && ok;
  return ok;
}

// Kinds without a case get "", the root folder. The clean and the saved form of a kind can differ:
// CleanCreatedMandala gives the clean mandala folder, but after SavedKindOf it gives the colored
// one.
std::string SaveLoad::GetOriginalFolderBasedOnColoringType(ColoringPageTypes coloringPageType) {
  switch (coloringPageType) {
    case ColoringPageTypes::CleanClearPage:
    case ColoringPageTypes::LoadedClearPage: return SUB_DIRECTORY_BLANK + "/";
    case ColoringPageTypes::LoadedMysteryPage: return SUB_DIRECTORY_MYSTERY + "/";
    case ColoringPageTypes::CleanCreatedMandala:
    case ColoringPageTypes::CleanLoadedMandala: return SUB_DIRECTORY_CREATED_MANDALA_CLEAN + "/";
    case ColoringPageTypes::ColoredLoadedMandala: return SUB_DIRECTORY_CREATED_MANDALA_COLORED + "/";
    default: return "";
  }
}

ColoringPageTypes SaveLoad::GetTypeOfSavedColoringPageByFolder(std::string_view fullPath) {
  // The first match wins, so a path holding both "mystery" and "clear" counts as a mystery page.
  if (fullPath.find("mystery") != std::string_view::npos) return ColoringPageTypes::LoadedMysteryPage;
  if (fullPath.find("clear") != std::string_view::npos) return ColoringPageTypes::LoadedClearPage;
  if (fullPath.find("coloredMandala") != std::string_view::npos ||
      fullPath.find("createdMandala") != std::string_view::npos)
    return ColoringPageTypes::ColoredLoadedMandala;
  return ColoringPageTypes::LoadedColoringPage;
}

// Maps a fresh kind to the kind it has once saved. Saved kinds map to themselves, and
// GetColoringFileName relies on this: a kind that changes here is a fresh one.
ColoringPageTypes SaveLoad::SavedKindOf(ColoringPageTypes coloringPageType) {
  switch (coloringPageType) {
    case ColoringPageTypes::CleanColoringPage: return ColoringPageTypes::LoadedColoringPage;
    case ColoringPageTypes::CleanClearPage: return ColoringPageTypes::LoadedClearPage;
    case ColoringPageTypes::CleanMysteryPage: return ColoringPageTypes::LoadedMysteryPage;
    case ColoringPageTypes::CleanCreatedMandala:
    case ColoringPageTypes::CleanLoadedMandala: return ColoringPageTypes::ColoredLoadedMandala;
    default: return coloringPageType;
  }
}

std::string SaveLoad::RemoveTimestampFromFilename(std::string_view filename) {
  // The longest form is tried first, since six groups also contain five.
  // "coloring_24_01_31_09_05_07" loses 18 characters and becomes "coloring"; a stamp joined
  // directly to the page name loses 17, and one without seconds 14. A match proves the name is at
  // least that long, so the subtraction cannot wrap.
  size_t cut = ContainsDigitGroups(filename, 6, true)    ? 18
               : ContainsDigitGroups(filename, 6, false) ? 17
               : ContainsDigitGroups(filename, 5, false) ? 14
                                                         : 0;
  return std::string(filename.substr(0, filename.size() - cut));
}

std::string SaveLoad::GetTimestamp(const std::tm& localTime) {
  char text[32];
  // tm_year counts from 1900 and tm_mon from 0, so 31 January 2024, 09:05:07 gives 124 % 100 and 0
  // + 1: "24_01_31_09_05_07".
  std::snprintf(text, sizeof text, "%02d_%02d_%02d_%02d_%02d_%02d", localTime.tm_year % 100, localTime.tm_mon + 1,
                localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
  return text;
}

// The number is not padded: 0.25 gives "mandala_250000000", while 0.000000001 gives "mandala_1".
std::string SaveLoad::GetNameForCreatedMandala(double randomFraction) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return "mandala_" + std::to_string(static_cast<long long>(std::nearbyint(randomFraction * 1e9)));
}

std::string SaveLoad::GetColoringFileName(ColoringPageTypes coloringPageType, std::string_view pageName,
                                          const std::tm& localTime, double randomFraction) {
  // The stamped cases must match the kinds SavedKindOf changes. A fresh kind left to the default
  // would get the same name on every try of the overload below. An already saved drawing keeps its
  // name, so saving it again replaces its own files.
  switch (coloringPageType) {
    case ColoringPageTypes::CleanColoringPage:
    case ColoringPageTypes::CleanMysteryPage:
    case ColoringPageTypes::CleanLoadedMandala: return std::string(pageName) + GetTimestamp(localTime);
    case ColoringPageTypes::CleanClearPage: return "coloring_" + GetTimestamp(localTime);
    case ColoringPageTypes::CleanCreatedMandala:
      return GetNameForCreatedMandala(randomFraction) + GetTimestamp(localTime);
    default: return std::string(pageName);
  }
}

// Two fresh drawings of one page saved within one second would share a base name and the second
// would replace the first, so a taken time stamp moves on to the next free second.
std::string SaveLoad::GetColoringFileName(ColoringPageTypes coloringPageType, std::string_view pageName) {
  static std::mt19937_64 random{std::random_device{}()};
  // Drawn once, before the loop, so that only the time stamp differs between tries.
  const double fraction = std::uniform_real_distribution<double>(0.0, 1.0)(random);
  const bool fresh = SavedKindOf(coloringPageType) != coloringPageType;
  const std::string prefix = GetOriginalFolderBasedOnColoringType(SavedKindOf(coloringPageType));
  std::time_t now = std::time(nullptr);
  for (int ahead = 0;; ++ahead, ++now) {
    std::tm local{};
    localtime_r(&now, &local);
    std::string name = GetColoringFileName(coloringPageType, pageName, local, fraction);
    // If 09:05:07 is taken, 09:05:08 is tried next. The limit ends the search: the name 3600
    // seconds ahead is returned without a look at the disk.
    if (!fresh || ahead == kMaxSecondsAhead || !NamesSavedDrawing(prefix + name)) return name;
  }
}

bool SaveLoad::IsSafeName(std::string_view name) {
  // A control byte (a NUL from a stored setting, a line break in a planted file's name) names no
  // drawing the app made, and would break the log line that tells of it.
  if (std::any_of(name.begin(), name.end(), IsControl)) {
    eng::Log::Warning("SaveLoad: Refused the name \"" + Printable(name) + "\": it holds control characters");
    return false;
  }
  // Refuses names that start at a root or a drive, such as "/x", "\x" or "C:x"; both slashes count
  // on every platform.
  bool refused = name.empty() || IsSeparator(name.front()) ||
                 (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])));
  // Only a whole ".." part is refused: "a/../b" fails, "a..b" passes. After a trailing separator
  // start equals name.size(), which substr still accepts as an empty part.
  for (size_t start = 0; !refused && start <= name.size();) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    refused = name.substr(start, end - start) == "..";
    start = end + 1;
  }
  if (refused)
    eng::Log::Warning("SaveLoad: Refused the name \"" + std::string(name) + "\": not a name inside the data folder");
  return !refused;
}

// A beta run uses the picture form even when raw is asked for.
bool SaveLoad::UseRawPictureForm(bool saveAsRaw) { return saveAsRaw && !AppSettings::IsRunningAsBeta(); }

const std::vector<std::string>& SaveLoad::FilesRemovedBeforePictureForm() {
  // Of the clean, share and total pictures, this leaves only "_clean.png", "_share.jpg" and
  // "_total.jpg".
  static const std::vector<std::string> suffixes = {"_clean.raw", "_share.raw", "_total.raw", "_share.png",
                                                    "_total.png"};
  return suffixes;
}

const std::vector<std::string>& SaveLoad::FilesRemovedBeforeRawForm() {
  // Leaves only the ".raw" files of those three pictures; records and thumbnails are in neither
  // list.
  static const std::vector<std::string> suffixes = {"_clean.png", "_share.png", "_share.jpg", "_total.png",
                                                    "_total.jpg"};
  return suffixes;
}

// Every suffix a drawing can have must be here. One left out would survive DeleteSavedDrawing,
// would not mark a base name as taken, and would not be recognized when a cut-off commit is put
// back.
const std::vector<std::string>& SaveLoad::FilesOfSavedDrawing() {
  static const std::vector<std::string> suffixes = {"_clean.png", "_clean.raw", "_total.png", "_total.raw",
                                                    "_total.jpg", "_share.png", "_share.jpg", "_share.raw",
                                                    "_thumb.jpg", "_thumb.png", ".xml",       "_text.xml"};
  return suffixes;
}

bool SaveLoad::DeleteFiles(std::string_view p, const std::vector<std::string>& suffixes) {
  bool ok = true;
  // Deletes first and combines afterwards, so each file is tried even after a failure.
  for (const std::string& suffix : suffixes) ok = QuorvelIO::Delete(std::string(p) + suffix) && ok;
  return ok;
}

SaveLoad::FileListing SaveLoad::getSavedDrawingFileNames() {
  FileListing listing;
  for (const std::string& folder :
       {SUB_DIRECTORY_BLANK, SUB_DIRECTORY_CREATED_MANDALA_COLORED, std::string(), SUB_DIRECTORY_MYSTERY})
    AddListing(listing, folder, "*_share.*");
  return listing;
}

SaveLoad::FileListing SaveLoad::GetCreatedMandalaColoringpageFileNames() {
  FileListing listing;
  AddListing(listing, SUB_DIRECTORY_CREATED_MANDALA_CLEAN, "*.png");
  return listing;
}

bool SaveLoad::DeleteSavedDrawing(ColoringPageTypes coloringPageType, std::string_view name) {
  if (!IsSafeName(name)) return false;
  // Expects the saved kind, because the folder is looked up without SavedKindOf.
  std::string p = GetOriginalFolderBasedOnColoringType(coloringPageType) + std::string(name);
  std::vector<std::string> others;
  for (const std::string& suffix : FilesOfSavedDrawing()) {
    // The other files are only collected here and deleted after the loop, once no "_share" picture
    // is left. If one cannot be deleted, the drawing stays listed and still has its records and
    // other pictures.
    if (!suffix.starts_with(kShareMark)) {
      others.push_back(suffix);
      continue;
    }
    std::string share = p + suffix;
    if (QuorvelIO::Exists(share) && !QuorvelIO::Delete(share)) {
      eng::Log::Warning("SaveLoad: the shared picture " + share + " stays, so the drawing's other files are kept");
      return false;
    }
  }
  // Still a success: without its "_share" picture the drawing is no longer listed, so leftovers
  // are only logged.
  if (!DeleteFiles(p, others)) eng::Log::Warning("SaveLoad: some files of " + p + " could not be deleted");
  return true;
}

bool SaveLoad::WritingDrawing(std::string_view savePath) const {
  // busySaving answers for any drawing, not just this one. The path is resolved because background
  // writes are queued under absolute names; one that does not resolve counts as not being written.
  if (busySaving) return true;
  std::string absolute;
  return QuorvelIO::ResolvePath(savePath, absolute) && RawFileWriter::HasPendingWriteUnder(absolute);
}

// Both arguments are full prefixes, folder included. The final names are deleted, not the staged
// ones, so files of an earlier save under the same prefix go too.
void SaveLoad::cleanupFailedSave(std::string_view name, std::string_view mandalaname) {
  static const std::vector<std::string> saveFiles = {".xml",       "_text.xml",  "_clean.png", "_clean.raw",
                                                     "_share.png", "_share.jpg", "_share.raw", "_total.png",
                                                     "_total.jpg", "_total.raw"};
  static const std::vector<std::string> designFiles = {".png", "_thumb.png", "_thumb.jpg"};
  DeleteFiles(name, saveFiles);
  DeleteFiles(mandalaname, designFiles);
}

// The ending must stay the same as in ReadStampRecordsFile, and "_text.xml" likewise for the text
// pair, or saved records would be reported as missing.
bool SaveLoad::WriteStampRecordsFile(std::string_view p, const std::vector<StampSaveObject>& stamps) {
  return QuorvelIO::SecureWriteText(std::string(p) + ".xml", WriteStampRecords(stamps));
}

bool SaveLoad::WriteTextRecordsFile(std::string_view p, const std::vector<TextSaveObject>& texts) {
  return QuorvelIO::SecureWriteText(std::string(p) + "_text.xml", WriteTextRecords(texts));
}

std::vector<StampSaveObject> SaveLoad::ReadStampRecordsFile(std::string_view p) {
  return ReadRecordsFile<StampSaveObject>(std::string(p) + ".xml", "stamp records", ReadStampRecords);
}

std::vector<TextSaveObject> SaveLoad::ReadTextRecordsFile(std::string_view p) {
  return ReadRecordsFile<TextSaveObject>(std::string(p) + "_text.xml", "text records", ReadTextRecords);
}
