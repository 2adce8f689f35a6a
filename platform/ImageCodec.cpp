/*
 * Converts PNG and JPEG bytes to textures and back, using libspng and TurboJPEG. Decoding picks
 * the format from the leading bytes and checks the declared size before it allocates pixels; a
 * refusal yields null and an encoding failure yields an empty vector. Texture rows are stored
 * bottom-up while the files are top-down, so the PNG paths reverse the rows themselves and the
 * JPEG paths ask the library to do it.
 */
#include "platform/ImageCodec.h"

#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/Log.h"

namespace eng {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate cannot do better than 1032 to 1, so a shorter file cannot hold the rows its header declares.
constexpr uint64_t kDeflateBestRatio = 1032;
// Ancillary chunks (text, profiles) are kept in memory by libspng; these bound that memory.
constexpr size_t kPngChunkSizeLimit = size_t{16} << 20;
// 64 MiB for all kept chunks together, against 16 MiB for a single one.
constexpr size_t kPngChunkCacheLimit = size_t{64} << 20;
// Per-side limit for libspng; the pixel count is checked after the header.
constexpr uint32_t kPngSideLimit = static_cast<uint32_t>(std::min<int64_t>(kMaxTexturePixels, 0x7FFFFFFF));

// Lets the unique_ptr free the context on every early return.
struct SpngFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngFree>;

// A TurboJPEG handle is a plain void pointer, so the unique_ptr needs this deleter.
struct TjDestroy {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDestroy>;

std::string PictureName(const std::string& nameForLog) {
  return nameForLog.empty() ? "picture" : "picture '" + nameForLog + "'";
}

// The reason is a clause without a final full stop, which is added here.
void LogRefusal(const std::string& nameForLog, const std::string& reason) {
  Log::Warning("ImageCodec: cannot decode " + PictureName(nameForLog) + ": " + reason + ".");
}

std::string SizeText(int64_t width, int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Empty when a texture of this size may be made; otherwise the reason for refusing it.
std::string SizeProblem(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return "its header declares a zero size (" + SizeText(width, height) + ")";
  // The sides are tested first, so the product is formed only from sides within the limit. It is
  // computed in 64 bits: 65536 x 65536 gives 4294967296, which would wrap to 0 in 32 bits.
  if (width > kMaxTexturePixels || height > kMaxTexturePixels || width * height > kMaxTexturePixels)
    return "its header declares " + SizeText(width, height) + " pixels, more than the limit of " +
           std::to_string(kMaxTexturePixels);
  return {};
}

// Each byte is widened to unsigned before shifting, since a byte of 128 or more shifted by 24
// would reach the sign bit of an int. The bytes 0, 0, 1, 2 give 258. The caller must ensure four
// readable bytes.
uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Width and height as the IHDR bytes state them, valid or not.
bool ReadPngHeaderSize(std::span<const uint8_t> bytes, uint32_t& width, uint32_t& height) {
  // 24 bytes cover the signature (8), the chunk length (4), its type (4), the width (4) and the
  // height (4), which gives the offsets 12, 16 and 20 used here.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kPngSignature, 8) != 0 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return false;
  width = ReadBigEndian32(bytes.data() + 16);
  height = ReadBigEndian32(bytes.data() + 20);
  return true;
}

std::string PngErrorText(int error) {
  switch (error) {
    case SPNG_IO_EOF:
    case SPNG_EOF: return "the file is truncated";
    case SPNG_ESIGNATURE: return "not a PNG file";
    case SPNG_EMEM:
    case SPNG_ECHUNK_LIMITS: return "it needs more memory than a picture is allowed";
    default: return std::string("the data is damaged (") + spng_strerror(error) + ")";
  }
}

// For a size error the numbers are read again from the raw bytes, so the log can state the size
// that was refused. A size that passes our own limit but not libspng's is reported as invalid.
std::string PngHeaderProblem(std::span<const uint8_t> bytes, int error) {
  uint32_t width = 0, height = 0;
  bool sizeError = error == SPNG_EWIDTH || error == SPNG_EHEIGHT || error == SPNG_EUSER_WIDTH ||
                   error == SPNG_EUSER_HEIGHT;
  if (sizeError && ReadPngHeaderSize(bytes, width, height)) {
    std::string problem = SizeProblem(width, height);
    if (!problem.empty()) return problem;
    return "its header declares an invalid size (" + SizeText(width, height) + ")";
  }
  return PngErrorText(error);
}

// The default covers greyscale and palette images, which store one sample per pixel.
int PngChannels(uint8_t colorType) {
  switch (colorType) {
    case SPNG_COLOR_TYPE_TRUECOLOR: return 3;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: return 2;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: return 4;
    default: return 1;
  }
}

// libspng stops reading once it has the pixels; a file cut after them is still a cut file.
bool PngReachesEnd(std::span<const uint8_t> bytes) {
  // The caller has already had the header accepted by libspng, so the file is longer than the
  // signature and the subtractions below cannot wrap.
  size_t at = sizeof kPngSignature;
  // Twelve bytes are the length, type and checksum of a chunk, the least that a chunk without data
  // takes.
  while (bytes.size() - at >= 12) {
    uint32_t length = ReadBigEndian32(bytes.data() + at);
    // Compared with what remains rather than added to the position, so a huge length cannot
    // overflow. The check also keeps the position within the file.
    if (length > bytes.size() - at - 12) return false;
    bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
    // An IHDR chunk with 13 data bytes moves the position from 8 to 33. The end chunk counts only
    // if its checksum fits too; bytes after it are ignored.
    at += 12 + size_t{length};
    if (end) return true;
  }
  return false;
}

bool PngTooShortForSize(std::span<const uint8_t> bytes, const spng_ihdr& ihdr) {
  // Counts the bare samples without the filter byte of each row, so the test errs on the lenient
  // side. An 8-bit RGBA picture of 10000 x 10000 needs 400000000 bytes, so a file under 387597
  // bytes is refused.
  uint64_t bits = uint64_t{ihdr.width} * ihdr.height * PngChannels(ihdr.color_type) * ihdr.bit_depth;
  return bits / 8 > bytes.size() * kDeflateBestRatio;
}

// Empty when the header allows decoding; otherwise why not. Runs before any pixel memory is taken.
std::string PngHeaderRefusal(spng_ctx* ctx, std::span<const uint8_t> bytes, spng_ihdr& ihdr) {
  // The order matters: the size limit is checked before later steps multiply the sides, and the
  // chunk walk relies on an accepted header.
  if (int error = spng_get_ihdr(ctx, &ihdr)) return PngHeaderProblem(bytes, error);
  if (std::string problem = SizeProblem(ihdr.width, ihdr.height); !problem.empty()) return problem;
  if (!PngReachesEnd(bytes)) return "the file is truncated (it ends before its last chunk)";
  if (PngTooShortForSize(bytes, ihdr))
    return "the file is truncated (too short for " + SizeText(ihdr.width, ihdr.height) + " pixels)";
  size_t decodedSize = 0;
  if (int error = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &decodedSize)) return PngErrorText(error);
  // The texture is allocated from width and height at four bytes per pixel, so the decoder must
  // expect exactly that.
  if (decodedSize != size_t{ihdr.width} * ihdr.height * 4) return "its decoded size does not match its header";
  return {};
}

// Swaps rows in place from the outside in, with one spare row. With five rows, 0 swaps with 4 and
// 1 with 3, and the middle one stays.
void FlipRows(Texture2D& texture) {
  size_t rowBytes = texture.RowBytes();
  std::vector<uint8_t> row(rowBytes);
  uint8_t* data = texture.RawData();
  for (int top = 0, bottom = texture.height() - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = data + static_cast<size_t>(top) * rowBytes;
    uint8_t* b = data + static_cast<size_t>(bottom) * rowBytes;
    std::memcpy(row.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, row.data(), rowBytes);
  }
}

// Adobe's CMYK JPEGs, nearly all there are, store the inks inverted (255 means no ink).
void InvertedCmykToRgb(const uint8_t* cmyk, uint8_t* rgb, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, cmyk += 4, rgb += 3) {
    unsigned k = cmyk[3];
    // Scales each inverted ink by the inverted black; adding 127 rounds to the nearest value. An
    // ink of 200 with k at 128 gives 25727 / 255 = 100; k at 255 leaves it at 200, and k at 0
    // gives black.
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>((cmyk[c] * k + 127) / 255);
  }
}

// Describes the rows handed to the PNG encoder, whose size can differ from the texture's own rows.
struct PngLayout {
  uint8_t colorType;
  size_t rowBytes;
};

// Must agree with what PngRow produces. An Alpha8 row of 100 pixels becomes 200 bytes of grey and
// alpha; ARGB32 takes the default because its bytes are reordered to RGBA.
PngLayout PngLayoutFor(const Texture2D& texture) {
  size_t width = static_cast<size_t>(texture.width());
  switch (texture.format()) {
    case TextureFormat::RGB24: return {SPNG_COLOR_TYPE_TRUECOLOR, width * 3};
    case TextureFormat::Alpha8: return {SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, width * 2};
    default: return {SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, width * 4};
  }
}

// The row as PNG samples: RGBA32 and RGB24 rows are used as they are, the others are converted.
const uint8_t* PngRow(const Texture2D& texture, int row, std::vector<uint8_t>& scratch) {
  // The result points into the texture or into scratch, so it holds only until the next call. For
  // converted formats scratch must already have the layout's row size.
  const uint8_t* src = texture.RawData() + static_cast<size_t>(row) * texture.RowBytes();
  size_t width = static_cast<size_t>(texture.width());
  switch (texture.format()) {
    case TextureFormat::RGBA32:
    case TextureFormat::RGB24: return src;
    case TextureFormat::ARGB32:
      for (size_t x = 0; x < width; ++x) {
        const uint8_t* p = src + x * 4;
        uint8_t* q = scratch.data() + x * 4;
        // Moves alpha from first to last: 10, 20, 30, 40 becomes 20, 30, 40, 10.
        q[0] = p[1], q[1] = p[2], q[2] = p[3], q[3] = p[0];
      }
      return scratch.data();
    case TextureFormat::Alpha8:
      // A mask is written as white pixels with the mask as their alpha.
      for (size_t x = 0; x < width; ++x) scratch[x * 2] = 255, scratch[x * 2 + 1] = src[x];
      return scratch.data();
  }
  return src;
}

// Choosing a filter per row costs as much as fast deflate itself and saves well under 1 % here, so
// the fast levels use the Sub filter alone; stored rows (level 0) gain nothing from filtering.
int PngFilterChoice(int compressionLevel) {
  if (compressionLevel == 0) return SPNG_DISABLE_FILTERING;
  return compressionLevel <= 2 ? SPNG_FILTER_CHOICE_SUB : SPNG_FILTER_CHOICE_ALL;
}

void LogEncodeFailure(const char* kind, const Texture2D& texture, const std::string& reason) {
  Log::Warning(std::string("ImageCodec: cannot encode a ") + kind + " of " +
               SizeText(texture.width(), texture.height()) + ": " + reason + ".");
}

// The constant must match the byte order in memory, since TurboJPEG reads the texture rows
// directly.
int TurboJpegPixelFormat(TextureFormat format) {
  switch (format) {
    case TextureFormat::RGBA32: return TJPF_RGBA;
    case TextureFormat::RGB24: return TJPF_RGB;
    case TextureFormat::ARGB32: return TJPF_ARGB;
    case TextureFormat::Alpha8: return TJPF_GRAY;
  }
  return TJPF_RGBA;
}

}  // namespace

