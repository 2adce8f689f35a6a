/*
 * Builds a small resource tree on disk for each test and checks how eng::Resources finds, loads,
 * lists and refuses paths in it. SetUp writes the files, calls SetRoot and then collects log lines
 * through a listener, so a test can compare both the result and how many lines were logged. The
 * root and the listener are shared by the whole process, which is why TearDown removes the one and
 * sets the other anew. Tests that add files under the root call SetRoot again before they look
 * them up.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Texture.h"

namespace {

namespace fs = std::filesystem;

// A 2 x 1 RGBA PNG: a red pixel, then a blue one.
const std::vector<uint8_t> kRedBluePng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00,
    0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0xff, 0x01, 0x0f, 0xf9, 0x03,
    0xfd, 0x85, 0x11, 0x99, 0x76, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

void WriteFile(const fs::path& path, const std::string& bytes) {
  // An ofstream does not create missing folders, so they must exist first.
  fs::create_directories(path.parent_path());
  // The stream is a temporary: it is flushed and closed at the end of this statement, before
  // anything reads the file.
  std::ofstream(path, std::ios::binary) << bytes;
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    folder = fs::temp_directory_path() / ("resources-test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    root = folder / "resources";
    WriteFile(root / "coloringpages" / "1024" / "Page_01.png", std::string(kRedBluePng.begin(), kRedBluePng.end()));
    WriteFile(root / "LineTextures" / "glow.png", "glow");
    WriteFile(root / "LineTextures" / "Broken.png", "these bytes are not a picture");
    WriteFile(root / "Themes" / "theme.json", "{\"name\": \"calm\"}");
    WriteFile(root / "Themes" / "Colors" / "palette.txt", "red");
    WriteFile(root / "savedfiles.bytes", "zip bytes");
    // This file lies next to the root, so "../secret.txt" names a file that exists, and a refusal
    // cannot be mistaken for a missing file.
    WriteFile(folder / "secret.txt", "outside the resources");
    eng::Resources::SetRoot(root.string());
    eng::Log::SetStderr(false);
    // Added after SetRoot, so `lines` starts empty whatever SetRoot logs. Each view is copied into
    // a string that the test can keep.
    listener = eng::Log::AddListener([this](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    // The listener captures `this`, so it must be gone before the fixture is destroyed.
    eng::Log::RemoveListener(listener);
    eng::Log::SetStderr(true);
    eng::Resources::SetRoot("");
    fs::remove_all(folder);
  }

  fs::path folder;
  fs::path root;
  std::vector<std::string> lines;
  int listener = 0;
};

TEST_F(ResourcesTest, FindsAResourceIgnoringCaseWithOrWithoutItsExtension) {
  struct Case {
    const char* path;
    const char* content;
  };
  for (Case c : {Case{"LineTextures/glow.png", "glow"}, Case{"linetextures/GLOW.PNG", "glow"},
                 Case{"LineTextures/glow", "glow"}, Case{"./LineTextures//glow", "glow"},
                 Case{"THEMES/Theme", "{\"name\": \"calm\"}"}, Case{"savedfiles", "zip bytes"}}) {
    auto text = eng::Resources::LoadText(c.path);
    ASSERT_TRUE(text.has_value()) << c.path;
    EXPECT_EQ(*text, c.content) << c.path;
  }
  // Lookups that succeed log nothing, even when case or extension had to be worked out.
  EXPECT_TRUE(lines.empty());
}

TEST_F(ResourcesTest, LoadsATextureByThePathTheCodeNames) {
  auto texture = eng::Resources::LoadTexture("ColoringPages/1024/page_01");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 2);
  EXPECT_EQ(texture->height(), 1);
  EXPECT_EQ(texture->GetPixel32(0, 0), (eng::Color32{255, 0, 0, 255}));
  EXPECT_EQ(texture->GetPixel32(1, 0), (eng::Color32{0, 0, 255, 255}));
  // The name is spelled as the file on disk, not as the "page_01" that was asked for, and has no
  // extension.
  EXPECT_EQ(texture->name, "Page_01");
}

TEST_F(ResourcesTest, AMissingResourceGivesNullAndExactlyOneLogLine) {
  EXPECT_EQ(eng::Resources::LoadTexture("ColoringPages/1024/page_99"), nullptr);
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_FALSE(eng::Resources::LoadBytes("nothing.png").has_value());
  EXPECT_EQ(lines.size(), 2u);
  // Asking whether a resource exists is no error, so the count stays at 2.
  EXPECT_FALSE(eng::Resources::Exists("nothing.png"));
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(ResourcesTest, AnUndecodablePictureGivesNullAndOneLogLine) {
  EXPECT_EQ(eng::Resources::LoadTexture("LineTextures/Broken"), nullptr);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ResourcesTest, PathsLeavingTheResourcesFolderAreRefused) {
  std::string absolute = (root / "LineTextures" / "glow.png").string();
  // The third path would resolve to a place inside the root and the absolute one names a real
  // resource, yet both are refused: the form of the path decides, not where it ends.
  for (const std::string& path : {std::string("../secret.txt"), std::string("Themes/../../secret"),
                                  std::string("LineTextures/../glow.png"), absolute, std::string("/etc/passwd")}) {
    lines.clear();
    EXPECT_FALSE(eng::Resources::LoadBytes(path).has_value()) << path;
    EXPECT_FALSE(eng::Resources::Exists(path)) << path;
    // LoadBytes and Exists together log one line. The assert also guards the lines[0] below.
    ASSERT_EQ(lines.size(), 1u) << path;
    EXPECT_NE(lines[0].find("refused"), std::string::npos) << lines[0];
  }
}

TEST_F(ResourcesTest, ListsTheEntriesOfAFolderAsResourcePaths) {
  // A subfolder is listed with a slash at its end and is not descended into, so palette.txt does
  // not appear. The spelling is that on disk.
  EXPECT_EQ(eng::Resources::List("themes"),
            (std::vector<std::string>{"Themes/Colors/", "Themes/theme.json"}));
  EXPECT_EQ(eng::Resources::List("ColoringPages/1024/"),
            (std::vector<std::string>{"coloringpages/1024/Page_01.png"}));
  EXPECT_TRUE(eng::Resources::List("NoSuchFolder").empty());
  auto top = eng::Resources::List("");
  // The four are coloringpages, LineTextures, Themes and savedfiles.bytes.
  EXPECT_EQ(top.size(), 4u);
}

TEST_F(ResourcesTest, TwoFilesDifferingOnlyInCaseAreReportedAndOneIsUsed) {
  WriteFile(root / "Stamps" / "Star.png", "upper");
  WriteFile(root / "Stamps" / "star.png", "lower");
  eng::Resources::SetRoot(root.string());
  EXPECT_EQ(lines.size(), 1u);
  // Star.png wins, the name that comes first in byte order.
  EXPECT_EQ(eng::Resources::LoadText("stamps/STAR").value_or(""), "upper");
}

TEST_F(ResourcesTest, APageThatCannotBeReadIsOneLogLineNotACrash) {
  // On Linux this file can be opened, but a read at its start fails because nothing is mapped at
  // address 0. That reaches the read error rather than the missing file case.
  fs::create_symlink("/proc/self/mem", root / "coloringpages" / "1024" / "Page_02.png");
  eng::Resources::SetRoot(root.string());
  lines.clear();

  EXPECT_FALSE(eng::Resources::LoadBytes("ColoringPages/1024/page_02").has_value());
  EXPECT_EQ(eng::Resources::LoadTexture("ColoringPages/1024/page_02"), nullptr);

  // One line for each of the two loads.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Resources: cannot read"), std::string::npos) << lines[0];
}

}  // namespace
