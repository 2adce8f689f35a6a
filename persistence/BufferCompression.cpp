#include "persistence/BufferCompression.h"

#include <zstd.h>

#include <memory>

namespace {

constexpr int kCompressionLevel = 1;

struct ContextDeleter {
  void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
  void operator()(ZSTD_DCtx* d) const { ZSTD_freeDCtx(d); }
};

}  // namespace

std::vector<uint8_t> CompressBuffer(std::span<const uint8_t> bytes) {
  std::unique_ptr<ZSTD_CCtx, ContextDeleter> context(ZSTD_createCCtx());
  if (!context) return {};
  ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, kCompressionLevel);
  ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);
  // Left uninitialised: only the pages the compressed bytes reach are ever touched.
  size_t bound = ZSTD_compressBound(bytes.size());
  auto scratch = std::make_unique_for_overwrite<uint8_t[]>(bound);
  size_t written = ZSTD_compress2(context.get(), scratch.get(), bound, bytes.data(), bytes.size());
  if (ZSTD_isError(written)) return {};
  return std::vector<uint8_t>(scratch.get(), scratch.get() + written);
}

namespace {

// One whole frame that declares `expectedSize` bytes.
bool CheckFrame(std::span<const uint8_t> compressed, size_t expectedSize, std::string& reason) {
  unsigned long long declared = ZSTD_getFrameContentSize(compressed.data(), compressed.size());
  if (declared == ZSTD_CONTENTSIZE_ERROR || declared == ZSTD_CONTENTSIZE_UNKNOWN) {
    reason = "the compressed pixels have no readable frame header";
    return false;
  }
  if (declared != expectedSize) {
    reason =
        "the compressed pixels expand to " + std::to_string(declared) + " bytes, not " + std::to_string(expectedSize);
    return false;
  }
  size_t frameSize = ZSTD_findFrameCompressedSize(compressed.data(), compressed.size());
  if (ZSTD_isError(frameSize) || frameSize != compressed.size()) {
    reason = "the compressed pixels are not one whole frame";
    return false;
  }
  return true;
}

}  // namespace

bool DecompressBuffer(std::span<const uint8_t> compressed, std::span<uint8_t> out, std::string& reason) {
  if (!CheckFrame(compressed, out.size(), reason)) return false;
  std::unique_ptr<ZSTD_DCtx, ContextDeleter> context(ZSTD_createDCtx());
  if (!context) {
    reason = "out of memory";
    return false;
  }
  size_t got = ZSTD_decompressDCtx(context.get(), out.data(), out.size(), compressed.data(), compressed.size());
  if (ZSTD_isError(got) || got != out.size()) {
    reason = std::string("the compressed pixels are damaged (") +
             (ZSTD_isError(got) ? ZSTD_getErrorName(got) : "short") + ")";
    return false;
  }
  return true;
}

bool DecompressBuffer(std::span<const uint8_t> compressed, size_t expectedSize, std::vector<uint8_t>& out,
                      std::string& reason) {
  // Checked before the buffer is made, so a hostile size costs nothing.
  if (!CheckFrame(compressed, expectedSize, reason)) return false;
  out.resize(expectedSize);
  if (DecompressBuffer(compressed, std::span<uint8_t>(out), reason)) return true;
  out.clear();
  return false;
}
