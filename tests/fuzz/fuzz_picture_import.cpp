// Feeds arbitrary bytes to the picture import as a RAW, JPEG or PNG file (the first byte chooses).
// A picture it accepts must be a texture within the size limit whose pixel bytes fit its size.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "persistence/QuorvelIO.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::Log::SetStderr(false), true);
  (void)quiet;
  if (size == 0) return 0;
  static constexpr QuorvelIO::ImageEncoding kKinds[] = {QuorvelIO::ImageEncoding::RAW, QuorvelIO::ImageEncoding::JPG,
                                                        QuorvelIO::ImageEncoding::PNG};
  auto texture = QuorvelIO::TextureFromImageBytes(std::span<const uint8_t>(data + 1, size - 1), kKinds[data[0] % 3],
                                                  eng::FilterMode::Point);
  if (!texture) return 0;
  int64_t pixels = static_cast<int64_t>(texture->width()) * texture->height();
  if (pixels <= 0 || pixels > eng::kMaxTexturePixels ||
      texture->RawSize() != static_cast<size_t>(pixels) * eng::BytesPerPixel(texture->format()))
    std::abort();
  return 0;
}
