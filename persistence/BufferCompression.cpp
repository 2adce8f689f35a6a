/*
 * Wraps the platform's frame compression for pixel buffers; both DecompressBuffer forms pass their
 * result through Explain, which turns it into a bool and a readable reason.
 */
#include "persistence/BufferCompression.h"

#include "platform/Compression.h"

namespace {

// Used for writing only; reading is not told a level.
constexpr int kCompressionLevel = 1;

// On success `reason` is left as it was, so callers should look at it only after false.
bool Explain(const eng::DecompressResult& result, size_t expectedSize, std::string& reason) {
  using Problem = eng::DecompressResult::Problem;
  switch (result.problem) {
    case Problem::None: return true;
    case Problem::NoFrameHeader: reason = "the compressed pixels have no readable frame header"; break;
    case Problem::WrongSize:
      reason = "the compressed pixels expand to " + std::to_string(result.declaredSize) + " bytes, not " +
               std::to_string(expectedSize);
      break;
    case Problem::NotOneFrame: reason = "the compressed pixels are not one whole frame"; break;
    case Problem::OutOfMemory: reason = "out of memory"; break;
    case Problem::Damaged: reason = "the compressed pixels are damaged (" + result.detail + ")"; break;
  }
  return false;
}

}  // namespace

std::vector<uint8_t> CompressBuffer(std::span<const uint8_t> bytes) {
  return eng::CompressFrame(bytes, kCompressionLevel, true);
}

bool DecompressBuffer(std::span<const uint8_t> compressed, std::span<uint8_t> out, std::string& reason) {
  // The length of `out` is the expected size, so the caller must size it to the picture
  // beforehand.
  return Explain(eng::DecompressFrame(compressed, out), out.size(), reason);
}

bool DecompressBuffer(std::span<const uint8_t> compressed, size_t expectedSize, std::vector<uint8_t>& out,
                      std::string& reason) {
  return Explain(eng::DecompressFrame(compressed, expectedSize, out), expectedSize, reason);
}
