// Feeds arbitrary bytes to the localisation table reader, as they are and behind a good header (so
// mutations reach the term lines). Whatever it keeps must write back to a table that reads the
// same with no line skipped: a kept cell is one the reader would accept again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/LocalizationTable.h"
#include "platform/Log.h"

namespace {

std::string Write(const eng::LocalizationTable& table) {
  std::string out = "Key\tBox";
  for (const std::string& code : table.languages()) out += "\t" + code;
  out += "\n";
  for (const std::string& key : table.keys()) {
    out += key + "\t" + std::string(table.BoxOf(key));
    for (size_t i = 0; i < table.languages().size(); ++i) {
      const std::string* text = table.Find(key, static_cast<int>(i));
      out += "\t" + (text ? *text : std::string());
    }
    out += "\n";
  }
  return out;
}

bool Same(const eng::LocalizationTable& a, const eng::LocalizationTable& b) {
  if (a.languages() != b.languages() || a.keys() != b.keys()) return false;
  for (const std::string& key : a.keys()) {
    if (a.BoxOf(key) != b.BoxOf(key)) return false;
    for (size_t i = 0; i < a.languages().size(); ++i) {
      const std::string* ta = a.Find(key, static_cast<int>(i));
      const std::string* tb = b.Find(key, static_cast<int>(i));
      if ((ta == nullptr) != (tb == nullptr) || (ta && *ta != *tb)) return false;
    }
  }
  return true;
}

void Check(std::string_view bytes) {
  eng::LocalizationTable table = eng::LocalizationTable::Parse(bytes, "fuzz");
  if (table.languages().empty() && table.size() != 0) std::abort();
  if (table.languages().empty()) return;
  eng::LocalizationTable again = eng::LocalizationTable::Parse(Write(table), "again");
  if (again.skippedLines() != 0 || !Same(table, again)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::Log::SetStderr(false), true);
  (void)quiet;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(bytes);
  Check("Key\tBox\ten\tde\tar\n" + std::string(bytes));
  return 0;
}