// Looks only at the leading bytes, so a match does not mean that the rest can be decoded. Lengths
// are tested before the bytes are read.
ImageKind ImageCodec::Sniff(std::span<const uint8_t> bytes) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) return ImageKind::Png;
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageKind::Jpeg;
  return ImageKind::Unknown;
}

// Reads headers without decoding pixels and applies no texture limit, so Decode may still refuse a
// size reported here. The outputs are written only on success.
bool ImageCodec::ReadSize(std::span<const uint8_t> bytes, int& width, int& height) {
  switch (Sniff(bytes)) {
    case ImageKind::Png: {
      uint32_t w = 0, h = 0;
      // Sides above 0x7FFFFFFF would not fit the int outputs.
      if (!ReadPngHeaderSize(bytes, w, h) || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
      width = static_cast<int>(w);
      height = static_cast<int>(h);
      return true;
    }
    case ImageKind::Jpeg: {
      TjHandle tj(tjInitDecompress());
      int w = 0, h = 0, subsampling = 0, colorspace = 0;
      // A header cut short can pass with a size of zero, so zero counts as failure too.
      if (!tj || tjDecompressHeader3(tj.get(), bytes.data(), bytes.size(), &w, &h, &subsampling, &colorspace) != 0 ||
          w == 0 || h == 0)
        return false;
      width = w;
      height = h;
      return true;
    }
    case ImageKind::Unknown: break;
  }
  return false;
}

std::shared_ptr<Texture2D> ImageCodec::Decode(std::span<const uint8_t> bytes, const std::string& nameForLog) {
  switch (Sniff(bytes)) {
    case ImageKind::Png: return DecodePng(bytes, nameForLog);
    case ImageKind::Jpeg: return DecodeJpeg(bytes, nameForLog);
    case ImageKind::Unknown: break;
  }
  LogRefusal(nameForLog, bytes.empty() ? "the file is empty" : "it is neither a PNG nor a JPEG picture");
  return nullptr;
}

std::shared_ptr<Texture2D> ImageCodec::DecodePng(std::span<const uint8_t> bytes, const std::string& nameForLog) {
  SpngContext ctx(spng_ctx_new(0));
  if (!ctx) {
    LogRefusal(nameForLog, "the PNG decoder cannot start");
    return nullptr;
  }
  // The limits must be in place before PngHeaderRefusal makes libspng read the first chunk.
  spng_set_image_limits(ctx.get(), kPngSideLimit, kPngSideLimit);
  spng_set_chunk_limits(ctx.get(), kPngChunkSizeLimit, kPngChunkCacheLimit);
  // The context reads from the caller's bytes, which must stay alive until decoding ends.
  spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());

  spng_ihdr ihdr{};
  if (std::string refusal = PngHeaderRefusal(ctx.get(), bytes, ihdr); !refusal.empty()) {
    LogRefusal(nameForLog, refusal);
    return nullptr;
  }
  // The side limit is at most 0x7FFFFFFF, so the casts keep the values. The texture is RGBA32
  // whatever colour type the file uses.
  auto texture = Texture2D::Create(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), TextureFormat::RGBA32);
  if (!texture) return nullptr;  // Create has said why
  // The requested format expands grey and palette pixels to RGBA, and the flag applies the
  // transparency chunk, which would otherwise be ignored.
  if (int error = spng_decode_image(ctx.get(), texture->RawData(), texture->RawSize(), SPNG_FMT_RGBA8,
                                    SPNG_DECODE_TRNS)) {
    LogRefusal(nameForLog, PngErrorText(error));
    return nullptr;
  }
  FlipRows(*texture);
  return texture;
}

