/*
 * Writes the bytes to a temporary file in the target folder, then claims a dated name by renaming
 * that file. DatedName builds each candidate and Deliver walks through the attempts. Once writing
 * has begun, each failure path removes the temporary file before it returns a reason.
 */
#include "sharing/PicturesCopy.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/FileSystem.h"

namespace pictures_copy {
namespace {

namespace fs = eng::fs;

Result Failed(std::string reason) { return {false, {}, std::move(reason)}; }

}  // namespace

std::string DatedName(const std::tm& localTime, int attempt, std::string_view extension) {
  char stamp[80];
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026-12.
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d%02d", localTime.tm_year + 1900, localTime.tm_mon + 1,
                localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
  std::string name = "mandala-" + std::string(stamp);
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + std::string(extension);
}

Result Deliver(const std::string& picturesFolder, std::span<const uint8_t> bytes, const std::tm& localTime,
               std::string_view extension) {
  if (picturesFolder.empty() || picturesFolder[0] != '/') return Failed("there is no Pictures folder");
  std::string folder = picturesFolder + "/" + std::string(kSubfolder);
  if (fs::IsSymbolicLink(folder)) return Failed(folder + " is a symbolic link");
  fs::FileError error;
  if (!fs::MakeFolders(folder, error)) return Failed("cannot make " + folder + " (" + error.message + ")");

  // Hidden, and named by the process, so a file manager never lists it and two apps never share it.
  std::string temporary = folder + "/.mandala-share-" + std::to_string(::getpid()) + ".part";
  // A leftover under the same process number is cleared first; usually there is none, so the error
  // is ignored.
  fs::FileError ignored;
  fs::Remove(temporary, ignored);
  if (!fs::WriteFile(temporary, bytes, true, error)) {
    fs::Remove(temporary, ignored);
    return Failed("cannot write " + temporary + " (" + error.message + ")");
  }
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    std::string path = folder + "/" + DatedName(localTime, attempt, extension);
    if (fs::Rename(temporary, path, false, error)) return {true, path, {}};
    // Only a taken name moves on to the next number: with the plain name and "-2" present, attempt
    // 3 gives "-3". Another error ends the loop.
    if (error.code != EEXIST) {
      fs::Remove(temporary, ignored);
      return Failed("cannot name " + path + " (" + error.message + ")");
    }
  }
  fs::Remove(temporary, ignored);
  return Failed("every name for " + DatedName(localTime, 1, extension) + " is taken");
}

}  // namespace pictures_copy
