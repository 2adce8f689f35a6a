/*
 * Converts pictures between textures, RawTexture values and the bytes of a RAW file. Writing goes
 * from CopyRawTexture to EncodeRawFile, which compresses if asked and lets EncodeRawContainer lay
 * out the records. Reading goes through DecodeRawContainer, which checks the structure only and
 * leaves the pixels as stored. Size, format and pixel count are checked afterwards, by
 * UnpackRawTexture for a RawTexture or by TextureFromRawPixels for a texture. Both rely on
 * CheckRawTextureSize, so a decoded container must pass through one of them before its dimensions
 * are used.
 */
#include "persistence/RawContainer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "persistence/BufferCompression.h"
#include "persistence/NrbfReader.h"

namespace {

// DecodeRawContainer compares this name and the member names exactly, so changing one makes
// existing RAW files unreadable.
constexpr std::string_view kClassName = "QuorvelIO+RawTexture";
// EncodeRawContainer writes the types and the values in this same order; reordering the names
// alone would attach values to the wrong members.
constexpr std::array<std::string_view, 5> kMemberNames = {"TextureRaw", "Height", "Width", "RawTextureFormat",
                                                          "compressed"};
constexpr std::string_view kAppLibrary = "mandala, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kEngineLibrary = "platform, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kFormatEnumName = "eng.TextureFormat";
constexpr std::string_view kEnumValueMember = "value__";

// Object and library ids within one stream. They must stay distinct, because records refer to each
// other by these numbers.
constexpr int32_t kRootId = 1, kAppLibraryId = 2, kEngineLibraryId = 3, kPixelsId = 4, kFormatId = 5;

class StreamWriter {
 public:
  void U8(uint8_t v) { out.push_back(v); }
  // Writes the low byte first, so 258 becomes 02 01 00 00. Shifting the unsigned copy keeps
  // negative values such as -1 well defined.
  void I32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  // The length goes first, seven bits per byte from the low end, with the high bit set while more
  // follow: 300 becomes AC 02. The do loop still writes one zero byte for an empty string.
  void String(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      out.push_back(n ? (b | 0x80) : b);
    } while (n);
    out.insert(out.end(), s.begin(), s.end());
  }
  void Bytes(std::span<const uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); }
  std::vector<uint8_t> out;
};

// The pointer leads into the object and is valid only as long as that object is.
// DecodeRawContainer dereferences it unchecked, which is correct only after HasExactlyTheMembers
// has returned true.
const NrbfValue* Member(const NrbfObject& object, std::string_view name) {
  for (size_t i = 0; i < object.memberNames.size(); ++i)
    if (object.memberNames[i] == name) return &object.memberValues[i];
  return nullptr;
}

// Equal counts plus each expected name seen exactly once rule out missing, extra and repeated
// members, in whatever order they come.
bool HasExactlyTheMembers(const NrbfObject& object) {
  if (object.memberNames.size() != kMemberNames.size()) return false;
  for (std::string_view name : kMemberNames) {
    int seen = 0;
    for (const auto& m : object.memberNames) seen += m == name;
    if (seen != 1) return false;
  }
  return true;
}

bool IsPrimitive(const NrbfValue& v, NrbfPrimitive type) {
  return v.kind == NrbfValue::Kind::Primitive && v.primitiveType == type;
}

// The format is an enumeration object of its own, reached by reference and holding a single Int32.
// Whether the code is a known format is left to CheckRawTextureSize.
bool ReadFormatCode(const NrbfStream& stream, const NrbfValue& value, int32_t& code) {
  if (value.kind != NrbfValue::Kind::Reference) return false;
  auto it = stream.objects.find(value.reference);
  if (it == stream.objects.end() || it->second.kind != NrbfObject::Kind::Class) return false;
  const NrbfObject& enumObject = it->second;
  if (enumObject.memberNames.size() != 1 || enumObject.memberNames[0] != kEnumValueMember) return false;
  if (!IsPrimitive(enumObject.memberValues[0], NrbfPrimitive::Int32)) return false;
  code = static_cast<int32_t>(enumObject.memberValues[0].integer);
  return true;
}

bool TakePixels(NrbfStream& stream, const NrbfValue& value, std::vector<uint8_t>& pixels) {
  // A null array is accepted and leaves pixels empty; for an uncompressed picture the later byte
  // count check then refuses it.
  if (value.kind == NrbfValue::Kind::Null) return true;
  if (value.kind != NrbfValue::Kind::Reference) return false;
  auto it = stream.objects.find(value.reference);
  if (it == stream.objects.end() || it->second.kind != NrbfObject::Kind::ByteArray) return false;
  // Moving avoids a second copy of a large picture but empties the array in the stream, so it can
  // be taken only once.
  pixels = std::move(it->second.bytes);
  return true;
}

}  // namespace

