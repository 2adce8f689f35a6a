/*
 * Hands decoding and encoding to ImageCodec, and loads new pixels into an existing texture by
 * taking over those of a freshly decoded one.
 */
#include "platform/ImageCodec.h"
#include "platform/Texture.h"

namespace eng {

std::shared_ptr<Texture2D> Texture2D::FromImage(std::span<const uint8_t> bytes, const std::string& nameForLog) {
  return ImageCodec::Decode(bytes, nameForLog);
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
  // Decoding into a separate texture means a failure returns before this one's size, format or
  // pixels are touched.
  std::shared_ptr<Texture2D> decoded = ImageCodec::Decode(bytes, name);
  if (!decoded) return false;
  width_ = decoded->width_;
  height_ = decoded->height_;
  format_ = decoded->format_;
  data_ = std::move(decoded->data_);
  ReleaseSurface();
  Apply();
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG(int compressionLevel) const {
  return ImageCodec::EncodePng(*this, compressionLevel);
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const { return ImageCodec::EncodeJpeg(*this, quality); }

}  // namespace eng
