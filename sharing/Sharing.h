// Sending a drawing to another app. Each share first writes the picture into the private folder
// "tempshare" of the data folder (mode 0700) as "my-artwork-N" (N counting from 1 in a run, the
// previous one deleted), then hands it to the target. On the desktop every target ends the same
// way: a copy in the user's Pictures folder (PicturesCopy.h), announced by OnDelivered so the
// result popup can offer to open it or copy its location. The package of each target, and the
// check whether it is installed, stand in for the phone's; the puzzle app's package comes from the
// remote settings, but only when it is one of the maker's puzzle apps listed here.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.h"
#include "sharing/sharingMethods.h"

namespace eng {
class Texture2D;
}  // namespace eng

class Sharing {
 public:
  static inline const std::string TEMP_SHARE_FOLDER = "tempshare";
  static inline const std::string SHARE_FILE_PREFIX = "my-artwork-";
  static constexpr int kJpegQuality = 75;

  // The puzzle apps a drawing may be handed to, whatever the remote settings name.
  static const std::vector<std::string>& PuzzlePackageAllowList();
  static bool IsAllowedPuzzlePackage(std::string_view packageName);

  // Once a run: listens to the remote settings and fills the packages. The first share of a run
  // makes the private folder and removes the share files an earlier run left there.
  static void Initialize();
  static bool IsInitDone();
  static const std::map<sharingMethods, std::string>& Packagenames();
  // Takes the remote `puzzle_package_name` when it is on the allow-list; otherwise the Puzzle
  // entry stays as it was, with a log line.
  static void SetPuzzlePackage();

  // E-mail and the general chooser always; other targets when their package is installed.
  static bool IsPackageInstalled(sharingMethods method);

  // The next share file name ("my-artwork-N" + extension) after deleting the previous one.
  static std::string getNewFileNameAndDeleteOldFile(std::string_view extension);
  // The absolute path of the private folder.
  static std::string TempSharePath();

  // Shares a picture held in memory (the canvas), encoded as JPEG; false (with a log line) when it
  // could not be written or sent.
  static bool ShareImageTextureWithMethod(const std::string& message, const eng::Texture2D& imageTexture,
                                          sharingMethods method);
  // Shares a saved picture (path relative to the data folder); a RAW picture is converted to JPEG
  // into the private folder first. False (with a log line) on any failure.
  static bool ShareImageFileWithMethod(const std::string& message, const std::string& imageFileName,
                                       sharingMethods method);
  // Sends a file already in `basePathName` + "/" + `folderName`.
  static bool ShareImageAndTextThroughFileProvider(const std::string& fileName, const std::string& basePathName,
                                                   const std::string& folderName, const std::string& message,
                                                   sharingMethods method);

  // Raised with the path of each picture delivered.
  static inline eng::Event<const std::string&> OnDelivered;
  static const std::string& LastDelivered();

  // Tests only: a new run (counter, packages, listeners).
  static void ResetForTests();

 private:
  // The desktop's hand-off: the staged picture's bytes copied into the Pictures folder.
  static bool Deliver(std::span<const uint8_t> bytes, const std::string& fileName, sharingMethods method);
};
