// A data folder that was tampered with, met by the file layer: links planted to files and folders
// outside it, names with control bytes, a picture whose size fields lie, and two fresh drawings of
// one page saved within the same second.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "PersistenceTest.h"
#include "persistence/RawContainer.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadCommit.h"

namespace {

class HostileDataFolder : public PersistenceTest {
 protected:
  void SetUp() override {
    PersistenceTest::SetUp();
    outside = root + "-outside";
    std::filesystem::remove_all(outside);
    std::filesystem::create_directories(outside + "/folder");
    std::ofstream(outside + "/secret.raw") << "secret";
    std::ofstream(outside + "/folder/victim_tmp") << "victim";
    std::filesystem::create_directories(root);
  }
  void TearDown() override {
    std::filesystem::remove_all(outside);
    PersistenceTest::TearDown();
  }
  std::string outside;
};

TEST_F(HostileDataFolder, NothingIsWrittenReadOrDeletedThroughAPlantedFolderLink) {
  std::filesystem::create_directory_symlink(outside + "/folder", root + "/clear");
  EXPECT_FALSE(QuorvelIO::WriteBytes("clear/drawing.xml", std::vector<uint8_t>{'x'}));
  EXPECT_FALSE(QuorvelIO::SecureWriteText("clear/drawing.xml", "x"));
  EXPECT_FALSE(QuorvelIO::Delete("clear/victim_tmp"));
  EXPECT_FALSE(QuorvelIO::ReadBytes("clear/victim_tmp"));
  EXPECT_FALSE(QuorvelIO::GetFileList("clear"));
  SaveCommit::RemoveStaleTemporaries(SaveLoad::SavingFolders());
  EXPECT_EQ(test_support::ReadAll(outside + "/folder/victim_tmp"), "victim");
  EXPECT_FALSE(std::filesystem::exists(outside + "/folder/drawing.xml"));
  EXPECT_TRUE(log.Contains("symbolic link"));
}

TEST_F(HostileDataFolder, APlantedLinkToAFileIsNeitherReadNorListedNorWrittenThrough) {
  std::filesystem::create_symlink(outside + "/secret.raw", root + "/page_share.raw");
  EXPECT_FALSE(QuorvelIO::ReadBytes("page_share.raw"));
  EXPECT_TRUE(SaveLoad::getSavedDrawingFileNames().empty());
  EXPECT_FALSE(QuorvelIO::WriteBytes("page_share.raw", std::vector<uint8_t>{'x'}));
  // A whole-file replacement replaces the link itself.
  EXPECT_TRUE(QuorvelIO::SecureWriteText("page_share.raw", "mine"));
  EXPECT_FALSE(std::filesystem::is_symlink(root + "/page_share.raw"));
  EXPECT_EQ(FileText("page_share.raw"), "mine");
  EXPECT_EQ(test_support::ReadAll(outside + "/secret.raw"), "secret");
}

TEST_F(HostileDataFolder, NamesWithControlBytesAreRefusedInOneLogLine) {
  for (std::string name :
       {std::string("page\nname"), std::string("page\x01"), std::string("a\0b", 3), std::string("page\x7f")}) {
    log.Clear();
    EXPECT_FALSE(SaveLoad::IsSafeName(name)) << name;
    EXPECT_TRUE(log.Contains("it holds control characters")) << name;
    EXPECT_EQ(log.Count(), 1u) << name;
  }
  EXPECT_TRUE(SaveLoad::IsSafeName("mandala_simple_0126_12_25_10_11_12"));
}

// A file of a few hundred bytes whose size fields claim a picture of 9000 x 9000.
TEST_F(HostileDataFolder, APictureWhoseSizeLiesIsRefusedByItsOwnData) {
  auto picture = MakePicture(2, 1, eng::TextureFormat::RGB24, {kRed, kBlue});
  QuorvelIO::RawTexture raw = CopyRawTexture(*picture, true);
  std::vector<uint8_t> bytes = EncodeRawFile(raw);
  std::string reason;
  std::optional<QuorvelIO::RawTexture> stored = DecodeRawContainer(bytes, reason);
  ASSERT_TRUE(stored) << reason;
  stored->Width = stored->Height = 9000;
  std::vector<uint8_t> lying = EncodeRawContainer(*stored);
  EXPECT_FALSE(QuorvelIO::TextureFromImageBytes(lying, QuorvelIO::ImageEncoding::RAW, eng::FilterMode::Point));
  EXPECT_TRUE(log.Contains("expand to")) << "refused by the frame's own size, before a texture is made";
}

TEST_F(HostileDataFolder, TwoFreshDrawingsOfOnePageInOneSecondGetTwoNames) {
  // The drawings of this second and the next few already exist.
  std::time_t now = std::time(nullptr);
  std::vector<std::string> taken;
  for (int ahead = 0; ahead < 3; ++ahead) {
    std::time_t at = now + ahead;
    std::tm local{};
    localtime_r(&at, &local);
    std::string name = SaveLoad::GetColoringFileName(ColoringPageTypes::CleanColoringPage, "page", local, 0);
    PutFile(name + "_share.raw", "taken");
    taken.push_back(name);
  }
  std::string fresh = SaveLoad::GetColoringFileName(ColoringPageTypes::CleanColoringPage, "page");
  for (const std::string& name : taken) EXPECT_NE(fresh, name);
  EXPECT_EQ(SaveLoad::RemoveTimestampFromFilename(fresh), "page");
  // A drawing already saved keeps its name: its save replaces its own files.
  EXPECT_EQ(SaveLoad::GetColoringFileName(ColoringPageTypes::LoadedColoringPage, taken[0]), taken[0]);
}

}  // namespace
