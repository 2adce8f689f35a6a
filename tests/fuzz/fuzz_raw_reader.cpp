// Feeds arbitrary bytes to the RAW picture reader. Whatever it accepts must hold exactly the pixels
// of its size and format, build a texture, and survive our writer and reader unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "persistence/QuorvelIO.h"
#include "persistence/RawContainer.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::Log::SetStderr(false), true);
  (void)quiet;
  std::string reason;
  auto raw = QuorvelIO::DecodeRawTexture(std::span<const uint8_t>(data, size), reason);
  if (!raw) {
    if (reason.empty()) std::abort();
    return 0;
  }
  auto texture = QuorvelIO::TextureFromRawTexture(*raw, reason);
  if (!texture || texture->RawSize() != raw->TextureRaw.size()) std::abort();
  auto again = QuorvelIO::DecodeRawTexture(EncodeRawFile(CopyRawTexture(*texture, raw->compressed)), reason);
  if (!again || again->TextureRaw != raw->TextureRaw || again->Width != raw->Width ||
      again->RawTextureFormat != raw->RawTextureFormat)
    std::abort();
  return 0;
}
