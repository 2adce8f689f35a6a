/*
 * Tests how pictures go to files and come back: raw files, JPEG, PNG, packed bits and thumbnails.
 * A typical test makes a tiny picture, saves it through QuorvelIO, loads it with Import and looks
 * at single pixels or the size. Raw saves finish in the background, so WaitForPendingWrites has to
 * come between such a save and any use of the file, while exported images are used straight after
 * the call. Colours also serve as labels: when one page exists in several encodings, the colour
 * read back tells which file was opened.
 */
#include <gtest/gtest.h>

#include <string>

#include "PersistenceTest.h"
#include "persistence/BufferCompression.h"
#include "persistence/QuorvelIO.h"
#include "persistence/QuorvelImageUtils.h"
#include "platform/ImageCodec.h"

namespace {

using Encoding = QuorvelIO::ImageEncoding;

class PictureFiles : public PersistenceTest {
 protected:
  void SetUp() override {
    // Must come first: it points the data path at this test's folder, below which "clear" is then
    // made.
    PersistenceTest::SetUp();
    QuorvelIO::CreateDirectory("clear");
  }
  std::shared_ptr<eng::Texture2D> Import(const std::string& path, Encoding encoding) {
    // The RGBA32 asked for does not bind a raw file, which comes back in its stored format; the
    // first test expects RGB24.
    return QuorvelIO::ImportImageToTexture(path, encoding, eng::TextureFormat::RGBA32, eng::FilterMode::Point);
  }
  void SaveRaw(eng::Color32 colour, const std::string& path) {
    auto picture = MakePicture(1, 1, eng::TextureFormat::RGB24, {colour});
    QuorvelIO::SaveTextureBinary(*picture, path, true);
    // Without this wait a test could look for the file before the background writer has made it.
    QuorvelIO::WaitForPendingWrites();
  }
  void SaveImage(eng::Color32 colour, const std::string& path, Encoding encoding) {
    auto picture = MakePicture(1, 1, eng::TextureFormat::RGB24, {colour});
    // ASSERT_TRUE needs a void function and leaves only this helper on failure; the calling test
    // runs on.
    ASSERT_TRUE(QuorvelIO::ExportTextureToImageFormat(*picture, path, encoding, 100));
  }
};

TEST_F(PictureFiles, ARawPictureReadsBackPixelForPixelWithRowsFromTheBottom) {
  // Four different colours make a swapped row or column show: red and green form the bottom row,
  // blue and white the one above.
  auto picture = MakePicture(2, 2, eng::TextureFormat::RGB24, {kRed, kGreen, kBlue, kWhite});
  QuorvelIO::SaveTextureBinary(*picture, "clear/page_clean.raw", true);
  QuorvelIO::WaitForPendingWrites();
  auto read = Import("clear/page_clean.raw", Encoding::RAW);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->format(), eng::TextureFormat::RGB24);
  EXPECT_EQ(read->filterMode, eng::FilterMode::Point);
  EXPECT_EQ(read->GetPixel32(0, 0), kRed);
  EXPECT_EQ(read->GetPixel32(1, 0), kGreen);
  EXPECT_EQ(read->GetPixel32(0, 1), kBlue);
  EXPECT_EQ(read->GetPixel32(1, 1), kWhite);
}

TEST_F(PictureFiles, AnyLooksForRawThenJpegThenPngUnderTheSameBaseName) {
  // The files are added in rising order of preference, PNG, JPEG, then raw, so each lookup with
  // Any must switch to the newcomer. The extension in the path is ignored throughout.
  SaveImage(kBlue, "clear/page.png", Encoding::PNG);
  EXPECT_EQ(*QuorvelIO::GetValidatedExistingImageFileName("clear/page.raw", Encoding::Any), "clear/page.png");
  SaveImage(kGreen, "clear/page.jpg", Encoding::JPG);
  EXPECT_EQ(*QuorvelIO::GetValidatedExistingImageFileName("clear/page.png", Encoding::Any), "clear/page.jpg");
  SaveRaw(kRed, "clear/page.raw");
  EXPECT_EQ(*QuorvelIO::GetValidatedExistingImageFileName("clear/page.png", Encoding::Any), "clear/page.raw");
  EXPECT_EQ(Import("clear/page.png", Encoding::Any)->GetPixel32(0, 0), kRed);
  // The encoding decides, not the extension: a path ending in .raw opens the blue PNG here, just
  // as the .png path above opened the red raw file.
  EXPECT_EQ(Import("clear/page.raw", Encoding::PNG)->GetPixel32(0, 0), kBlue);
  EXPECT_FALSE(QuorvelIO::GetValidatedExistingImageFileName("clear/page", Encoding::Unknown));
  EXPECT_FALSE(QuorvelIO::ExistsImage("clear/other", Encoding::Any));
  EXPECT_TRUE(QuorvelIO::ExistsImage("clear/page.xml", Encoding::JPG));
  EXPECT_EQ(Import("clear/other", Encoding::Any), nullptr);
}

