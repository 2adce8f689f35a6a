/*
 * Checks that RAW saves running in the background leave a whole file, keep their order and report
 * failures. Save starts writing an 8 x 8 picture of one colour and StoredColour reads one pixel
 * back, so the colour tells which save the file holds. Read only after WaitForPendingWrites or
 * after Wait on the returned handle, since the write may still be running before that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <cerrno>

#include "PersistenceTest.h"
#include "persistence/QuorvelIO.h"
#include "platform/FileSystem.h"

namespace {

class RawFileWriting : public PersistenceTest {
 protected:
  void SetUp() override {
    PersistenceTest::SetUp();
    QuorvelIO::CreateDirectory("cache");
  }
  eng::Color32 StoredColour(const std::string& path) {
    auto texture = QuorvelIO::ImportImageToTexture(path, QuorvelIO::ImageEncoding::RAW, eng::TextureFormat::RGB24,
                                                   eng::FilterMode::Point);
    return texture ? texture->GetPixel32(3, 3) : eng::Color32{};
  }
  // The picture is gone when this returns, possibly before the write has run, so the save must not
  // depend on it.
  eng::fs::PendingWrite Save(eng::Color32 colour, const std::string& path) {
    auto picture = eng::Texture2D::Create(8, 8, eng::TextureFormat::RGB24);
    picture->Fill(colour);
    return QuorvelIO::SaveTextureBinary(*picture, path, true);
  }
};

TEST_F(RawFileWriting, TheWriterWorksOnACopySoThePictureMayChangeAtOnce) {
  auto picture = eng::Texture2D::Create(8, 8, eng::TextureFormat::RGB24);
  picture->Fill(kRed);
  QuorvelIO::SaveTextureBinary(*picture, "cache/page.raw", true);
  picture->Fill(kBlue);
  QuorvelIO::WaitForPendingWrites();
  EXPECT_EQ(StoredColour("cache/page.raw"), kRed);
  EXPECT_FALSE(Has("cache/page.raw_tmp"));
}

TEST_F(RawFileWriting, WritesToOneFileNeverInterleaveAndTheLastOneWins) {
  const eng::Color32 colours[] = {kRed, kGreen, kBlue, kWhite};
  // The last round is 39, so page.raw ends with colour 39 % 4 = 3 (white) and other.raw with 40 %
  // 4 = 0 (red).
  for (int round = 0; round < 40; ++round) {
    Save(colours[round % 4], "cache/page.raw");
    Save(colours[(round + 1) % 4], "cache/other.raw");
  }
  QuorvelIO::WaitForPendingWrites();
  EXPECT_EQ(StoredColour("cache/page.raw"), colours[39 % 4]);
  EXPECT_EQ(StoredColour("cache/other.raw"), colours[40 % 4]);
  EXPECT_FALSE(log.Contains("Error Reading RAW image"));
}

TEST_F(RawFileWriting, AFailedWriteIsLoggedAndLeavesThePreviousFile) {
  Save(kGreen, "cache/page.raw");
  // The green file must be finished before the directory blocks its temporary name, or this first
  // write could fail too.
  QuorvelIO::WaitForPendingWrites();
  std::filesystem::create_directories(Abs("cache/page.raw_tmp"));  // the temporary file cannot be made
  Save(kRed, "cache/page.raw");
  QuorvelIO::WaitForPendingWrites();
  EXPECT_TRUE(log.Contains("QuorvelIO: Writing RAW file failed: " + Abs("cache/page.raw")));
  EXPECT_EQ(StoredColour("cache/page.raw"), kGreen);
}

TEST_F(RawFileWriting, TheSaveCanBeWaitedForAndTellsAFailedRename) {
  ASSERT_TRUE(Save(kGreen, "cache/page.raw").Wait().ok());
  eng::fs::InjectFault(eng::fs::FaultOp::Rename, 1, ENOSPC);
  eng::fs::PendingWrite failed = Save(kRed, "cache/page.raw");
  const eng::fs::BackgroundResult& result = failed.Wait();
  // Cleared only after Wait, as the rename happens in the background and would otherwise escape
  // the fault.
  eng::fs::ClearFaults();
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.write.error.code, ENOSPC);
  EXPECT_TRUE(log.Contains("QuorvelIO: Writing RAW file failed: " + Abs("cache/page.raw")));
  EXPECT_EQ(StoredColour("cache/page.raw"), kGreen);
  EXPECT_FALSE(Has("cache/page.raw_tmp"));
  EXPECT_FALSE(Save(kRed, "../outside.raw").Wait().ok());
}

}  // namespace
