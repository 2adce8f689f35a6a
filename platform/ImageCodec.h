// PNG through libspng and JPEG through TurboJPEG. Decoding checks the declared size against
// kMaxTexturePixels before allocating; every failure is one log line and an empty result.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Texture.h"

namespace eng {

enum class ImageKind { Unknown, Png, Jpeg };

class ImageCodec {
 public:
  static ImageKind Sniff(std::span<const uint8_t> bytes);
  // Reads width and height from the header without decoding; false when there is no readable header.
  static bool ReadSize(std::span<const uint8_t> bytes, int& width, int& height);

  // PNG decodes to RGBA32; JPEG decodes to RGB24. Rows from the bottom.
  static std::shared_ptr<Texture2D> Decode(std::span<const uint8_t> bytes, const std::string& nameForLog = {});
  static std::shared_ptr<Texture2D> DecodePng(std::span<const uint8_t> bytes, const std::string& nameForLog = {});
  static std::shared_ptr<Texture2D> DecodeJpeg(std::span<const uint8_t> bytes, const std::string& nameForLog = {});

  // compressionLevel 0..9 (zlib's scale); quality 1..100. Empty on failure.
  static std::vector<uint8_t> EncodePng(const Texture2D& texture, int compressionLevel = 6);
  static std::vector<uint8_t> EncodeJpeg(const Texture2D& texture, int quality = 75);
};

}  // namespace eng
