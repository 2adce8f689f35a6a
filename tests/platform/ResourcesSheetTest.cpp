/*
 * Checks how sprites are cut from a sheet, a PNG with a tab-separated table of the same name
 * beside it. Each test writes its files into a fresh folder, calls Index to make that folder the
 * resource root, and loads a folder's sprites by its path. Rows in a table give name, x, y, width
 * and height with y counted from the top, while the sprites' rectangles count from the bottom. Log
 * lines are collected because bad rows and bad paths are reported there and otherwise just yield
 * no sprite.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A 4 x 4 picture whose top-left pixel is red and bottom-left pixel is blue.
std::string SheetPng() {
  auto texture = eng::Texture2D::Create(4, 4);
  texture->Fill({255, 255, 255, 255});
  // SetPixel32 counts y from the bottom, so row 3 is the top one of the four.
  texture->SetPixel32(0, 3, {255, 0, 0, 255});
  texture->SetPixel32(0, 0, {0, 0, 255, 255});
  std::vector<uint8_t> png = texture->EncodeToPNG();
  return std::string(png.begin(), png.end());
}

std::vector<std::string> Names(const std::vector<std::shared_ptr<eng::Sprite>>& sprites) {
  std::vector<std::string> names;
  for (const auto& sprite : sprites) names.push_back(sprite->name);
  return names;
}

class ResourcesSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("resources-sheet-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    eng::Log::SetStderr(false);
    // Lines of every level are kept, so a test that expects none would notice an Info line as
    // well.
    listener = eng::Log::AddListener([this](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    eng::Log::RemoveListener(listener);
    eng::Log::SetStderr(true);
    eng::Resources::SetRoot("");
    fs::remove_all(root);
  }
  void Index() { eng::Resources::SetRoot(root.string()); }

  fs::path root;
  std::vector<std::string> lines;
  int listener = 0;
};

TEST_F(ResourcesSheetTest, RowsCountFromTheTopAndSpritesShareTheSheet) {
  WriteFile(root / "Sheets" / "a.png", SheetPng());
  // The table also has a comment line, which must not become a sprite, and a last row ending in
  // \r\n, whose \r must not spoil the height.
  WriteFile(root / "Sheets" / "a.tsv", "# name\tx\ty\twidth\theight\ntop left\t0\t0\t1\t1\nbottom row\t0\t3\t4\t1\r\n");
  Index();
  auto sprites = eng::Resources::LoadSheetSprites("Sheets");
  ASSERT_EQ(Names(sprites), (std::vector<std::string>{"top left", "bottom row"}));
  // The y is turned over as sheet height - y - height: 4 - 0 - 1 = 3 for the first row and 4 - 3 -
  // 1 = 0 for the second.
  EXPECT_EQ(sprites[0]->rect(), (eng::Rect{0, 3, 1, 1}));
  EXPECT_EQ(sprites[1]->rect(), (eng::Rect{0, 0, 4, 1}));
  EXPECT_EQ(sprites[0]->texture(), sprites[1]->texture());
  const eng::Texture2D& texture = *sprites[0]->texture();
  EXPECT_EQ(texture.GetPixel32(0, static_cast<int>(sprites[0]->rect().y)).r, 255);
  EXPECT_EQ(texture.GetPixel32(0, static_cast<int>(sprites[1]->rect().y)).b, 255);
  EXPECT_TRUE(lines.empty());
}

TEST_F(ResourcesSheetTest, SheetsInListingOrderAndSubfoldersOnlyWhenAsked) {
  // b is written before a, so the expected a, b can't come from the order of creation.
  for (const char* sheet : {"Stamps/b", "Stamps/a", "Stamps/Inner/c"}) {
    WriteFile(root / (std::string(sheet) + ".png"), SheetPng());
    WriteFile(root / (std::string(sheet) + ".tsv"), fs::path(sheet).filename().string() + "\t0\t0\t2\t2\n");
  }
  WriteFile(root / "Stamps" / "lonely.png", SheetPng());         // no table: a plain picture
  WriteFile(root / "Stamps" / "orphan.tsv", "x\t0\t0\t1\t1\n");  // no picture
  Index();
  EXPECT_EQ(Names(eng::Resources::LoadSheetSprites("Stamps")), (std::vector<std::string>{"a", "b"}));
  // The folder is asked for in lower case here and must still be found. The subfolder's sprite
  // comes after those of the folder itself.
  EXPECT_EQ(Names(eng::Resources::LoadSheetSprites("stamps", true)), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(eng::Resources::LoadSheetSprites("Nowhere").empty());
}

TEST_F(ResourcesSheetTest, EachUnsoundRowIsSkippedWithOneLine) {
  // Each row breaks one rule of a 4 x 4 sheet. "wide" ends at 1 + 4 = 5 and "tall" at 2 + 3 = 5,
  // both past the edge, and the width of "huge" doesn't fit in 32 bits. The good row ends exactly
  // at 3 + 1 = 4.
  const char* bad[] = {
      "four\t0\t0\t1",          "six\t0\t0\t1\t1\t1",         "\t0\t0\t1\t1",      "negative\t-1\t0\t1\t1",
      "wide\t1\t0\t4\t1",       "tall\t0\t2\t1\t3",           "empty\t0\t0\t0\t1", "word\tone\t0\t1\t1",
      "fraction\t0.5\t0\t1\t1", "huge\t0\t0\t99999999999\t1",
  };
  std::string table = "good\t3\t3\t1\t1\n";
  for (const char* row : bad) table += std::string(row) + "\n";
  WriteFile(root / "S" / "s.png", SheetPng());
  WriteFile(root / "S" / "s.tsv", table);
  Index();
  EXPECT_EQ(Names(eng::Resources::LoadSheetSprites("S")), (std::vector<std::string>{"good"}));
  // One line for each bad row and none for the good one, which still loads from the same table.
  EXPECT_EQ(lines.size(), std::size(bad));
}

TEST_F(ResourcesSheetTest, UndecodableSheetAndOutsidePathsGiveNothing) {
  WriteFile(root / "S" / "broken.png", "not a picture");
  WriteFile(root / "S" / "broken.tsv", "x\t0\t0\t1\t1\n");
  WriteFile(root / "outside.png", SheetPng());
  WriteFile(root / "outside.tsv", "x\t0\t0\t1\t1\n");
  Index();
  EXPECT_TRUE(eng::Resources::LoadSheetSprites("S").empty());
  EXPECT_FALSE(lines.empty());
  // Cleared so that the count below belongs to the two refused paths alone, one line each.
  lines.clear();
  // This path leads back to the root, where a sound sheet lies ready. An empty result therefore
  // means that the path was refused, not that nothing was there.
  EXPECT_TRUE(eng::Resources::LoadSheetSprites("S/..").empty());
  EXPECT_TRUE(eng::Resources::LoadSheetSprites("/").empty());
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
