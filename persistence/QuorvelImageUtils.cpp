/*
 * Makes JPEG thumbnails in one pass: decode, resize, encode, write. The overload taking a file
 * name decodes the picture and passes its own temporary texture to the other overload, which does
 * the rest. The first failing step ends the work through Failed.
 */
#include "persistence/QuorvelImageUtils.h"

#include <optional>
#include <string>
#include <vector>

#include "persistence/QuorvelIO.h"
#include "platform/ImageCodec.h"
#include "platform/Log.h"

namespace {

constexpr int kThumbnailQuality = 80;

// Always returns false, so a failing step can log and leave in one statement.
bool Failed(const std::string& message) {
  eng::Log::Info("Thumbnail creation failed: " + message);
  return false;
}

}  // namespace

bool QuorvelImageUtils::CreateThumbnail(std::string_view origFilename, std::string_view thumbFilename, int width,
                                        int height) {
  std::optional<std::vector<uint8_t>> bytes = QuorvelIO::ReadBytes(origFilename);
  if (!bytes) return Failed("cannot read " + std::string(origFilename));
  std::shared_ptr<eng::Texture2D> texture = eng::ImageCodec::Decode(*bytes, std::string(origFilename));
  if (!texture) return Failed("not a readable picture: " + std::string(origFilename));
  return CreateThumbnail(*texture, thumbFilename, width, height);
}

bool QuorvelImageUtils::CreateThumbnail(eng::Texture2D& texture, std::string_view thumbFilename, int width,
                                        int height) {
  // A square picture gets a square thumbnail and height is ignored. With width 128 and height 96,
  // a 512 x 512 picture becomes 128 x 128 and a 512 x 384 one becomes 128 x 96. The choice must
  // precede Resize, which changes the size being compared.
  int thumbHeight = texture.width() == texture.height() ? width : height;
  if (!texture.Resize(width, thumbHeight))
    return Failed("size " + std::to_string(width) + " x " + std::to_string(thumbHeight) + " refused");
  std::vector<uint8_t> jpeg = eng::ImageCodec::EncodeJpeg(texture, kThumbnailQuality);
  if (jpeg.empty()) return Failed("JPEG encoding failed");
  if (!QuorvelIO::WriteBytes(thumbFilename, jpeg)) return Failed("cannot write " + std::string(thumbFilename));
  return true;
}
