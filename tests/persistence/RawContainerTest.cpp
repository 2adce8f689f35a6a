/*
 * Tests the decoding of RAW texture streams from bytes assembled by hand, then the writer's own
 * output, then files on disk. Bytes appends records to one vector and returns itself, so each
 * chained call adds to the stream in reading order. The layout functions arrange the same 2 x 2
 * picture in different but valid ways, and decoding must give equal fields for all of them. The
 * refusal tests use altered or cut streams and expect no texture but a reason. Writer tests encode
 * a picture and read it back at the record, container and texture level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PersistenceTest.h"
#include "persistence/NrbfReader.h"
#include "persistence/QuorvelIO.h"
#include "persistence/RawContainer.h"

namespace {

// Record bytes written by hand from the public format description, independent of our writer.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& U8(int v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  // Lowest byte first: 3 becomes 03 00 00 00 and -1 becomes FF FF FF FF. The shift is done on the
  // unsigned value so that negative ids are split the same way.
  Bytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  // The single length byte is enough up to 127 bytes; a longer string would need a second length
  // byte, which is not written here.
  Bytes& Str(const std::string& s) {  // length in 7-bit groups (all short here), then UTF-8
    U8(static_cast<int>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& Raw(const std::vector<uint8_t>& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
  // Record 0 with root id 1, header id -1 and version 1.0. The root id has to equal the id that
  // the layouts give to their class record.
  Bytes& Header() { return U8(0).I32(1).I32(-1).I32(1).I32(0); }
  Bytes& Library(int32_t id, const std::string& name) { return U8(12).I32(id).Str(name); }
  Bytes& Members(const std::vector<std::string>& names) {
    I32(static_cast<int32_t>(names.size()));
    for (const auto& n : names) Str(n);
    return *this;
  }
  // Record 15 holds id, element count, element type 2 (byte) and the bare elements. The count is
  // taken from v, so the record stays well formed for a pixel list of another size.
  Bytes& ByteArray(int32_t id, const std::vector<uint8_t>& v) {
    return U8(15).I32(id).I32(static_cast<int32_t>(v.size())).U8(2).Raw(v);
  }
  // An enumeration is stored as an object, not as a bare number: class record 5 with the one
  // member value__, of kind 0 (primitive) and type 8 (32-bit integer), then the library id and the
  // value.
  Bytes& FormatEnum(int32_t id, int32_t libraryId, int32_t code) {
    return U8(5).I32(id).Str("Engine.TextureFormat").Members({"value__"}).U8(0).U8(8).I32(libraryId).I32(code);
  }
};

const std::vector<std::string> kMembers = {"TextureRaw", "Height", "Width", "RawTextureFormat", "compressed"};

// 2 x 2 RGB, rows from the bottom: red, green / blue, white.
const std::vector<uint8_t> kPixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

// The root class record with member types, ending before the member values.
Bytes& RootWithTypes(Bytes& s, const std::vector<std::string>& members, int32_t appLibrary, int32_t engineLibrary) {
  s.U8(5).I32(1).Str("QuorvelIO+RawTexture").Members(members);
  // The format puts the kind bytes of all members first and their type details after them, hence
  // two loops over the same order. 7 is a primitive array, 4 a class and 0 a primitive, so
  // kMembers gives 7, 0, 0, 4, 0.
  for (const auto& m : members) s.U8(m == "TextureRaw" ? 7 : m == "RawTextureFormat" ? 4 : 0);
  for (const auto& m : members) {
    if (m == "TextureRaw") s.U8(2);
    if (m == "Height" || m == "Width") s.U8(8);
    if (m == "RawTextureFormat") s.Str("Engine.TextureFormat").I32(engineLibrary);
    if (m == "compressed") s.U8(1);
  }
  return s.I32(appLibrary);
}

// The layout the format's own serializer produces: the array after the root, the enumeration's
// library announced just before the enumeration, which has a negative id.
std::vector<uint8_t> SerializerLayout(const std::vector<uint8_t>& pixels = kPixels) {
  Bytes s;
  s.Header().Library(2, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  RootWithTypes(s, kMembers, 2, 3);
  // Record 9 refers to object 3, the array that follows the root; Height and Width are bare
  // integers because their types are already declared. Here 3 is both a library id and an object
  // id, so a reader must keep the two apart.
  s.U8(9).I32(3).I32(2).I32(2);
  s.Library(3, "UnityLike.CoreModule, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  s.FormatEnum(-4, 3, 3).U8(0);
  return s.ByteArray(3, pixels).U8(11).b;
}

// The values follow the changed member order, and the array record stands where SerializerLayout
// has only a reference to it.
std::vector<uint8_t> ReorderedWithArrayInPlace() {
  const std::vector<std::string> members = {"compressed", "Width", "Height", "RawTextureFormat", "TextureRaw"};
  Bytes s;
  s.Header().Library(40, "OtherApp").Library(41, "OtherEngine");
  RootWithTypes(s, members, 40, 41);
  s.U8(0).I32(2).I32(2).FormatEnum(7, 41, 3).ByteArray(8, kPixels);
  return s.U8(11).b;
}

// Classes without member types: every value is a record of its own.
std::vector<uint8_t> WithoutMemberTypes() {
  Bytes s;
  s.Header().Library(2, "App");
  s.U8(3).I32(1).Str("QuorvelIO+RawTexture").Members(kMembers).I32(2);
  s.U8(9).I32(5);
  // Record 8 names its type before the value: 8, 8, 2 is the 32-bit number 2, and 8, 1, 0 below is
  // the boolean false.
  s.U8(8).U8(8).I32(2).U8(8).U8(8).I32(2);
  s.U8(3).I32(6).Str("Engine.TextureFormat").Members({"value__"}).I32(2).U8(8).U8(8).I32(3);
  s.U8(8).U8(1).U8(0);
  return s.ByteArray(5, kPixels).U8(11).b;
}

std::vector<uint8_t> GeneralArrayRecord() {
  Bytes s;
  s.Header().Library(2, "App").Library(3, "Engine");
  RootWithTypes(s, kMembers, 2, 3);
  s.U8(9).I32(9).I32(2).I32(2).FormatEnum(4, 3, 3).U8(0);
  // Record 7 spells out the shape: array kind 0 (single), one dimension, length 12, then element
  // kind 0 (primitive) and type 2 (byte) before the same 12 bytes.
  s.U8(7).I32(9).U8(0).I32(1).I32(static_cast<int32_t>(kPixels.size())).U8(0).U8(2).Raw(kPixels);
  return s.U8(11).b;
}

TEST(RawContainer, StreamsAssembledFromTheFormatDescriptionReadBack) {
  const std::pair<const char*, std::vector<uint8_t>> streams[] = {
      {"serializer layout", SerializerLayout()},
      {"members reordered, array in place, other library ids", ReorderedWithArrayInPlace()},
      {"classes without member types", WithoutMemberTypes()},
      {"general array record", GeneralArrayRecord()},
  };
  for (const auto& [name, bytes] : streams) {
    std::string reason;
    auto raw = QuorvelIO::DecodeRawTexture(bytes, reason);
    ASSERT_TRUE(raw) << name << ": " << reason;
    EXPECT_EQ(raw->Width, 2) << name;
    EXPECT_EQ(raw->Height, 2) << name;
    EXPECT_EQ(raw->RawTextureFormat, 3) << name;
    EXPECT_FALSE(raw->compressed) << name;
    EXPECT_EQ(raw->TextureRaw, kPixels) << name;
  }
}

TEST(RawContainer, StreamsOfAnythingElseAreRefusedWithAReason) {
  auto replaced = [](std::vector<uint8_t> b, const std::string& from, const std::string& to) {
    auto at = std::search(b.begin(), b.end(), from.begin(), from.end());
    b.erase(at, at + static_cast<long>(from.size()));
    b.insert(at, to.begin(), to.end());
    return b;
  };
  std::vector<uint8_t> trailing = SerializerLayout();
  trailing.push_back(0);
  std::vector<uint8_t> noHeader = SerializerLayout();
  // Turns the type of the first record from 0 (header) into 12 (library), leaving the other bytes
  // alone.
  noHeader[0] = 12;
  Bytes nullRun;
  nullRun.Header();
  // Record 13 stands for a run of nulls, here 200 of them, while the class has five members.
  RootWithTypes(nullRun, kMembers, 2, 3).U8(13).U8(200);
  Bytes unknownRecord;
  unknownRecord.Header().U8(0x20);
  Bytes longHeight;  // Height stored as a 64-bit number is not the class's field
  longHeight.Header().Library(2, "App");
  longHeight.U8(3).I32(1).Str("QuorvelIO+RawTexture").Members(kMembers).I32(2);
  // Record 10 is a null for TextureRaw. Height follows as type 9, a 64-bit integer, whose value 2
  // is written as the low half 2 and the high half 0.
  longHeight.U8(10).U8(8).U8(9).I32(2).I32(0).U8(8).U8(8).I32(2).FormatEnum(6, 2, 3).U8(8).U8(1).U8(0).U8(11);

  const std::pair<const char*, std::vector<uint8_t>> streams[] = {
      {"another class", replaced(SerializerLayout(), "QuorvelIO+RawTexture", "QuorvelIO+RawTextureX")},
      {"a member renamed", replaced(SerializerLayout(), "compressed", "compresses")},
      {"bytes after the end", trailing},
      {"no stream header", noHeader},
      {"a null run past the members", nullRun.b},
      {"an unknown record", unknownRecord.b},
      {"a 64-bit height", longHeight.b},
      {"nothing", {}},
  };
  for (const auto& [name, bytes] : streams) {
    std::string reason;
    EXPECT_FALSE(QuorvelIO::DecodeRawTexture(bytes, reason)) << name;
    EXPECT_FALSE(reason.empty()) << name;
  }
}

TEST(RawContainer, PixelCountMustMatchTheStoredSizeAndFormat) {
  // Dropping one RGB pixel leaves 9 bytes in a well-formed array record, while 2 x 2 pixels of 3
  // bytes need 12. Only the comparison with Width, Height and format can notice it.
  std::vector<uint8_t> missingPixel(kPixels.begin(), kPixels.end() - 3);
  std::string reason;
  EXPECT_FALSE(QuorvelIO::DecodeRawTexture(SerializerLayout(missingPixel), reason));
  EXPECT_NE(reason.find("9 pixel bytes, not 12"), std::string::npos) << reason;
}

TEST(RawContainer, OurWriterUsesTheClassAndMemberLayoutOfTheFormat) {
  auto picture = MakePicture(2, 2, eng::TextureFormat::RGB24, {kRed, kGreen, kBlue, kWhite});
  std::vector<uint8_t> bytes = EncodeRawFile(CopyRawTexture(*picture, false));
  std::string reason;
  auto stream = ReadNrbfStream(bytes, reason);
  ASSERT_TRUE(stream) << reason;
  const NrbfObject& root = stream->objects.at(stream->rootId);
  EXPECT_EQ(stream->rootId, 1);
  EXPECT_EQ(root.className, "QuorvelIO+RawTexture");
  EXPECT_EQ(root.memberNames, kMembers);
  EXPECT_EQ(bytes.front(), 0);  // stream header
  EXPECT_EQ(bytes.back(), 11);  // message end
}

TEST(RawContainer, CompressedPixelsAreStoredCompressedAndExpandedOnReading) {
  auto picture = eng::Texture2D::Create(64, 32, eng::TextureFormat::RGB24);
  picture->Fill(kWhite);
  for (bool compressed : {false, true}) {
    std::vector<uint8_t> bytes = EncodeRawFile(CopyRawTexture(*picture, compressed));
    std::string reason;
    auto stored = DecodeRawContainer(bytes, reason);
    ASSERT_TRUE(stored) << reason;
    EXPECT_EQ(stored->compressed, compressed);
    // DecodeRawContainer gives the pixels as stored, so they are smaller than the picture exactly
    // when compression was asked for; a single colour over 64 x 32 pixels shrinks well.
    // DecodeRawTexture below must give back the full pixels either way.
    EXPECT_EQ(stored->TextureRaw.size() < picture->RawSize(), compressed);
    auto read = QuorvelIO::DecodeRawTexture(bytes, reason);
    ASSERT_TRUE(read) << reason;
    EXPECT_EQ(read->TextureRaw, std::vector<uint8_t>(picture->RawData(), picture->RawData() + picture->RawSize()));
  }
}

class RawFiles : public PersistenceTest {};

TEST_F(RawFiles, DamagedFilesGiveNullWithALogLine) {
  for (std::string name : {"raw_truncated.raw", "raw_bitflip.raw", "raw_oversized_length.raw"}) {
    std::vector<uint8_t> bytes = Fixture("bad/" + name);
    // An absent fixture must stop the test, or it could pass for a damaged file.
    ASSERT_FALSE(bytes.empty()) << name;
    PutFile(name, bytes);
    log.Clear();
    EXPECT_FALSE(QuorvelIO::GetBinaryTexture(name)) << name;
    EXPECT_TRUE(log.Contains("Error Reading RAW image: ")) << name;
    EXPECT_EQ(QuorvelIO::ImportImageToTexture(name, QuorvelIO::ImageEncoding::RAW, eng::TextureFormat::RGB24,
                                              eng::FilterMode::Point),
              nullptr)
        << name;
  }
}

TEST_F(RawFiles, AMissingFileGivesNullWithoutALogLine) {
  QuorvelIO::CreateDirectory("");
  log.Clear();
  EXPECT_FALSE(QuorvelIO::GetBinaryTexture("cache/none.raw"));
  EXPECT_EQ(log.Count(), 0u);
}

}  // namespace
