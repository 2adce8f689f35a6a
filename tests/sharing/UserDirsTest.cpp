/*
 * Checks how the user's pictures folder is found and how a private folder is made. The parser is
 * tried on plain strings first, with no files involved. The lookup then runs against a new
 * temporary home, with a map in place of the process environment, and the last test uses the same
 * home to look at permission bits and links on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/UserDirs.h"

namespace {

namespace fs = std::filesystem;
namespace user_dirs = eng::user_dirs;

TEST(UserDirsTest, ThePicturesLineIsReadAsTheDesktopWritesIt) {
  struct Case {
    const char* text;
    std::optional<std::string> expected;
  };
  // Accepted values are quoted and begin with $HOME/ or a slash; of two lines the later wins, and
  // a closing slash is dropped. With /home/ann as home, "$HOME/" gives /home/ann, while $HOMEWORK
  // is not read as $HOME with more text after it.
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann/Bilder"},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/data/photos/\"\n",
       "/data/photos"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Art\\\"\"", "/home/ann/My \"Art\""},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ann"},
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ann/B"},
      {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/Pictures\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", std::nullopt},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(user_dirs::ParsePicturesDir(c.text, "/home/ann"), c.expected) << c.text;
}

class PicturesFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps apart test programs running at once, and the test name keeps apart the
    // tests of one program.
    home = fs::temp_directory_path() / ("mandala-home-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home);
    fs::create_directories(home);
    env["HOME"] = home.string();
  }
  void TearDown() override { fs::remove_all(home); }

  std::string Pictures() const {
    // Behaves like getenv: null for a name that is not in the map. The pointer leads into the
    // map's own string, so it holds only until that entry changes.
    return user_dirs::PicturesFolder([this](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    });
  }
  void WriteUserDirs(const fs::path& config, const std::string& text) const {
    fs::create_directories(config);
    // The unnamed stream is destroyed at the end of the statement, which closes the file before a
    // lookup reads it. A second call for the same folder replaces the earlier text.
    std::ofstream(config / "user-dirs.dirs") << text;
  }

  fs::path home;
  std::map<std::string, std::string> env;
};

TEST_F(PicturesFolderTest, TheConfigurationFolderNamesIt) {
  EXPECT_EQ(Pictures(), (home / "Pictures").string()) << "no file: the usual folder";

  WriteUserDirs(home / ".config", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
  EXPECT_EQ(Pictures(), (home / "Fotos").string());

  fs::path config = home / "elsewhere";
  WriteUserDirs(config, "XDG_PICTURES_DIR=\"/srv/art\"\n");
  env["XDG_CONFIG_HOME"] = config.string();
  EXPECT_EQ(Pictures(), "/srv/art");

  // The .config file still says Fotos, so that answer shows the lookup went back to it.
  env["XDG_CONFIG_HOME"] = "elsewhere";
  EXPECT_EQ(Pictures(), (home / "Fotos").string()) << "a relative configuration folder is ignored";

  WriteUserDirs(home / ".config", "XDG_PICTURES_DIR=\"Fotos\"\n");
  EXPECT_EQ(Pictures(), (home / "Pictures").string()) << "a malformed line: the usual folder";
}

TEST_F(PicturesFolderTest, APrivateFolderIsClosedToOthersAndNeverALink) {
  fs::path folder = home / "data" / "tempshare";
  eng::fs::FileError error;
  ASSERT_TRUE(user_dirs::MakePrivateFolder(folder.string(), error)) << error.message;
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // st_mode also carries the file type; the mask leaves the nine permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  ::chmod(folder.c_str(), 0755);
  ASSERT_TRUE(user_dirs::MakePrivateFolder(folder.string(), error));
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "a folder made earlier is closed too";

  fs::path open = home / "open";
  fs::create_directories(open);
  ::chmod(open.c_str(), 0755);
  fs::create_directory_symlink(open, home / "linked");
  EXPECT_FALSE(user_dirs::MakePrivateFolder((home / "linked").string(), error));
  // stat follows links, so this reads the target: a call that had worked through the link would
  // have turned 0755 into 0700.
  ASSERT_EQ(::stat(open.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u) << "the link's target is left alone";
}

}  // namespace
