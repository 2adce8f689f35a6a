/*
 * Checks reading and writing of PNG and JPEG through the texture class and the codec below it.
 * Valid pictures go out and back, or are built directly with libspng and TurboJPEG so that the
 * decoder is tested apart from the project's own encoder. Damaged, cut and oversized files must be
 * refused with a single warning. The fixture collects those warnings, and tests of valid files end
 * by checking that there were none.
 */
#include <gtest/gtest.h>

#include <spng.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ImageCodec.h"
#include "platform/Log.h"
#include "platform/Texture.h"

namespace {

namespace fs = std::filesystem;
using eng::Color32;
using eng::ImageCodec;
using eng::Texture2D;
using eng::TextureFormat;

// Opened as binary so that no byte is translated. A file that can't be opened gives an empty
// vector, which the damaged-file test rules out before it decodes.
std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(fs::path(MANDALA_TEST_FIXTURES) / "bad" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Smooth, distinct pixels: every channel differs along x or y, and alpha is not constant.
std::shared_ptr<Texture2D> Gradient(int width, int height, TextureFormat format) {
  auto texture = Texture2D::Create(width, height, format);
  // Up to 16 x 16 the values stay within a byte. In the 64 x 32 picture some pass 255 and wrap in
  // the cast, which does no harm there because just file sizes are compared.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      texture->SetPixel32(x, y, {static_cast<uint8_t>(40 + x * 8), static_cast<uint8_t>(30 + y * 9),
                                 static_cast<uint8_t>(200 - x * 4 - y * 3), static_cast<uint8_t>(255 - x * 5)});
  return texture;
}

// The picture as libspng reads the file, top row first.
std::vector<Color32> PngRowsTopDown(const std::vector<uint8_t>& png) {
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, png.data(), png.size());
  size_t size = 0;
  spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
  // RGBA8 takes four bytes a pixel, matching the layout of Color32, so libspng can decode straight
  // into the vector.
  std::vector<Color32> pixels(size / 4);
  // The flag applies tRNS transparency, which libspng leaves out by default.
  spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  spng_ctx_free(ctx);
  return pixels;
}

// Describes a PNG in the file's own terms: samples are packed at the header's bit depth, not
// expanded to RGBA. The alpha list may be shorter than the palette; entries past its end are
// opaque, as PNG defines.
struct PngSource {
  spng_ihdr ihdr;
  std::vector<uint8_t> rows;  // the file's samples, top row first
  std::vector<spng_plte_entry> palette;
  std::vector<uint8_t> paletteAlpha;
  bool keyColour = false;  // tRNS marks grey 0 or RGB (0, 0, 0) as transparent
};

// Builds the file with libspng alone. The header has to be set first, since libspng checks the
// palette and transparency chunks against it, and the palette has to come before its alpha values.
std::vector<uint8_t> MakePng(const PngSource& source) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr = source.ihdr;
  spng_set_ihdr(ctx, &ihdr);
  if (!source.palette.empty()) {
    spng_plte plte{};
    plte.n_entries = static_cast<uint32_t>(source.palette.size());
    for (size_t i = 0; i < source.palette.size(); ++i) plte.entries[i] = source.palette[i];
    spng_set_plte(ctx, &plte);
  }
  if (!source.paletteAlpha.empty() || source.keyColour) {
    // Zero-initialising matters: with keyColour set, the zeros left in the grey and RGB fields are
    // themselves the transparent colour.
    spng_trns trns{};
    trns.n_type3_entries = static_cast<uint32_t>(source.paletteAlpha.size());
    for (size_t i = 0; i < source.paletteAlpha.size(); ++i) trns.type3_alpha[i] = source.paletteAlpha[i];
    spng_set_trns(ctx, &trns);
  }
  // SPNG_FMT_PNG says the rows are already in the header's format, and the finalize flag writes
  // the closing chunk.
  int error = spng_encode_image(ctx, source.rows.data(), source.rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  EXPECT_EQ(error, 0) << spng_strerror(error);
  size_t length = 0;
  // libspng hands this buffer over to the caller, so it is copied and then released with free,
  // separately from the context.
  void* buffer = spng_get_png_buffer(ctx, &length, &error);
  std::vector<uint8_t> png(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + length);
  std::free(buffer);
  spng_ctx_free(ctx);
  return png;
}

// Samples of 16-bit PNG rows are host-endian for libspng.
std::vector<uint8_t> Samples16(std::initializer_list<uint16_t> values) {
  std::vector<uint8_t> bytes;
  // Appends the two bytes of each value in memory order, so the same test data works on
  // little-endian and big-endian machines.
  for (uint16_t v : values) bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&v),
                                         reinterpret_cast<const uint8_t*>(&v) + 2);
  return bytes;
}

