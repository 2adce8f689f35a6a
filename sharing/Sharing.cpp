/*
 * Stages a picture in a private share folder and then delivers a copy to the user's Pictures
 * folder. Textures are encoded as JPEG, raw drawings are converted, and other files are copied
 * byte for byte; all three paths end in Deliver, which records the new path and raises
 * OnDelivered. The state shared by these static methods lives in one SharingState, filled by
 * Initialize, which the share methods call first. The same state holds the package names, where
 * the remote settings may change the puzzle app within a fixed list.
 */
#include "sharing/Sharing.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <utility>

#include "catalogue/RemoteSettings.h"
#include "chrome/QuorvelDevice.h"
#include "persistence/DateTimeUtil.h"
#include "persistence/QuorvelIO.h"
#include "platform/Application.h"
#include "platform/FileSystem.h"
#include "platform/ImageCodec.h"
#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/UserDirs.h"
#include "sharing/PicturesCopy.h"

namespace {

namespace fs = eng::fs;

// What one run remembers. A fileNumber of 0 means that no share file has been named yet; otherwise
// it and oldExtension together identify the last one, so the two must change together.
// stagingChecked turns true once the leftovers of earlier runs have been swept.
struct SharingState {
  std::map<sharingMethods, std::string> packagenames;
  std::string internalPath;
  int fileNumber = 0;
  std::string oldExtension;
  bool isInitDone = false;
  bool stagingChecked = false;
  std::string lastDelivered;
};

// Built at the first call, so it does not depend on the order in which other files' globals are
// constructed.
SharingState& State() {
  static SharingState state;
  return state;
}

// The owner under which Sharing listens to the remote settings.
const int kListener = 0;

// Accepts both spellings: "jpg" and ".jpg" each give ".jpg".
std::string WithDot(std::string_view extension) {
  return extension.starts_with('.') ? std::string(extension) : "." + std::string(extension);
}

// ".jpg" for a name without one.
std::string ExtensionOf(const std::string& name) {
  size_t dot = name.rfind('.');
  size_t slash = name.rfind('/');
  // A dot before the last slash belongs to a folder: "a.b/c" counts as having no extension, while
  // "a/c.png" gives ".png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return QuorvelIO::FILE_EXTENSION_JPG;
  return name.substr(dot);
}

std::tm LocalNow() {
  using namespace std::chrono;
  DateTimeUtil::DateTime now = DateTimeUtil::Now();
  // Flooring to whole days splits the clock value into a calendar date and the time since
  // midnight. The tm offsets are then applied, so December 2026 becomes tm_year 126 and tm_mon 11.
  // The fields not set here stay zero; DatedName does not read them.
  auto day = floor<days>(now);
  year_month_day date{day};
  hh_mm_ss<DateTimeUtil::Ticks> time{now - day};
  std::tm tm{};
  tm.tm_year = static_cast<int>(date.year()) - 1900;
  tm.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  tm.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  tm.tm_hour = static_cast<int>(time.hours().count());
  tm.tm_min = static_cast<int>(time.minutes().count());
  tm.tm_sec = static_cast<int>(time.seconds().count());
  return tm;
}

// Share files an earlier run left behind: the counter starts again at 1, and only this run's
// last file is meant to remain.
void RemoveEarlierShareFiles(const std::string& folder) {
  fs::FileError error;
  std::optional<std::vector<std::string>> files = fs::List(folder, error);
  if (!files) return;
  for (const std::string& file : *files) {
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so a bare name is kept whole.
    std::string name = file.substr(file.rfind('/') + 1);
    if (!name.starts_with(Sharing::SHARE_FILE_PREFIX)) continue;
    if (!fs::Remove(file, error)) eng::Log::Warning("Share: cannot remove " + file + " (" + error.message + ")");
  }
}

// Made at the first share of a run, so a run that shares nothing leaves no folder behind.
bool MakeTempShareFolder() {
  fs::FileError error;
  std::string folder = Sharing::TempSharePath();
  if (!eng::user_dirs::MakePrivateFolder(folder, error)) {
    eng::Log::Warning("Share: cannot make the folder " + folder + " (" + error.message + ")");
    return false;
  }
  // exchange returns the old value, so the sweep runs once, after the folder first exists. Callers
  // must write their share file after this call, since the sweep would remove a file with the same
  // prefix.
  if (!std::exchange(State().stagingChecked, true)) RemoveEarlierShareFiles(folder);
  return true;
}

}  // namespace

