/*
 * Packs a buffer into a single zstd frame and expands such a frame back into a known number of
 * bytes. Both forms of DecompressFrame run CheckFrame first, and the vector form then hands its
 * resized buffer to the span form, which checks again and does the decoding. Each call makes its
 * own zstd context, so calls share no state.
 */
#include "platform/Compression.h"

#include <zstd.h>

#include <memory>

namespace eng {

namespace {

struct ContextDeleter {
  void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
  void operator()(ZSTD_DCtx* d) const { ZSTD_freeDCtx(d); }
};

using Problem = DecompressResult::Problem;

DecompressResult Failure(Problem problem) {
  DecompressResult result;
  result.problem = problem;
  return result;
}

DecompressResult CheckFrame(std::span<const uint8_t> compressed, size_t expectedSize) {
  unsigned long long declared = ZSTD_getFrameContentSize(compressed.data(), compressed.size());
  // Both markers are very large numbers in the same type as a real size, so they are told apart
  // before the size is compared.
  if (declared == ZSTD_CONTENTSIZE_ERROR || declared == ZSTD_CONTENTSIZE_UNKNOWN)
    return Failure(Problem::NoFrameHeader);
  if (declared != expectedSize) {
    DecompressResult result = Failure(Problem::WrongSize);
    result.declaredSize = declared;
    return result;
  }
  // Finds where the frame ends without decompressing it. A 100-byte frame followed by one stray
  // byte gives 100 against 101 and is refused; a truncated frame gives an error code.
  size_t frameSize = ZSTD_findFrameCompressedSize(compressed.data(), compressed.size());
  if (ZSTD_isError(frameSize) || frameSize != compressed.size()) return Failure(Problem::NotOneFrame);
  return {};
}

}  // namespace

std::vector<uint8_t> CompressFrame(std::span<const uint8_t> bytes, int level, bool checksum) {
  std::unique_ptr<ZSTD_CCtx, ContextDeleter> context(ZSTD_createCCtx());
  if (!context) return {};
  ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, level);
  ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, checksum ? 1 : 0);
  // Left uninitialised: only the pages the compressed bytes reach are ever touched.
  size_t bound = ZSTD_compressBound(bytes.size());
  auto scratch = std::make_unique_for_overwrite<uint8_t[]>(bound);
  // A one-shot call knows the whole input size and records it in the frame header, which
  // CheckFrame relies on. The bound covers the worst case, so incompressible input still fits.
  size_t written = ZSTD_compress2(context.get(), scratch.get(), bound, bytes.data(), bytes.size());
  // A valid frame has at least a header, so an empty result means failure even when the input was
  // empty.
  if (ZSTD_isError(written)) return {};
  return std::vector<uint8_t>(scratch.get(), scratch.get() + written);
}

DecompressResult DecompressFrame(std::span<const uint8_t> compressed, std::span<uint8_t> out) {
  if (DecompressResult check = CheckFrame(compressed, out.size()); !check) return check;
  std::unique_ptr<ZSTD_DCtx, ContextDeleter> context(ZSTD_createDCtx());
  if (!context) return Failure(Problem::OutOfMemory);
  size_t got = ZSTD_decompressDCtx(context.get(), out.data(), out.size(), compressed.data(), compressed.size());
  if (ZSTD_isError(got) || got != out.size()) {
    DecompressResult result = Failure(Problem::Damaged);
    result.detail = ZSTD_isError(got) ? ZSTD_getErrorName(got) : "short";
    return result;
  }
  return {};
}

DecompressResult DecompressFrame(std::span<const uint8_t> compressed, size_t expectedSize, std::vector<uint8_t>& out) {
  // A refusal here leaves the old contents of `out` alone; a failure after the resize empties it.
  if (DecompressResult check = CheckFrame(compressed, expectedSize); !check) return check;
  out.resize(expectedSize);
  DecompressResult result = DecompressFrame(compressed, std::span<uint8_t>(out));
  if (!result) out.clear();
  return result;
}

}  // namespace eng