// A pitch of 0 means tightly packed rows. TurboJPEG allocates the output because `out` starts
// null, so it must be released with tjFree, after the bytes are copied.
std::vector<uint8_t> MakeJpeg(const std::vector<uint8_t>& pixels, int width, int height, int pixelFormat,
                              int subsampling) {
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long length = 0;
  EXPECT_EQ(tjCompress2(tj, pixels.data(), width, 0, height, pixelFormat, &out, &length, subsampling, 95, 0), 0);
  std::vector<uint8_t> jpeg(out, out + length);
  tjFree(out);
  tjDestroy(tj);
  return jpeg;
}

// The channels are promoted to int before subtracting, so a difference such as 3 - 5 doesn't wrap.
// The largest one counts, so one bad channel can't hide behind three good ones.
int MaxChannelDifference(Color32 a, Color32 b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

const char* FormatName(TextureFormat format) {
  switch (format) {
    case TextureFormat::RGBA32: return "RGBA32";
    case TextureFormat::RGB24: return "RGB24";
    case TextureFormat::Alpha8: return "Alpha8";
    case TextureFormat::ARGB32: return "ARGB32";
  }
  return "?";
}

// Both round-trip tests loop over this list; a new format is covered once it is added here and to
// FormatName.
constexpr TextureFormat kAllFormats[] = {TextureFormat::RGBA32, TextureFormat::RGB24, TextureFormat::Alpha8,
                                         TextureFormat::ARGB32};

// Listens to the log while a test runs and keeps the warning lines, dropping other levels. Tests
// that expect several refusals clear `lines` before each one, so that every refusal can be counted
// separately.
class ImageCodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Expected warnings would otherwise clutter the test output.
    eng::Log::SetStderr(false);
    listener = eng::Log::AddListener([this](eng::LogLevel level, std::string_view line) {
      if (level == eng::LogLevel::Warning) lines.emplace_back(line);
    });
  }
  void TearDown() override {
    // The listener captures `this`, so it has to go before the fixture is destroyed; otherwise a
    // later log line would write into a dead object.
    eng::Log::RemoveListener(listener);
    eng::Log::SetStderr(true);
  }

  std::vector<std::string> lines;
  int listener = 0;
};

// PNG is lossless, so the pixels must match exactly at every level. The decoded texture is RGBA32
// whatever the source format, which is why the comparison goes through GetPixels32 rather than the
// raw bytes.
TEST_F(ImageCodecTest, PngRoundTripKeepsEveryPixelOfEachFormatAtEachLevel) {
  for (TextureFormat format : kAllFormats) {
    for (int level : {0, 1, 9}) {
      SCOPED_TRACE(std::string(FormatName(format)) + " at level " + std::to_string(level));
      auto source = Gradient(7, 5, format);
      auto decoded = Texture2D::FromImage(source->EncodeToPNG(level), "round trip");
      ASSERT_NE(decoded, nullptr);
      EXPECT_EQ(decoded->format(), TextureFormat::RGBA32);
      EXPECT_EQ(decoded->width(), 7);
      EXPECT_EQ(decoded->height(), 5);
      EXPECT_EQ(decoded->GetPixels32(), source->GetPixels32());
    }
  }
  EXPECT_TRUE(lines.empty());
}

// JPEG loses detail, so each quality has its own allowance: 3 levels at 100 and 16 at 75. The
// worst channel of the whole picture is compared, not a mean that could hide a single bad pixel.
TEST_F(ImageCodecTest, JpegRoundTripStaysCloseForEachFormat) {
  struct Case {
    int quality;
    int tolerance;
  };
  for (TextureFormat format : kAllFormats) {
    for (Case c : {Case{100, 3}, Case{75, 16}}) {
      SCOPED_TRACE(std::string(FormatName(format)) + " at quality " + std::to_string(c.quality));
      auto source = Gradient(16, 16, format);
      auto decoded = Texture2D::FromImage(source->EncodeToJPG(c.quality), "round trip");
      ASSERT_NE(decoded, nullptr);
      EXPECT_EQ(decoded->format(), TextureFormat::RGB24);
      ASSERT_EQ(decoded->width(), 16);
      ASSERT_EQ(decoded->height(), 16);
      int worst = 0;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          Color32 want = source->GetPixel32(x, y);
          // No alpha in JPEG: colour keeps its channels, a mask becomes its grey levels.
          want = format == TextureFormat::Alpha8 ? Color32{want.a, want.a, want.a, 255}
                                                 : Color32{want.r, want.g, want.b, 255};
          worst = std::max(worst, MaxChannelDifference(decoded->GetPixel32(x, y), want));
        }
      }
      EXPECT_LE(worst, c.tolerance);
    }
  }
  EXPECT_TRUE(lines.empty());
}

