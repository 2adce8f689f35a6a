/*
 * Copies the packed archive to a file first and unpacks from that file; when the copy fails,
 * unpacking is skipped and the result is false.
 */
#include "persistence/UnzipSavedFilesForTesting.h"

#include "persistence/QuorvelIO.h"
#include "platform/Log.h"
#include "platform/Resources.h"

bool UnzipSavedFilesForTesting::UnzipSavedFiles() {
  std::optional<std::vector<uint8_t>> archive = eng::Resources::LoadBytes("savedfiles");
  if (!archive) {
    eng::Log::Warning("UnzipSavedFiles: the packed resource savedfiles is missing");
    return false;
  }
  return QuorvelIO::WriteBytes("savedfiles.zip", *archive) && QuorvelIO::UnzipFile("savedfiles.zip", "");
}