const std::vector<std::string>& Sharing::PuzzlePackageAllowList() {
  static const std::vector<std::string> allowed = {"com.jigmora.jigsaw", "com.jigmora.puzzles"};
  return allowed;
}

// The whole name must match; a longer name that merely begins with an allowed one is refused.
bool Sharing::IsAllowedPuzzlePackage(std::string_view packageName) {
  const std::vector<std::string>& allowed = PuzzlePackageAllowList();
  return std::find(allowed.begin(), allowed.end(), packageName) != allowed.end();
}

// Later calls return at once, so each entry point may call this freely. The package map is filled
// before SetPuzzlePackage runs, because a refused remote name keeps the entry already there. That
// direct call also covers settings that arrived before the listener was added.
void Sharing::Initialize() {
  SharingState& s = State();
  if (s.isInitDone) return;
  RemoteSettings::OnRemoteSettingsRetrieved.Add([] { SetPuzzlePackage(); }, &kListener);
  // The built-in puzzle app, until the remote settings name another of ours.
  s.packagenames = {{sharingMethods::Facebook, "com.facebook.katana"},
                    {sharingMethods::Whatsapp, "com.whatsapp"},
                    {sharingMethods::Twitter, "com.twitter.android"},
                    {sharingMethods::Puzzle, RemoteDefinitions{}.puzzle_package_name}};
  SetPuzzlePackage();
  eng::Log::Info("Share: API level " + std::to_string(QuorvelDevice::DeviceSDK()));
  s.internalPath = eng::Application::persistentDataPath();
  s.isInitDone = true;
}

bool Sharing::IsInitDone() { return State().isInitDone; }

const std::map<sharingMethods, std::string>& Sharing::Packagenames() { return State().packagenames; }

// Runs from Initialize and again whenever remote settings are retrieved. A refused name leaves the
// current entry, which may be the built-in one or one accepted earlier.
void Sharing::SetPuzzlePackage() {
  const std::string& remote = RemoteSettings::Settings().puzzle_package_name;
  std::map<sharingMethods, std::string>& packages = State().packagenames;
  if (!IsAllowedPuzzlePackage(remote)) {
    eng::Log::Warning("Share: the puzzle app \"" + remote + "\" is not one of ours; keeping \"" +
                      packages[sharingMethods::Puzzle] + "\"");
    return;
  }
  packages[sharingMethods::Puzzle] = remote;
}

// Email and General are not tied to a package and always count as installed. For the rest, a
// method without an entry in the map counts as not installed.
bool Sharing::IsPackageInstalled(sharingMethods method) {
  if (method == sharingMethods::Email || method == sharingMethods::General) return true;
  Initialize();
  auto package = State().packagenames.find(method);
  return package != State().packagenames.end() && QuorvelDevice::IsAppInstalled(package->second);
}

std::string Sharing::TempSharePath() {
  // Before Initialize has stored internalPath, the application's data path is used directly.
  const std::string& base = State().internalPath.empty() ? eng::Application::persistentDataPath() : State().internalPath;
  return base + "/" + TEMP_SHARE_FOLDER;
}

// Each call uses up a number and removes the file of the previous one, so call it once per share.
// A first call with "jpg" removes nothing and names file 1 with ".jpg"; a second with ".png"
// removes that file and names file 2 with ".png". The old path must be built before oldExtension
// is overwritten.
std::string Sharing::getNewFileNameAndDeleteOldFile(std::string_view extension) {
  SharingState& s = State();
  if (s.fileNumber > 0) {
    std::string old = TempSharePath() + "/" + SHARE_FILE_PREFIX + std::to_string(s.fileNumber) + s.oldExtension;
    fs::FileError error;
    if (!fs::Remove(old, error)) eng::Log::Warning("Share: cannot remove " + old + " (" + error.message + ")");
  }
  s.oldExtension = WithDot(extension);
  s.fileNumber += 1;
  return SHARE_FILE_PREFIX + std::to_string(s.fileNumber) + s.oldExtension;
}

