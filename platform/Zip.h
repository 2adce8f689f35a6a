// Zip extraction through libzip. Every entry is checked before anything is written: names that
// would land outside the target folder (absolute, "..", drive letters), names of the extraction's
// own temporaries (".unzipping-..."), symbolic links and entries over the size limits are skipped
// with a log line, and no existing link in the target is followed.
// Bytes, renames and removals go through FileSystem.h, so its fault seam reaches them.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

// Limits against archives that unpack to far more than they hold.
inline constexpr uint64_t kMaxZipEntryBytes = uint64_t{1} << 30;
inline constexpr uint64_t kMaxZipTotalBytes = uint64_t{4} << 30;

// Unpacks the archive into the folder (created when missing). The number of files written, or -1
// (and a log line) when the archive cannot be read or the folder cannot be made.
int ExtractZip(const std::string& zipPath, const std::string& targetDir);

}  // namespace eng