// These numbers are stored in files and must not change. TextureFormatFromCode has to mirror each
// one.
int32_t TextureFormatCode(eng::TextureFormat format) {
  switch (format) {
    case eng::TextureFormat::Alpha8: return 1;
    case eng::TextureFormat::RGB24: return 3;
    case eng::TextureFormat::RGBA32: return 4;
    case eng::TextureFormat::ARGB32: return 5;
  }
  return 4;
}

std::optional<eng::TextureFormat> TextureFormatFromCode(int32_t code) {
  switch (code) {
    case 1: return eng::TextureFormat::Alpha8;
    case 3: return eng::TextureFormat::RGB24;
    case 4: return eng::TextureFormat::RGBA32;
    case 5: return eng::TextureFormat::ARGB32;
    default: return std::nullopt;
  }
}

std::vector<uint8_t> EncodeRawContainer(const QuorvelIO::RawTexture& raw) {
  StreamWriter w;
  // The records around the pixels stay below 400 bytes, so the buffer need not grow while it is
  // filled.
  w.out.reserve(raw.TextureRaw.size() + 400);
  w.U8(0);  // stream header: root id, header id, version 1.0
  w.I32(kRootId);
  w.I32(-1);
  w.I32(1);
  w.I32(0);
  w.U8(12);  // the two libraries, before the class record that names them
  w.I32(kAppLibraryId);
  w.String(kAppLibrary);
  w.U8(12);
  w.I32(kEngineLibraryId);
  w.String(kEngineLibrary);
  w.U8(5);  // class with members and types
  w.I32(kRootId);
  w.String(kClassName);
  w.I32(static_cast<int32_t>(kMemberNames.size()));
  for (std::string_view name : kMemberNames) w.String(name);
  for (uint8_t binaryType : {7, 0, 0, 4, 0}) w.U8(binaryType);  // byte array, Int32, Int32, class, Boolean
  // Extra type data follows in member order: the element type of the array, the primitive type of
  // each number and of the flag, and for the enumeration its name and library id.
  w.U8(static_cast<uint8_t>(NrbfPrimitive::Byte));
  w.U8(static_cast<uint8_t>(NrbfPrimitive::Int32));
  w.U8(static_cast<uint8_t>(NrbfPrimitive::Int32));
  w.String(kFormatEnumName);
  w.I32(kEngineLibraryId);
  w.U8(static_cast<uint8_t>(NrbfPrimitive::Boolean));
  w.I32(kAppLibraryId);
  // Values start here, without names, in the order of kMemberNames. The id must match the one on
  // the array record below.
  w.U8(9);  // TextureRaw: a reference to the array after the root
  w.I32(kPixelsId);
  w.I32(raw.Height);
  w.I32(raw.Width);
  w.U8(5);  // RawTextureFormat: the enumeration written in place
  w.I32(kFormatId);
  w.String(kFormatEnumName);
  w.I32(1);
  w.String(kEnumValueMember);
  // Declares the enumeration's single member as a primitive Int32; its library id and then the
  // value follow.
  w.U8(0);
  w.U8(static_cast<uint8_t>(NrbfPrimitive::Int32));
  w.I32(kEngineLibraryId);
  w.I32(raw.RawTextureFormat);
  w.U8(raw.compressed ? 1 : 0);
  w.U8(15);  // the pixel bytes
  w.I32(kPixelsId);
  w.I32(static_cast<int32_t>(raw.TextureRaw.size()));
  w.U8(static_cast<uint8_t>(NrbfPrimitive::Byte));
  w.Bytes(raw.TextureRaw);
  w.U8(11);  // message end
  // A member of a local object is not moved implicitly on return, so without std::move the whole
  // picture would be copied.
  return std::move(w.out);
}

std::optional<QuorvelIO::RawTexture> DecodeRawContainer(std::span<const uint8_t> bytes, std::string& reason) {
  std::optional<NrbfStream> stream = ReadNrbfStream(bytes, reason);
  if (!stream) return std::nullopt;
  auto root = stream->objects.find(stream->rootId);
  if (root == stream->objects.end() || root->second.kind != NrbfObject::Kind::Class) {
    reason = "the root object is missing";
    return std::nullopt;
  }
  const NrbfObject& object = root->second;
  // Must come before the Member calls below, which rely on all five names being present.
  if (object.className != kClassName || !HasExactlyTheMembers(object)) {
    reason = "the root object is a \"" + object.className + "\", not a picture";
    return std::nullopt;
  }
  const NrbfValue& height = *Member(object, "Height");
  const NrbfValue& width = *Member(object, "Width");
  const NrbfValue& compressed = *Member(object, "compressed");
  QuorvelIO::RawTexture raw;
  if (!IsPrimitive(height, NrbfPrimitive::Int32) || !IsPrimitive(width, NrbfPrimitive::Int32) ||
      !IsPrimitive(compressed, NrbfPrimitive::Boolean) ||
      !ReadFormatCode(*stream, *Member(object, "RawTextureFormat"), raw.RawTextureFormat)) {
    reason = "a member of the picture has the wrong type";
    return std::nullopt;
  }
  // Taken last: it moves the bytes out of the stream, which `object` belongs to.
  NrbfValue pixels = *Member(object, "TextureRaw");
  raw.Height = static_cast<int32_t>(height.integer);
  raw.Width = static_cast<int32_t>(width.integer);
  raw.compressed = compressed.integer != 0;
  if (!TakePixels(*stream, pixels, raw.TextureRaw)) {
    reason = "TextureRaw is not a byte array";
    return std::nullopt;
  }
  return raw;
}

