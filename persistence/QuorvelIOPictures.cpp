/*
 * Saves, loads, looks up and converts pictures. A RAW save copies the pixels into a RawTexture and
 * hands it to RawFileWriter, while PNG and JPEG are encoded and written within the call. Loading
 * starts in FindImage, which settles the file name and encoding, and continues through ReadBytes
 * to TextureFromImageBytes. RAW bytes take one of two routes: DecodeRawTexture yields expanded
 * pixels for callers that want the data, and TextureFromImageBytes builds a texture directly from
 * the stored form. The compressed flag survives expansion, so each route has to tell
 * TextureFromRawPixels which state the pixels are in.
 */
#include <algorithm>
#include <array>

#include "persistence/BufferCompression.h"
#include "persistence/QuorvelIO.h"
#include "persistence/RawContainer.h"
#include "persistence/RawFileWriter.h"
#include "platform/ImageCodec.h"
#include "platform/Log.h"

namespace {

using ImageEncoding = QuorvelIO::ImageEncoding;

// PNG encoding runs on the main thread; the fast level keeps a save short.
constexpr int kPngCompressionLevel = 1;

// Returns a reference, so the empty result for Any and Unknown has to be a static that outlives
// the call.
const std::string& ExtensionOf(ImageEncoding encoding) {
  static const std::string none;
  switch (encoding) {
    case ImageEncoding::PNG: return QuorvelIO::FILE_EXTENSION_PNG;
    case ImageEncoding::JPG: return QuorvelIO::FILE_EXTENSION_JPG;
    case ImageEncoding::RAW: return QuorvelIO::FILE_EXTENSION_RAW;
    default: return none;
  }
}

// The file a lookup finds: for Any the first existing of RAW, JPEG, PNG.
std::optional<std::pair<std::string, ImageEncoding>> FindImage(std::string_view filePath, ImageEncoding encoding) {
  // The caller's extension does not choose the file: "a.png" is cut to "a", and with RAW requested
  // only the RAW name is tried.
  std::string base = QuorvelIO::RemoveExtensionFromFilePath(filePath);
  static constexpr std::array<ImageEncoding, 3> kLookupOrder = {ImageEncoding::RAW, ImageEncoding::JPG,
                                                                ImageEncoding::PNG};
  for (ImageEncoding candidate : kLookupOrder) {
    // Any lets each candidate through, and a specific encoding only its own. Unknown equals none
    // of them, so the loop ends without a match.
    if (encoding != ImageEncoding::Any && encoding != candidate) continue;
    std::string name = base + ExtensionOf(candidate);
    if (QuorvelIO::Exists(name)) return std::make_pair(name, candidate);
  }
  return std::nullopt;
}

}  // namespace

// The writer is given a copy of the pixels, so the caller may change the texture afterwards
// without altering what is saved. A refused path returns an empty PendingWrite and starts no
// write.
eng::fs::PendingWrite QuorvelIO::SaveTextureBinary(const eng::Texture2D& texture, std::string_view filePath,
                                                   bool compression) {
  std::string absolute;
  if (!ResolvePath(filePath, absolute)) return {};
  return RawFileWriter::Write(absolute, CopyRawTexture(texture, compression));
}

void QuorvelIO::WaitForPendingWrites() { RawFileWriter::WaitForPendingWrites(); }

// Runs in two stages, parsing the container and then checking the size and expanding the pixels;
// reason comes from the stage that failed. The result may still have compressed set although its
// pixels are expanded.
std::optional<QuorvelIO::RawTexture> QuorvelIO::DecodeRawTexture(std::span<const uint8_t> bytes, std::string& reason) {
  std::optional<RawTexture> raw = DecodeRawContainer(bytes, reason);
  if (!raw || !UnpackRawTexture(*raw, reason)) return std::nullopt;
  return raw;
}

std::optional<QuorvelIO::RawTexture> QuorvelIO::GetBinaryTexture(std::string_view filePath) {
  // A missing file gives nullopt without a warning, whereas a file that exists but cannot be read
  // or decoded is logged.
  if (!Exists(filePath)) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes = ReadBytes(filePath);
  if (!bytes) {
    eng::Log::Warning("Error Reading RAW image: the file cannot be read: " + std::string(filePath));
    return std::nullopt;
  }
  std::string reason;
  std::optional<RawTexture> raw = DecodeRawTexture(*bytes, reason);
  if (!raw) eng::Log::Warning("Error Reading RAW image: " + reason + " (" + std::string(filePath) + ")");
  return raw;
}

// Expects pixels already expanded, as DecodeRawTexture leaves them. It passes false rather than
// raw.compressed, which would cause a second decompression.
std::shared_ptr<eng::Texture2D> QuorvelIO::TextureFromRawTexture(const RawTexture& raw, std::string& reason) {
  return TextureFromRawPixels(raw, false, reason);
}

std::optional<std::vector<uint8_t>> QuorvelIO::ReadTextureBinary(std::string_view filePath) {
  eng::Log::Info("ReadTextureBinary1 " + std::string(filePath));
  if (!Exists(filePath)) return std::nullopt;
  return ReadBytes(filePath);
}

bool QuorvelIO::SavBitArray(const std::vector<bool>& bits, std::string_view filePath) {
  // Rounds up to whole bytes, lowest bit first: 10 bits need (10 + 7) / 8 = 2 bytes, and bit 9
  // lands in byte 1 with mask 0x02. The exact bit count is not packed, so a reader has to know it.
  std::vector<uint8_t> packed((bits.size() + 7) / 8, 0);
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i]) packed[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
  return WriteBytes(filePath, CompressBuffer(packed));
}

