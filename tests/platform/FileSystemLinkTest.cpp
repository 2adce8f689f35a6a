/*
 * Checks giving a file a second name and telling symbolic links from their targets, on real files
 * in a temporary folder. The fixture rebuilds that folder for each test with one file holding
 * "old", and the tests then compare the bytes under each name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FileSystem.h"
#include "tests/support/Files.h"

namespace {

namespace fs = eng::fs;

class FileSystemLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder = (std::filesystem::temp_directory_path() / ("mandala-links-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test reads the file.
    std::ofstream(folder + "/file") << "old";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string folder;
  fs::FileError error;
};

// The second name keeps the old bytes when the first is replaced by a rename.
TEST_F(FileSystemLinkTest, ASecondNameKeepsTheOldBytesThroughAReplacement) {
  ASSERT_TRUE(fs::Link(folder + "/file", folder + "/kept", error)) << error.message;
  ASSERT_TRUE(fs::WriteAtomically(folder + "/file", std::string_view("new")).ok());
  EXPECT_EQ(test_support::ReadAll(folder + "/file"), "new");
  EXPECT_EQ(test_support::ReadAll(folder + "/kept"), "old");
}

TEST_F(FileSystemLinkTest, OnlyARegularFileGetsASecondNameAndAnExistingNameIsKept) {
  std::filesystem::create_symlink(folder + "/file", folder + "/link");
  std::filesystem::create_directory(folder + "/sub");
  // The link is refused even though it points at a regular file, so the path itself is judged, not
  // its target.
  EXPECT_FALSE(fs::Link(folder + "/link", folder + "/a", error));
  EXPECT_FALSE(fs::Link(folder + "/sub", folder + "/b", error));
  EXPECT_FALSE(fs::Link(folder + "/missing", folder + "/c", error));
  std::ofstream(folder + "/taken") << "taken";
  EXPECT_FALSE(fs::Link(folder + "/file", folder + "/taken", error));
  EXPECT_EQ(error.code, EEXIST);
  EXPECT_EQ(test_support::ReadAll(folder + "/taken"), "taken");
}

TEST_F(FileSystemLinkTest, ASymbolicLinkIsToldApartFromWhatItPointsAt) {
  std::filesystem::create_symlink(folder + "/file", folder + "/link");
  std::filesystem::create_directory_symlink(folder, folder + "/folderLink");
  EXPECT_TRUE(fs::IsSymbolicLink(folder + "/link"));
  EXPECT_TRUE(fs::IsSymbolicLink(folder + "/folderLink"));
  EXPECT_FALSE(fs::IsSymbolicLink(folder + "/file"));
  EXPECT_FALSE(fs::IsSymbolicLink(folder));
  EXPECT_FALSE(fs::IsSymbolicLink(folder + "/missing"));
}

}  // namespace