std::shared_ptr<Texture2D> ImageCodec::DecodeJpeg(std::span<const uint8_t> bytes, const std::string& nameForLog) {
  TjHandle tj(tjInitDecompress());
  if (!tj) {
    LogRefusal(nameForLog, "the JPEG decoder cannot start");
    return nullptr;
  }
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.get(), bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace) != 0) {
    LogRefusal(nameForLog, std::string("its JPEG header is unreadable (") + tjGetErrorStr2(tj.get()) + ")");
    return nullptr;
  }
  // libjpeg reports a header cut short only as a warning, leaving the size at zero.
  if (width == 0 || height == 0) {
    LogRefusal(nameForLog, "the file is truncated (it ends inside the JPEG header)");
    return nullptr;
  }
  if (std::string problem = SizeProblem(width, height); !problem.empty()) {
    LogRefusal(nameForLog, problem);
    return nullptr;
  }

  auto texture = Texture2D::Create(width, height, TextureFormat::RGB24);
  if (!texture) return nullptr;  // Create has said why
  // A warning (such as a premature end of data) would leave part of the picture grey, so it is an error here.
  const int flags = TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  // TurboJPEG does not convert these two colour spaces to RGB, so they are decoded to four inks
  // per pixel first and converted afterwards.
  bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
  // Stays empty for ordinary pictures, which decode straight into the texture.
  std::vector<uint8_t> inks(cmyk ? static_cast<size_t>(width) * height * 4 : 0);
  int result = cmyk ? tjDecompress2(tj.get(), bytes.data(), bytes.size(), inks.data(), width, width * 4, height,
                                    TJPF_CMYK, flags)
                    : tjDecompress2(tj.get(), bytes.data(), bytes.size(), texture->RawData(), width,
                                    static_cast<int>(texture->RowBytes()), height, TJPF_RGB, flags);
  // Since warnings stop the decoder, this also catches truncated data; the partly filled texture
  // is released on return.
  if (result != 0) {
    LogRefusal(nameForLog, std::string("the data is damaged or truncated (") + tjGetErrorStr2(tj.get()) + ")");
    return nullptr;
  }
  // Both buffers are walked as one run of pixels, so this relies on RGB24 rows without padding.
  if (cmyk) InvertedCmykToRgb(inks.data(), texture->RawData(), static_cast<size_t>(width) * height);
  return texture;
}

