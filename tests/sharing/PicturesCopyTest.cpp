/*
 * Checks how a picture is copied into a subfolder of the user's Pictures folder: under which name,
 * with which content, and what remains when something goes wrong. Each test delivers the same
 * bytes for the same fixed moment, so the expected file names are known in advance. Existing
 * files, symbolic links and injected file system faults are then put in the way, and the folder's
 * listing shows whether anything was replaced or left over.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "sharing/PicturesCopy.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadAll;

// Starts and ends with the JPEG markers but is no real image; the tests only compare the bytes.
const std::vector<uint8_t> kPicture = {0xff, 0xd8, 'p', 'i', 'c', 't', 'u', 'r', 'e', 0xff, 0xd9};

// tm_year counts from 1900 and tm_mon from 0, so 11 is December. The moment appears in file names
// as 2026-12-25-080405.
std::tm Moment() {
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 11;
  tm.tm_mday = 25;
  tm.tm_hour = 8;
  tm.tm_min = 4;
  tm.tm_sec = 5;
  return tm;
}

class PicturesCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pictures = fs::temp_directory_path() / ("mandala-pictures-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(pictures);
    fs::create_directories(pictures);
    // Only the path is set here. The folder itself is not created, so a test can begin without it.
    folder = pictures / pictures_copy::kSubfolder;
  }
  void TearDown() override {
    eng::fs::ClearFaults();
    fs::remove_all(pictures);
  }

  pictures_copy::Result Deliver() { return pictures_copy::Deliver(pictures.string(), kPicture, Moment(), ".jpg"); }
  // A folder that does not exist gives an empty list. The names are sorted because directory
  // iteration has no fixed order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (fs::exists(folder))
      for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void Put(const std::string& name, const std::string& content) const {
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << content;
  }

  fs::path pictures, folder;
};

TEST_F(PicturesCopyTest, ACopyTakesTheFirstFreeDatedNameAndNeverReplacesAFile) {
  struct Case {
    std::vector<std::string> existing;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{}, "mandala-2026-12-25-080405.jpg"},
      {{"mandala-2026-12-25-080405.jpg"}, "mandala-2026-12-25-080405-2.jpg"},
      {{"mandala-2026-12-25-080405.jpg", "mandala-2026-12-25-080405-2.jpg"}, "mandala-2026-12-25-080405-3.jpg"},
  };
  for (const Case& c : cases) {
    // Every round starts without the folder, so copies of the previous round cannot take up names.
    // In the first case nothing recreates it, and the delivery has to do so.
    fs::remove_all(folder);
    for (const std::string& name : c.existing) Put(name, "earlier " + name);
    pictures_copy::Result result = Deliver();
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(result.path, (folder / c.expected).string());
    EXPECT_EQ(ReadAll(result.path), std::string(kPicture.begin(), kPicture.end()));
    // Each earlier file contains its own name, so a replaced or swapped one would be noticed.
    for (const std::string& name : c.existing) EXPECT_EQ(ReadAll(folder / name), "earlier " + name) << name;
    EXPECT_EQ(Names().size(), c.existing.size() + 1) << "no temporary file is left";
  }
}

// The first half makes the whole folder a link to another place: the delivery must fail, give the
// link as reason and write nothing at the far end.
TEST_F(PicturesCopyTest, AFolderOrNameThatIsALinkIsNeverFollowed) {
  fs::path elsewhere = pictures / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, folder);
  pictures_copy::Result refused = Deliver();
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.reason.find("symbolic link"), std::string::npos) << refused.reason;
  EXPECT_TRUE(fs::is_empty(elsewhere));

  // A link under the first name, dangling or not, stays as it is; the copy takes the next name.
  fs::remove(folder);
  // Removing the link left its target folder alone, so a real folder can now take the name while
  // "elsewhere" still serves as the target below.
  fs::create_directories(folder);
  std::ofstream(elsewhere / "target") << "kept";
  fs::create_symlink(elsewhere / "target", folder / "mandala-2026-12-25-080405.jpg");
  pictures_copy::Result result = Deliver();
  ASSERT_TRUE(result.ok) << result.reason;
  EXPECT_EQ(fs::path(result.path).filename(), "mandala-2026-12-25-080405-2.jpg");
  EXPECT_EQ(ReadAll(elsewhere / "target"), "kept");
  EXPECT_TRUE(fs::is_symlink(folder / "mandala-2026-12-25-080405.jpg"));
}

// The faults hit three steps of a delivery: writing the data, syncing it and renaming the file.
// After each one the folder must be empty or absent, which also rules out a forgotten temporary
// file.
TEST_F(PicturesCopyTest, AFailedWriteLeavesNothingHalfWrittenInTheFolder) {
  const std::vector<std::pair<eng::fs::FaultOp, int>> faults = {
      {eng::fs::FaultOp::Write, EIO}, {eng::fs::FaultOp::Sync, EIO}, {eng::fs::FaultOp::Rename, EACCES}};
  for (const auto& [op, code] : faults) {
    fs::remove_all(folder);
    eng::fs::InjectFault(op, 1, code);
    pictures_copy::Result result = Deliver();
    // Cleared before the checks, so that the fault affects nothing but this one delivery.
    eng::fs::ClearFaults();
    EXPECT_FALSE(result.ok) << static_cast<int>(op);
    EXPECT_TRUE(Names().empty()) << "op " << static_cast<int>(op) << " left " << (Names().empty() ? "" : Names()[0]);
  }
}

TEST_F(PicturesCopyTest, NoPicturesFolderIsAFailureWithAReason) {
  EXPECT_FALSE(pictures_copy::Deliver("", kPicture, Moment(), ".jpg").ok);
  EXPECT_FALSE(pictures_copy::Deliver("relative/Pictures", kPicture, Moment(), ".jpg").ok);
  // The path is absolute, but no folder can be created under /proc, not even by root, so this
  // fails at the file system and not at the check of the path.
  pictures_copy::Result blocked = pictures_copy::Deliver("/proc/mandala-no-pictures", kPicture, Moment(), ".jpg");
  EXPECT_FALSE(blocked.ok);
  EXPECT_FALSE(blocked.reason.empty());
}

}  // namespace
