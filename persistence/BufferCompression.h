// Buffer compression of RAW pictures through platform/Compression.h: zstd at level 1 with a
// content checksum, so a damaged payload is caught on reading; failures read as reasons about the
// compressed pixels.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

std::vector<uint8_t> CompressBuffer(std::span<const uint8_t> bytes);

// Exactly one frame that expands to out.size() bytes, written into `out`; false with a reason
// otherwise. The size is checked against the frame header before anything is written.
bool DecompressBuffer(std::span<const uint8_t> compressed, std::span<uint8_t> out, std::string& reason);
// The same into a new buffer of `expectedSize` bytes.
bool DecompressBuffer(std::span<const uint8_t> compressed, size_t expectedSize, std::vector<uint8_t>& out,
                      std::string& reason);
