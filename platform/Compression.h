// Buffer compression: one zstd frame per buffer, at a chosen level and optionally with a content
// checksum, and decompression of exactly one frame of a known size. The size a frame declares is
// checked before anything is allocated or written, so a hostile header costs nothing.
// Built on libzstd.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

// One frame holding `bytes`; empty when the library fails.
std::vector<uint8_t> CompressFrame(std::span<const uint8_t> bytes, int level, bool checksum);

struct DecompressResult {
  enum class Problem {
    None,
    NoFrameHeader,  // no readable header, or one that declares no size
    WrongSize,      // the header declares declaredSize bytes, not the size asked for
    NotOneFrame,    // the input is not exactly one whole frame
    OutOfMemory,
    Damaged,  // the frame does not decompress; detail has the library's words
  };
  Problem problem = Problem::None;
  uint64_t declaredSize = 0;
  std::string detail;

  explicit operator bool() const { return problem == Problem::None; }
};

// Exactly one frame that expands to out.size() bytes, written into `out`.
DecompressResult DecompressFrame(std::span<const uint8_t> compressed, std::span<uint8_t> out);
// The same into `out`, which is resized to `expectedSize` only once the header has been checked,
// and emptied when the frame then turns out damaged.
DecompressResult DecompressFrame(std::span<const uint8_t> compressed, size_t expectedSize, std::vector<uint8_t>& out);

}  // namespace eng