TEST_F(ImageCodecTest, QualityAndCompressionLevelReachTheEncoders) {
  auto picture = Gradient(64, 32, TextureFormat::RGB24);
  // Changes the first byte of every seventh pixel. The bare gradient is so smooth that the
  // settings might make little difference to the size.
  for (int i = 0; i < 64 * 32; i += 7) picture->RawData()[i * 3] ^= 0x5A;  // detail that costs bytes
  EXPECT_GT(picture->EncodeToJPG(100).size(), picture->EncodeToJPG(20).size());
  EXPECT_GT(picture->EncodeToPNG(0).size(), picture->EncodeToPNG(9).size());
}

// Row order is checked against libspng and TurboJPEG directly. A round trip alone would pass even
// if encoder and decoder both forgot to flip, since the two mistakes cancel out.
TEST_F(ImageCodecTest, RowZeroIsTheBottomAndFilesStartWithTheTopRow) {
  const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  auto picture = Texture2D::Create(16, 16, TextureFormat::RGBA32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) picture->SetPixel32(x, y, y < 8 ? red : blue);

  std::vector<uint8_t> png = picture->EncodeToPNG();
  std::vector<Color32> fileRows = PngRowsTopDown(png);
  ASSERT_EQ(fileRows.size(), 256u);
  EXPECT_EQ(fileRows.front(), blue);
  EXPECT_EQ(fileRows.back(), red);
  auto fromPng = Texture2D::FromImage(png);
  ASSERT_NE(fromPng, nullptr);
  EXPECT_EQ(fromPng->GetPixel32(3, 0), red);
  EXPECT_EQ(fromPng->GetPixel32(3, 15), blue);

  std::vector<uint8_t> jpeg = picture->EncodeToJPG(100);
  tjhandle tj = tjInitDecompress();
  std::vector<uint8_t> topDown(16 * 16 * 3);
  // With no flags TurboJPEG writes the top row first, so the first three bytes are the picture's
  // top left pixel, which is blue.
  ASSERT_EQ(tjDecompress2(tj, jpeg.data(), jpeg.size(), topDown.data(), 16, 0, 16, TJPF_RGB, 0), 0);
  tjDestroy(tj);
  EXPECT_LE(MaxChannelDifference({topDown[0], topDown[1], topDown[2], 255}, blue), 8);
  auto fromJpeg = Texture2D::FromImage(jpeg);
  ASSERT_NE(fromJpeg, nullptr);
  EXPECT_LE(MaxChannelDifference(fromJpeg->GetPixel32(3, 0), red), 8);
  EXPECT_LE(MaxChannelDifference(fromJpeg->GetPixel32(3, 15), blue), 8);
}

// `reason` is a part of the expected warning, not the whole line.
struct DamagedCase {
  const char* file;
  const char* reason;
};

constexpr DamagedCase kDamaged[] = {
    {"picture_truncated.png", "truncated"},
    {"picture_bitflip.png", "damaged"},
    {"picture_bad_deflate.png", "damaged"},
    {"picture_truncated.jpg", "Premature end of JPEG file"},
    {"picture_huge.png", "20000 x 20000 pixels, more than the limit"},
    {"picture_huge.jpg", "20000 x 20000 pixels, more than the limit"},
    {"picture_huge_sides.png", "4294967280 x 4294967280 pixels, more than the limit"},
    {"picture_zero_size.png", "zero size"},
    {"picture_zero_size.jpg", "Empty JPEG image"},
    {"picture_random.bin", "neither a PNG nor a JPEG"},
};

TEST_F(ImageCodecTest, EveryDamagedFixtureIsRefusedWithOneLineNamingItAndTheReason) {
  for (const DamagedCase& c : kDamaged) {
    SCOPED_TRACE(c.file);
    std::vector<uint8_t> bytes = ReadFixture(c.file);
    ASSERT_FALSE(bytes.empty());
    lines.clear();
    EXPECT_EQ(Texture2D::FromImage(bytes, c.file), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.file), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
  }
}