bool Sharing::ShareImageTextureWithMethod(const std::string& /*message*/, const eng::Texture2D& imageTexture,
                                          sharingMethods method) {
  Initialize();
  std::string name = getNewFileNameAndDeleteOldFile("jpg");
  if (!MakeTempShareFolder()) return false;
  std::vector<uint8_t> jpeg = eng::ImageCodec::EncodeJpeg(imageTexture, kJpegQuality);
  if (jpeg.empty()) {
    eng::Log::Warning("Share: the picture cannot be encoded as JPEG");
    return false;
  }
  std::string path = TempSharePath() + "/" + name;
  // The private copy needs no flush: only the copy in Pictures must survive a crash whole.
  fs::FileError error;
  if (!fs::WriteFile(path, jpeg, false, error)) {
    eng::Log::Warning("Share: cannot write " + path + " (" + error.message + ")");
    // The cleanup reuses error, so it comes after the log line that reports the write failure.
    fs::Remove(path, error);
    return false;
  }
  eng::Log::Info("Share image via fileprovider");
  return Deliver(jpeg, name, method);
}

bool Sharing::ShareImageFileWithMethod(const std::string& message, const std::string& imageFileName,
                                       sharingMethods method) {
  Initialize();
  eng::Log::Info("Share: " + imageFileName);
  bool raw = imageFileName.ends_with(QuorvelIO::FILE_EXTENSION_RAW);
  // A raw drawing is shared as JPEG, so its staged name takes that extension instead of its own.
  std::string extension = raw ? QuorvelIO::FILE_EXTENSION_JPG : ExtensionOf(imageFileName);
  std::string name = getNewFileNameAndDeleteOldFile(extension);
  eng::Log::Info("Share: tempshare path: " + TempSharePath());
  if (!MakeTempShareFolder()) return false;
  std::string staged = TEMP_SHARE_FOLDER + "/" + name;
  if (raw) {
    eng::Log::Info("RawImageFileName: " + imageFileName);
    eng::Log::Info("Convert RAW to JPG: sharing: " + staged);
    // Straight into the private folder: the saved drawing's own files stay as they are.
    if (!QuorvelIO::ConvertRawToImageFormat(imageFileName, staged, QuorvelIO::ImageEncoding::JPG)) return false;
    // The conversion leaves its result in a file, not in memory, so this path reads the bytes back
    // from the staged copy.
    return ShareImageAndTextThroughFileProvider(name, State().internalPath, TEMP_SHARE_FOLDER, message, method);
  }
  std::optional<std::vector<uint8_t>> bytes = QuorvelIO::ReadBytes(imageFileName);
  if (!bytes || !QuorvelIO::WriteBytes(staged, *bytes)) return false;
  eng::Log::Info("Share image via fileprovider");
  return Deliver(*bytes, name, method);
}

bool Sharing::ShareImageAndTextThroughFileProvider(const std::string& fileName, const std::string& basePathName,
                                                   const std::string& folderName, const std::string& /*message*/,
                                                   sharingMethods method) {
  eng::Log::Info("Share image via fileprovider");
  Initialize();
  std::string staged = basePathName + "/" + folderName + "/" + fileName;
  std::vector<uint8_t> bytes;
  fs::FileError error;
  if (!fs::ReadFile(staged, bytes, error)) {
    eng::Log::Warning("Share: cannot read " + staged + " (" + error.message + ")");
    return false;
  }
  return Deliver(bytes, fileName, method);
}

bool Sharing::Deliver(std::span<const uint8_t> bytes, const std::string& fileName, sharingMethods method) {
  eng::Log::Info("Share: " + fileName + " to " + share_mode::Name(method));
  pictures_copy::Result copy =
      pictures_copy::Deliver(eng::user_dirs::PicturesFolder(), bytes, LocalNow(), ExtensionOf(fileName));
  if (!copy.ok) {
    eng::Log::Warning("Share: the picture was not delivered: " + copy.reason);
    return false;
  }
  eng::Log::Info("Share: the picture is in " + copy.path);
  // Stored before the event is raised, so a handler that asks LastDelivered gets this copy. A
  // failed delivery leaves the earlier path in place.
  State().lastDelivered = copy.path;
  OnDelivered.Raise(copy.path);
  return true;
}

const std::string& Sharing::LastDelivered() { return State().lastDelivered; }

// Assigning a fresh state also clears isInitDone, so the next Initialize runs in full and
// registers the listener removed here again.
void Sharing::ResetForTests() {
  RemoteSettings::OnRemoteSettingsRetrieved.Remove(&kListener);
  State() = {};
  OnDelivered.Clear();
}