std::vector<uint8_t> ImageCodec::EncodePng(const Texture2D& texture, int compressionLevel) {
  SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) {
    LogEncodeFailure("PNG", texture, "the PNG encoder cannot start");
    return {};
  }
  PngLayout layout = PngLayoutFor(texture);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(texture.width());
  ihdr.height = static_cast<uint32_t>(texture.height());
  ihdr.bit_depth = 8;
  ihdr.color_type = layout.colorType;
  // Makes libspng collect the file in memory, to be fetched once the last row is written.
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  compressionLevel = std::clamp(compressionLevel, 0, 9);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, compressionLevel);
  spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, PngFilterChoice(compressionLevel));
  // From here on the first error is carried along: later steps are skipped and the failure is
  // logged once.
  int error = spng_set_ihdr(ctx.get(), &ihdr);
  // No pixels are passed yet, because progressive mode takes them row by row. The rows must be in
  // the header's own format, and finalizing writes the end chunk after the last one.
  if (!error)
    error = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
  // Needed only by the formats that PngRow converts.
  std::vector<uint8_t> scratch(texture.format() == TextureFormat::RGBA32 || texture.format() == TextureFormat::RGB24
                                   ? 0
                                   : layout.rowBytes);
  for (int row = texture.height() - 1; row >= 0 && !error; --row) {  // files are top-down
    error = spng_encode_row(ctx.get(), PngRow(texture, row, scratch), layout.rowBytes);
    // libspng reports the last row with SPNG_EOI, which is success only there; on an earlier row
    // it stays an error. A texture of three rows is sent as 2, 1, 0.
    if (error == SPNG_EOI && row == 0) error = 0;
  }
  size_t length = 0;
  // Ownership of the buffer passes to this function, which copies it and then frees it with
  // std::free, as libspng allocated it with malloc.
  void* png = error ? nullptr : spng_get_png_buffer(ctx.get(), &length, &error);
  if (!png) {
    LogEncodeFailure("PNG", texture, spng_strerror(error));
    return {};
  }
  std::vector<uint8_t> out(static_cast<uint8_t*>(png), static_cast<uint8_t*>(png) + length);
  std::free(png);
  return out;
}