// A failed load must not change size, format, pixels or version. The Alpha8 format makes a partial
// change easy to see, because decoded files come out as RGBA32 or RGB24. No source name is passed
// here, so the warning has to name the texture instead.
TEST_F(ImageCodecTest, LoadImageLeavesTheTextureAsItWasWhenTheFileIsDamaged) {
  auto texture = Gradient(3, 2, TextureFormat::Alpha8);
  texture->name = "page";
  std::vector<Color32> before = texture->GetPixels32();
  uint64_t version = texture->version();
  for (const DamagedCase& c : kDamaged) {
    SCOPED_TRACE(c.file);
    lines.clear();
    EXPECT_FALSE(texture->LoadImage(ReadFixture(c.file)));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'page'"), std::string::npos) << lines[0];
  }
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_EQ(texture->format(), TextureFormat::Alpha8);
  EXPECT_EQ(texture->GetPixels32(), before);
  EXPECT_EQ(texture->version(), version);
}

TEST_F(ImageCodecTest, EveryCutOfAValidFileIsRefusedRatherThanHalfDecoded) {
  std::vector<uint8_t> png = Gradient(9, 6, TextureFormat::RGBA32)->EncodeToPNG();
  std::vector<uint8_t> jpeg = Gradient(16, 16, TextureFormat::RGB24)->EncodeToJPG(90);
  for (const std::vector<uint8_t>* file : {&png, &jpeg}) {
    // Tries every length from empty up to one byte short. The late cuts matter most: nearly all
    // the pixel data is there, and a lenient decoder would return a picture.
    for (size_t length = 0; length < file->size(); ++length) {
      SCOPED_TRACE((file == &png ? "PNG cut at " : "JPEG cut at ") + std::to_string(length));
      lines.clear();
      EXPECT_EQ(Texture2D::FromImage(std::span(file->data(), length)), nullptr);
      EXPECT_EQ(lines.size(), 1u);
    }
  }
}

TEST_F(ImageCodecTest, HeadersDeclaringTooManyPixelsAreRefusedBeforeThePixelsAreRead) {
  for (const char* file : {"picture_huge.png", "picture_huge.jpg"}) {
    SCOPED_TRACE(file);
    std::vector<uint8_t> bytes = ReadFixture(file);
    int width = 0, height = 0;
    // Reading the size succeeds even though decoding is refused: ReadSize reports what the header
    // declares, and the limit is applied in Decode.
    ASSERT_TRUE(ImageCodec::ReadSize(bytes, width, height));
    EXPECT_EQ(width, 20000);
    EXPECT_EQ(height, 20000);
    // 400 million pixels in a file of under a kilobyte: the refusal names the size, not damaged data,
    // because it comes from the header before any pixel buffer exists.
    EXPECT_LT(bytes.size(), 1024u);
    lines.clear();
    EXPECT_EQ(ImageCodec::Decode(bytes, file), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("declares 20000 x 20000 pixels"), std::string::npos) << lines[0];
  }
}