TEST_F(PictureFiles, ExportWritesTheFileOfTheEncodingUnderTheSameBaseName) {
  auto picture = MakePicture(1, 1, eng::TextureFormat::RGB24, {kRed});
  // For an export, Any means JPEG, and the .png in the path gives way to .jpg.
  EXPECT_TRUE(QuorvelIO::ExportTextureToImageFormat(*picture, "clear/a.png", Encoding::Any, 90));
  EXPECT_TRUE(Has("clear/a.jpg"));
  EXPECT_FALSE(Has("clear/a.png"));
  EXPECT_TRUE(QuorvelIO::ExportTextureToImageFormat(*picture, "clear/b", Encoding::PNG, 90));
  EXPECT_EQ(Import("clear/b", Encoding::PNG)->GetPixel32(0, 0), kRed);
  EXPECT_TRUE(QuorvelIO::ExportTextureToImageFormat(*picture, "clear/c", Encoding::RAW, 90));
  // The RAW export above returns true, yet no file for c is in the listing.
  EXPECT_EQ(*QuorvelIO::GetFileList("clear"), (std::vector<std::string>{"a.jpg", "b.png"}));
}

TEST_F(PictureFiles, ConvertRawShowsThePictureAndExportsIt) {
  SaveRaw(kBlue, "clear/page_share.raw");
  std::shared_ptr<eng::Sprite> shown;
  // The callback runs before the call returns, which is why it may capture a local by reference
  // and shown can be checked at once.
  ASSERT_TRUE(QuorvelIO::ConvertRawToImageFormat("clear/page_share.raw", "clear/page_share.jpg", Encoding::JPG,
                                                 [&](std::shared_ptr<eng::Sprite> s) { shown = std::move(s); }));
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->pivot().x, 0.0f);
  EXPECT_EQ(shown->pivot().y, 0.0f);
  EXPECT_EQ(shown->size().x, 1.0f);
  auto jpeg = Import("clear/page_share.jpg", Encoding::JPG);
  ASSERT_TRUE(jpeg);
  // JPEG is lossy, so the blue is only required to be strong rather than exactly 255.
  EXPECT_GT(jpeg->GetPixel32(0, 0).b, 200);
}

TEST_F(PictureFiles, ConvertingAnUnreadableRawWritesNothing) {
  PutFile("clear/broken_share.raw", Fixture("bad/raw_truncated.raw"));
  EXPECT_FALSE(QuorvelIO::ConvertRawToImageFormat("clear/broken_share.raw", "clear/broken_share.jpg", Encoding::JPG));
  EXPECT_FALSE(Has("clear/broken_share.jpg"));
  EXPECT_TRUE(log.Contains("Error Reading RAW image: "));
}

TEST_F(PictureFiles, BitArraysArePackedLowestBitFirstAndCompressed) {
  // Nine bits need two bytes. Bits 0 and 2 give 1 + 4 = 0x05, and the ninth becomes the lowest bit
  // of the second byte, 0x01.
  std::vector<bool> bits = {true, false, true, false, false, false, false, false, true};
  ASSERT_TRUE(QuorvelIO::SavBitArray(bits, "clear/bits.bin"));
  std::vector<uint8_t> packed;
  std::string reason;
  // The 2 is the unpacked size in bytes, which the caller has to know beforehand.
  ASSERT_TRUE(DecompressBuffer(*QuorvelIO::ReadBytes("clear/bits.bin"), 2, packed, reason)) << reason;
  EXPECT_EQ(packed, (std::vector<uint8_t>{0x05, 0x01}));
}

TEST_F(PictureFiles, ThumbnailsAreScaledJpegsAndSquarePicturesStaySquare) {
  auto wide = eng::Texture2D::Create(8, 4, eng::TextureFormat::RGB24);
  wide->Fill(kGreen);
  QuorvelIO::ExportTextureToImageFormat(*wide, "clear/wide", Encoding::PNG, 0);
  ASSERT_TRUE(QuorvelImageUtils::CreateThumbnail("clear/wide.png", "clear/wide_thumb.jpg", 4, 2));
  auto thumb = Import("clear/wide_thumb.jpg", Encoding::JPG);
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->width(), 4);
  EXPECT_EQ(thumb->height(), 2);
  auto square = eng::Texture2D::Create(6, 6, eng::TextureFormat::RGB24);
  // With a square source the width decides: 3 by 5 is asked for, and the height comes out as 3.
  // The picture is left unpainted, since only its size is checked.
  ASSERT_TRUE(QuorvelImageUtils::CreateThumbnail(*square, "clear/square_thumb.jpg", 3, 5));
  EXPECT_EQ(Import("clear/square_thumb.jpg", Encoding::JPG)->height(), 3);
}

TEST_F(PictureFiles, AThumbnailOfAMissingPictureFailsWithALogLine) {
  EXPECT_FALSE(QuorvelImageUtils::CreateThumbnail("clear/none.png", "clear/none_thumb.jpg", 4, 4));
  EXPECT_TRUE(log.Contains("Thumbnail creation failed: "));
  // A failure must not leave a file behind that a later lookup would take for a finished
  // thumbnail.
  EXPECT_FALSE(Has("clear/none_thumb.jpg"));
}

}  // namespace