bool QuorvelIO::ExportTextureToImageFormat(const eng::Texture2D& texture, std::string_view filePath,
                                           ImageEncoding imageEncoding, int quality) {
  std::string base = RemoveExtensionFromFilePath(filePath);
  std::vector<uint8_t> bytes;
  std::string path;
  switch (imageEncoding) {
    // Any means JPEG here, unlike in a lookup, where it means the first file found.
    case ImageEncoding::Any:
    case ImageEncoding::JPG:
      path = base + FILE_EXTENSION_JPG;
      // Quality is forced into 1 to 100, so 0 becomes 1 and 250 becomes 100. The PNG branch
      // ignores it.
      bytes = eng::ImageCodec::EncodeJpeg(texture, std::clamp(quality, 1, 100));
      break;
    case ImageEncoding::PNG:
      path = base + FILE_EXTENSION_PNG;
      bytes = eng::ImageCodec::EncodePng(texture, kPngCompressionLevel);
      break;
    case ImageEncoding::RAW:
    // Neither encoding is exported here: no file is written and the call counts as successful.
    case ImageEncoding::Unknown: return true;
  }
  if (bytes.empty()) {
    eng::Log::Warning("QuorvelIO: Error encoding the picture for: " + path);
    return false;
  }
  return WriteBytes(path, bytes);
}

// Only RAW is told apart by imageEncoding; for other values the decoder works from the bytes
// alone. filterMode is likewise applied to RAW pictures only.
std::shared_ptr<eng::Texture2D> QuorvelIO::TextureFromImageBytes(std::span<const uint8_t> bytes,
                                                                 ImageEncoding imageEncoding,
                                                                 eng::FilterMode filterMode) {
  std::string reason;
  if (imageEncoding == ImageEncoding::RAW) {
    std::optional<RawTexture> stored = DecodeRawContainer(bytes, reason);
    size_t pixelBytes = 0;
    // TextureFromRawPixels repeats this check; doing it here first logs a bad size or format as a
    // reading error. The computed byte count is not used further.
    if (!stored || !CheckRawTextureSize(*stored, pixelBytes, reason)) {
      eng::Log::Warning("Error Reading RAW image: " + reason);
      return nullptr;
    }
    // The pixels are still as stored, so the file's own flag decides whether they are expanded.
    std::shared_ptr<eng::Texture2D> texture = TextureFromRawPixels(*stored, stored->compressed, reason);
    if (!texture) {
      eng::Log::Warning("QuorvelIO: Error loading raw image into texture format: " + reason);
      return nullptr;
    }
    texture->filterMode = filterMode;
    return texture;
  }
  // As for a picture loaded into a texture: the decoder sets size and format, filtering stays.
  std::shared_ptr<eng::Texture2D> texture = eng::ImageCodec::Decode(bytes);
  if (!texture) eng::Log::Warning("QuorvelIO: Error loading image into texture format: not a readable picture");
  return texture;
}

std::shared_ptr<eng::Texture2D> QuorvelIO::ImportImageToTexture(
    std::string_view filePath, ImageEncoding imageEncoding, eng::TextureFormat /*textureFormat: the decoder decides*/,
    eng::FilterMode filterMode) {
  auto found = FindImage(filePath, imageEncoding);
  if (!found) return nullptr;
  std::optional<std::vector<uint8_t>> bytes = ReadBytes(found->first);
  if (!bytes) return nullptr;
  // Passes the encoding of the file found, not the one requested: with Any, a RAW file must reach
  // the container decoder.
  std::shared_ptr<eng::Texture2D> texture = TextureFromImageBytes(*bytes, found->second, filterMode);
  if (texture) texture->name = found->first;
  return texture;
}

bool QuorvelIO::ExistsImage(std::string_view filePath, ImageEncoding imageEncoding) {
  return FindImage(filePath, imageEncoding).has_value();
}

// The name returned carries the extension of the file found, which can differ from the one in
// filePath.
std::optional<std::string> QuorvelIO::GetValidatedExistingImageFileName(std::string_view filePath,
                                                                        ImageEncoding imageEncoding) {
  auto found = FindImage(filePath, imageEncoding);
  if (!found) return std::nullopt;
  return found->first;
}

bool QuorvelIO::ConvertRawToImageFormat(std::string_view filePathRaw, std::string_view filePathExport,
                                        ImageEncoding imageEncoding,
                                        const std::function<void(std::shared_ptr<eng::Sprite>)>& imageHolder) {
  eng::Log::Info("Convert RAW to PNG/JPG format: " + std::string(filePathRaw));
  std::optional<RawTexture> raw = GetBinaryTexture(filePathRaw);
  if (!raw) {
    eng::Log::Warning("QuorvelIO: Nothing converted, the RAW picture cannot be read: " + std::string(filePathRaw));
    return false;
  }
  eng::Log::Info("RawData loaded: " + std::to_string(raw->TextureRaw.size()));
  eng::Log::Info("RawData width: " + std::to_string(raw->Width));
  std::string reason;
  std::shared_ptr<eng::Texture2D> texture = TextureFromRawTexture(*raw, reason);
  if (!texture) {
    eng::Log::Warning("QuorvelIO: Error loading raw image into texture format: " + reason);
    return false;
  }
  eng::Log::Info("Loaded image: " + std::to_string(texture->height()));
  eng::Log::Info("Loaded image: " + std::to_string(texture->width()));
  // The holder receives its sprite before the export, so it has been called even when the export
  // then fails. The sprite is created from the same texture that is exported.
  if (imageHolder) {
    eng::Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    imageHolder(eng::Sprite::Create(texture, whole, {0, 0}, 1.0f));
  }
  return ExportTextureToImageFormat(*texture, filePathExport, imageEncoding, 100);
}
