// Feeds arbitrary bytes to the settings file reader, as they are and with the final line redone to
// match them (so mutations get past the checksum to the entry parser). Whatever the reader accepts
// must write back to a file that reads the same, also with its line ends turned into CRLF.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Settings.h"

namespace {

bool SameEntries(const eng::SettingsEntries& a, const eng::SettingsEntries& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
    if (const float* fa = std::get_if<float>(&ia->second)) {
      float fb = std::get<float>(ib->second);
      if (std::isnan(*fa) && std::isnan(fb)) continue;  // the payload of a NaN is not kept
      if (std::memcmp(fa, &fb, sizeof fb) != 0) return false;
    } else if (ia->second != ib->second) {
      return false;
    }
  }
  return true;
}

// The bytes up to their last line, with a final line whose count and checksum fit them.
std::string WithFittingFinalLine(std::string_view bytes) {
  size_t cut = bytes.size() > 1 ? bytes.rfind('\n', bytes.size() - 2) : std::string_view::npos;
  std::string body(bytes.substr(0, cut == std::string_view::npos ? 0 : cut + 1));
  long lines = std::count(body.begin(), body.end(), '\n');
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  char end[48];
  std::snprintf(end, sizeof end, "end\t%ld\t%08lx\n", lines > 0 ? lines - 1 : 0, crc);
  return body + end;
}

void Check(std::string_view bytes) {
  eng::SettingsEntries entries;
  std::string reason;
  if (!eng::SettingsFile::Decode(bytes, entries, reason)) {
    if (reason.empty() || !entries.empty()) std::abort();
    return;
  }
  eng::SettingsEntries again;
  if (!eng::SettingsFile::Decode(eng::SettingsFile::Encode(entries), again, reason) || !SameEntries(entries, again))
    std::abort();
  std::string crlf;
  for (char c : eng::SettingsFile::Encode(entries)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  if (!eng::SettingsFile::Decode(crlf, again, reason) || !SameEntries(entries, again)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(bytes);
  Check(WithFittingFinalLine(bytes));
  return 0;
}