TEST_F(ImageCodecTest, PngsOfEveryColourTypeAndDepthDecodeToRgba) {
  struct Case {
    const char* name;
    PngSource source;
    std::vector<Color32> topDown;
  };
  // Expected pixels are listed in file order, top row first. In the palette case the bits 00 01 10
  // 11 pick entries 0 to 3, and entry 3 has no alpha of its own, so it is opaque. Samples of 16
  // bits come down to their high byte, such as 0x1234 to 0x12.
  const Case cases[] = {
      {"2-bit palette with alpha",
       {{4, 1, 2, SPNG_COLOR_TYPE_INDEXED, 0, 0, 0},
        {0b00011011},
        {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {9, 8, 7, 0}},
        {255, 128, 0}},
       {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {9, 8, 7, 255}}},
      {"1-bit grey", {{8, 1, 1, SPNG_COLOR_TYPE_GRAYSCALE, 0, 0, 0}, {0b10100000}},
       {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255},
        {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}},
      {"8-bit grey with key colour", {{2, 1, 8, SPNG_COLOR_TYPE_GRAYSCALE, 0, 0, 0}, {0, 77}, {}, {}, true},
       {{0, 0, 0, 0}, {77, 77, 77, 255}}},
      {"16-bit grey", {{2, 2, 16, SPNG_COLOR_TYPE_GRAYSCALE, 0, 0, 0}, Samples16({0xFFFF, 0x1234, 0xAB40, 0x0000})},
       {{255, 255, 255, 255}, {0x12, 0x12, 0x12, 255}, {0xAB, 0xAB, 0xAB, 255}, {0, 0, 0, 255}}},
      {"8-bit grey and alpha", {{2, 1, 8, SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 0, 0, 0}, {10, 20, 200, 255}},
       {{10, 10, 10, 20}, {200, 200, 200, 255}}},
      {"8-bit RGB with key colour", {{2, 1, 8, SPNG_COLOR_TYPE_TRUECOLOR, 0, 0, 0}, {0, 0, 0, 1, 2, 3}, {}, {}, true},
       {{0, 0, 0, 0}, {1, 2, 3, 255}}},
      {"16-bit RGBA",
       {{1, 2, 16, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 0, 0, 0},
        Samples16({0x1111, 0x2222, 0xFFF0, 0x8080, 0x0000, 0x0101, 0x7F7F, 0xFFFF})},
       {{0x11, 0x22, 0xFF, 0x80}, {0x00, 0x01, 0x7F, 0xFF}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = Texture2D::FromImage(MakePng(c.source), c.name);
    ASSERT_NE(decoded, nullptr);
    int width = static_cast<int>(c.source.ihdr.width), height = static_cast<int>(c.source.ihdr.height);
    ASSERT_EQ(decoded->width(), width);
    ASSERT_EQ(decoded->height(), height);
    EXPECT_EQ(decoded->format(), TextureFormat::RGBA32);
    // File row 0 is the texture's highest row, so in a picture two rows high it is compared with y
    // = 1.
    for (int row = 0; row < height; ++row)
      for (int x = 0; x < width; ++x)
        EXPECT_EQ(decoded->GetPixel32(x, height - 1 - row), c.topDown[static_cast<size_t>(row) * width + x])
            << "pixel " << x << " of file row " << row;
  }
  EXPECT_TRUE(lines.empty());
}

TEST_F(ImageCodecTest, GreyAndCmykJpegsDecodeToRgb) {
  struct Case {
    const char* name;
    std::vector<uint8_t> jpeg;
    Color32 expected;
  };
  // CMYK samples as Adobe stores them, inverted: 255 is no ink.
  const Case cases[] = {
      {"grey", MakeJpeg(std::vector<uint8_t>(64, 90), 8, 8, TJPF_GRAY, TJSAMP_GRAY), {90, 90, 90, 255}},
      {"CMYK without ink", MakeJpeg(std::vector<uint8_t>(64 * 4, 255), 8, 8, TJPF_CMYK, TJSAMP_444),
       {255, 255, 255, 255}},
      {"CMYK red",
       MakeJpeg([] {
         std::vector<uint8_t> inks;
         for (int i = 0; i < 64; ++i) inks.insert(inks.end(), {255, 0, 0, 255});
         return inks;
       }(), 8, 8, TJPF_CMYK, TJSAMP_444),
       {255, 0, 0, 255}},
      {"CMYK half black",
       MakeJpeg([] {
         std::vector<uint8_t> inks;
         for (int i = 0; i < 64; ++i) inks.insert(inks.end(), {255, 255, 255, 128});
         return inks;
       }(), 8, 8, TJPF_CMYK, TJSAMP_444),
       {128, 128, 128, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = Texture2D::FromImage(c.jpeg, c.name);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->format(), TextureFormat::RGB24);
    // Each picture is one flat colour, so a single pixel stands for the whole. The allowance of 3
    // covers JPEG rounding.
    EXPECT_LE(MaxChannelDifference(decoded->GetPixel32(4, 4), c.expected), 3);
  }
  EXPECT_TRUE(lines.empty());
}

// Loads a PNG and then a JPEG into the same texture, so size and format have to change twice, from
// Alpha8 to RGBA32 to RGB24. Filter and wrap mode are checked after both loads, and the version
// has to rise with each one.
TEST_F(ImageCodecTest, LoadImageAdoptsTheDecodedSizeAndFormatAndKeepsTheSettings) {
  auto texture = Texture2D::Create(1, 1, TextureFormat::Alpha8);
  texture->filterMode = eng::FilterMode::Point;
  texture->wrapMode = eng::WrapMode::Repeat;
  auto picture = Gradient(5, 3, TextureFormat::RGB24);

  uint64_t version = texture->version();
  ASSERT_TRUE(texture->LoadImage(picture->EncodeToPNG()));
  EXPECT_EQ(texture->width(), 5);
  EXPECT_EQ(texture->height(), 3);
  EXPECT_EQ(texture->format(), TextureFormat::RGBA32);
  EXPECT_EQ(texture->GetPixels32(), picture->GetPixels32());
  EXPECT_GT(texture->version(), version);

  version = texture->version();
  ASSERT_TRUE(texture->LoadImage(Gradient(16, 8, TextureFormat::RGB24)->EncodeToJPG(90)));
  EXPECT_EQ(texture->width(), 16);
  EXPECT_EQ(texture->height(), 8);
  EXPECT_EQ(texture->format(), TextureFormat::RGB24);
  EXPECT_GT(texture->version(), version);
  EXPECT_EQ(texture->filterMode, eng::FilterMode::Point);
  EXPECT_EQ(texture->wrapMode, eng::WrapMode::Repeat);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