std::vector<uint8_t> ImageCodec::EncodeJpeg(const Texture2D& texture, int quality) {
  TjHandle tj(tjInitCompress());
  if (!tj) {
    LogEncodeFailure("JPEG", texture, "the JPEG encoder cannot start");
    return {};
  }
  quality = std::clamp(quality, 1, 100);
  // JPEG has no alpha: a mask becomes its grey levels; colour at high quality keeps full chroma.
  int subsampling = texture.format() == TextureFormat::Alpha8 ? TJSAMP_GRAY : quality >= 90 ? TJSAMP_444 : TJSAMP_420;
  // A null pointer tells TurboJPEG to allocate the output itself, so it must be released with
  // tjFree.
  unsigned char* jpeg = nullptr;
  unsigned long length = 0;
  int result = tjCompress2(tj.get(), texture.RawData(), texture.width(), static_cast<int>(texture.RowBytes()),
                           texture.height(), TurboJpegPixelFormat(texture.format()), &jpeg, &length, subsampling,
                           quality, TJFLAG_BOTTOMUP);
  std::vector<uint8_t> out;
  // The bytes are copied before the release below, which runs on failure as well.
  if (result == 0) out.assign(jpeg, jpeg + length);
  else LogEncodeFailure("JPEG", texture, tjGetErrorStr2(tj.get()));
  tjFree(jpeg);
  return out;
}

}  // namespace eng