QuorvelIO::RawTexture CopyRawTexture(const eng::Texture2D& texture, bool compression) {
  QuorvelIO::RawTexture raw;
  raw.TextureRaw.assign(texture.RawData(), texture.RawData() + texture.RawSize());
  raw.Height = texture.height();
  raw.Width = texture.width();
  raw.RawTextureFormat = TextureFormatCode(texture.format());
  raw.compressed = compression;
  return raw;
}

// Taken by value because the pixels are replaced by their compressed form, which leaves a caller's
// own picture untouched.
std::vector<uint8_t> EncodeRawFile(QuorvelIO::RawTexture raw) {
  if (raw.compressed) {
    raw.TextureRaw = CompressBuffer(raw.TextureRaw);
    // An empty result means compression failed; stopping here avoids a container marked compressed
    // with no data in it.
    if (raw.TextureRaw.empty()) return {};
  }
  return EncodeRawContainer(raw);
}

bool CheckRawTextureSize(const QuorvelIO::RawTexture& raw, size_t& pixelBytes, std::string& reason) {
  std::optional<eng::TextureFormat> format = TextureFormatFromCode(raw.RawTextureFormat);
  if (!format) {
    reason = "unknown texture format " + std::to_string(raw.RawTextureFormat);
    return false;
  }
  // Multiplied in 64 bits, since 65536 x 65536 is 2^32 and does not fit an int. Testing both sides
  // for being positive first also stops two negative sizes from giving an acceptable product.
  if (raw.Width <= 0 || raw.Height <= 0 || static_cast<int64_t>(raw.Width) * raw.Height > eng::kMaxTexturePixels) {
    reason = "picture size " + std::to_string(raw.Width) + " x " + std::to_string(raw.Height) + " refused";
    return false;
  }
  // For example, 640 x 480 at 3 bytes a pixel gives 921600.
  pixelBytes = static_cast<size_t>(raw.Width) * raw.Height * eng::BytesPerPixel(*format);
  return true;
}

namespace {

// The count must match exactly; TextureFromRawPixels copies every byte it has into the texture, so
// a surplus would run past the end.
bool HasPixelBytes(const QuorvelIO::RawTexture& raw, size_t expected, std::string& reason) {
  if (raw.TextureRaw.size() == expected) return true;
  reason = "the picture has " + std::to_string(raw.TextureRaw.size()) + " pixel bytes, not " + std::to_string(expected);
  return false;
}

}  // namespace

// Call it once per picture: compressed stays set, so a second call would try to decompress pixels
// already expanded.
bool UnpackRawTexture(QuorvelIO::RawTexture& raw, std::string& reason) {
  size_t expected = 0;
  if (!CheckRawTextureSize(raw, expected, reason)) return false;
  if (!raw.compressed) return HasPixelBytes(raw, expected, reason);
  // Expanding into a separate buffer keeps the stored bytes in raw intact when decompression
  // fails.
  std::vector<uint8_t> pixels;
  if (!DecompressBuffer(raw.TextureRaw, expected, pixels, reason)) return false;
  raw.TextureRaw = std::move(pixels);
  return true;
}

// Follows pixelsCompressed and not stored.compressed, which only tells how the file held the
// pixels.
std::shared_ptr<eng::Texture2D> TextureFromRawPixels(const QuorvelIO::RawTexture& stored, bool pixelsCompressed,
                                                     std::string& reason) {
  size_t expected = 0;
  if (!CheckRawTextureSize(stored, expected, reason)) return nullptr;
  if (!pixelsCompressed && !HasPixelBytes(stored, expected, reason)) return nullptr;
  // Expanded before the texture is made, so a small file whose size fields claim a huge picture is
  // refused by the frame's own size before that picture is allocated.
  std::vector<uint8_t> expanded;
  if (pixelsCompressed && !DecompressBuffer(stored.TextureRaw, expected, expanded, reason)) return nullptr;
  // A reference, so uncompressed pixels are copied just once, into the texture.
  const std::vector<uint8_t>& pixels = pixelsCompressed ? expanded : stored.TextureRaw;
  // The format can be dereferenced because CheckRawTextureSize has already refused unknown codes.
  auto texture = eng::Texture2D::Create(stored.Width, stored.Height, *TextureFormatFromCode(stored.RawTextureFormat));
  if (!texture) {
    reason = "no texture of " + std::to_string(stored.Width) + " x " + std::to_string(stored.Height);
    return nullptr;
  }
  std::copy(pixels.begin(), pixels.end(), texture->RawData());
  texture->Apply();
  return texture;
}
