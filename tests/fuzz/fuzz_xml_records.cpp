// Feeds arbitrary bytes to the stamp and text record readers. A document they accept must be
// written back and read again to the same records.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/SaveRecordsXml.h"
#include "platform/Log.h"

namespace {

// Each input goes to both record readers in turn, and a document that one refuses is simply passed
// over by it. What a reader accepts is written, read again and compared field by field with the
// first result; a failed second read or a difference aborts. The comparisons take two NaN values
// as equal, since NaN never equals itself and such a record would otherwise fail its own round
// trip.
bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool SameStamps(const std::vector<StampSaveObject>& a, const std::vector<StampSaveObject>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto sameOptional = [](const std::optional<float>& x, const std::optional<float>& y) {
      // Once both agree on presence, an empty x means y is empty too, so neither is dereferenced.
      return x.has_value() == y.has_value() && (!x || SameFloat(*x, *y));
    };
    if (!SameFloat(a[i].relPosX, b[i].relPosX) || !SameFloat(a[i].height, b[i].height) ||
        !sameOptional(a[i].rotZ, b[i].rotZ) || !sameOptional(a[i].flipY, b[i].flipY) ||
        a[i].spriteName != b[i].spriteName || a[i].sortingOrder != b[i].sortingOrder)
      return false;
  }
  return true;
}

bool SameTexts(const std::vector<TextSaveObject>& a, const std::vector<TextSaveObject>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameFloat(a[i].rotZ, b[i].rotZ) || a[i].color != b[i].color || a[i].text != b[i].text ||
        a[i].isNonLatin != b[i].isNonLatin || a[i].sortingOrder != b[i].sortingOrder)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::Log::SetStderr(false), true);
  (void)quiet;
  std::string_view xml(reinterpret_cast<const char*>(data), size);
  std::string reason;
  if (auto stamps = ReadStampRecords(xml, reason)) {
    auto again = ReadStampRecords(WriteStampRecords(*stamps), reason);
    if (!again || !SameStamps(*stamps, *again)) std::abort();
  }
  if (auto texts = ReadTextRecords(xml, reason)) {
    auto again = ReadTextRecords(WriteTextRecords(*texts), reason);
    if (!again || !SameTexts(*texts, *again)) std::abort();
    eng::Color colour;
    // The result is ignored: the call only has to get through whatever colour text the reader let
    // in.
    for (const auto& t : *texts) TextSaveObject::ParseColor(t.color, colour);
  }
  return 0;
}
