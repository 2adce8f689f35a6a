// The desktop's way of sending a drawing: a copy in the user's Pictures folder, in its subfolder
// "Mandala", under a dated name. A copy never replaces a file (a taken name moves on to the next
// number), never goes through a symbolic link, and is never seen half-written: it is written to a
// hidden temporary name, flushed to disk and then renamed to its name.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

namespace pictures_copy {

inline constexpr std::string_view kSubfolder = "Mandala";
// Names tried for one copy before giving up: far more than shares in one second.
inline constexpr int kMaxNameAttempts = 100;

// "mandala-2026-12-25-084822.jpg" for the first attempt, then "mandala-2026-12-25-084822-2.jpg", ...
std::string DatedName(const std::tm& localTime, int attempt, std::string_view extension);

struct Result {
  bool ok = false;
  std::string path;    // the copy, when made
  std::string reason;  // why not, for the log
};

// Writes `bytes` into `picturesFolder` + "/Mandala" (made when missing) under the first free dated
// name for `localTime`; `extension` starts with ".".
Result Deliver(const std::string& picturesFolder, std::span<const uint8_t> bytes, const std::tm& localTime,
               std::string_view extension);

}  // namespace pictures_copy
