// Feeds arbitrary bytes to the PNG and JPEG decoders; whatever they accept must be a texture within the
// size limit, and a decoded PNG must survive our own encoder unchanged. A PNG input is also tried with
// its chunk checksums made right, so that mutations reach the compressed rows instead of the CRC check.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/ImageCodec.h"
#include "platform/Log.h"

namespace {

uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

std::vector<uint8_t> WithRepairedChecksums(std::span<const uint8_t> png) {
  std::vector<uint8_t> out(png.begin(), png.end());
  size_t at = 8;
  while (out.size() - at >= 12) {
    uint32_t length = ReadBigEndian32(out.data() + at);
    if (length > out.size() - at - 12) break;
    uLong crc = crc32(0, out.data() + at + 4, length + 4);
    for (int i = 0; i < 4; ++i) out[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    at += 12 + size_t{length};
  }
  return out;
}

void Check(std::span<const uint8_t> bytes) {
  auto texture = eng::ImageCodec::Decode(bytes, "fuzz");
  if (!texture) return;
  int64_t pixels = static_cast<int64_t>(texture->width()) * texture->height();
  if (pixels <= 0 || pixels > eng::kMaxTexturePixels ||
      texture->RawSize() != static_cast<size_t>(pixels) * eng::BytesPerPixel(texture->format()))
    std::abort();
  if (eng::ImageCodec::Sniff(bytes) == eng::ImageKind::Png) {
    auto again = eng::ImageCodec::DecodePng(eng::ImageCodec::EncodePng(*texture, 1), "fuzz again");
    if (!again || again->GetPixels32() != texture->GetPixels32()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::Log::SetStderr(false), true);
  (void)quiet;
  std::span<const uint8_t> bytes(data, size);
  Check(bytes);
  if (eng::ImageCodec::Sniff(bytes) == eng::ImageKind::Png) Check(WithRepairedChecksums(bytes));
  return 0;
}
