/*
 * Tests the stamp sheet generator and the sheets committed from it. The stamp list names the
 * sprites, BuildSheets draws them into sheets with tables of cell positions, and the tests compare
 * both with the files under Stampsheet. Another test reads the committed PNG and table by
 * themselves, as a user of the sheets would. The last three feed small SVG pictures and list rows
 * straight to the renderer and the list reader, mostly to see them refused.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ImageCodec.h"
#include "platform/Texture.h"
#include "stampsheets/SheetPainter.h"
#include "stampsheets/StampList.h"

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<stampsheets::StampEntry> Stamps() {
  std::vector<stampsheets::StampEntry> entries;
  // A failed read is reported but does not stop the calling test, which goes on with whatever
  // entries were filled in.
  EXPECT_TRUE(stampsheets::ReadStampList(stampsheets::DefaultStampListPath(), entries));
  return entries;
}

TEST(StampSheetsTest, TheListNamesEveryStampOfBothFolders) {
  std::set<std::string> names;
  for (const auto& entry : Stamps()) {
    names.insert(entry.name);
    EXPECT_TRUE(std::filesystem::is_regular_file(stampsheets::ColourSvgPath(stampsheets::DefaultArtFolder(), entry)))
        << entry.hexcode;
  }
  std::set<std::string> expected;
  const std::pair<const char*, int> groups[] = {{"General stamps_flowers_", 12},
                                                {"General stamps_hearts_", 6},
                                                {"General stamps_smileys_", 10},
                                                {"General stamps_animals_", 12}};
  for (const auto& [prefix, count] : groups) {
    for (int i = 1; i <= count; ++i) expected.insert(prefix + std::to_string(i));
  }
  // Theme stamps are numbered from 1 and common ones from 0, so the full set is 12 + 6 + 10 + 12 +
  // 24 = 64 names. Comparing whole sets catches extra names as well as missing ones.
  for (int i = 0; i <= 23; ++i) expected.insert("common_sheet_" + std::to_string(i));
  EXPECT_EQ(names, expected);
  EXPECT_FALSE(ReadBytes(stampsheets::DefaultArtFolder() + "/LICENSE.txt").empty());
}

// Same input, same bytes: the committed sheets and tables are what the generator draws.
TEST(StampSheetsTest, CommittedSheetsAreRedrawnByteForByte) {
  std::vector<stampsheets::Sheet> sheets;
  std::string error;
  ASSERT_TRUE(stampsheets::BuildSheets(Stamps(), stampsheets::DefaultArtFolder(), sheets, error)) << error;
  ASSERT_EQ(sheets.size(), 2u);
  for (const auto& sheet : sheets) {
    std::string base = std::string(MANDALA_RESOURCES) + "/Stampsheet/" + sheet.path;
    // The encoded PNG is compared, not its pixels, so a change in compression alone also fails and
    // calls for new committed files.
    EXPECT_EQ(stampsheets::EncodeSheet(sheet), ReadBytes(base + ".png")) << sheet.path;
    std::vector<uint8_t> table(sheet.table.begin(), sheet.table.end());
    EXPECT_EQ(table, ReadBytes(base + ".tsv")) << sheet.path;
  }
}

// Every sprite shows something and the gutters stay clear, so filtering never pulls in a neighbour.
TEST(StampSheetsTest, EachCommittedSpriteHasInkAndTheGuttersAreClear) {
  for (const char* sheet : {"Theme/General stamps", "Common/common_sheet"}) {
    std::string base = std::string(MANDALA_RESOURCES) + "/Stampsheet/" + sheet;
    auto texture = eng::ImageCodec::DecodePng(ReadBytes(base + ".png"), sheet);
    ASSERT_TRUE(texture) << sheet;
    std::vector<bool> inCell(static_cast<size_t>(texture->width()) * texture->height(), false);
    std::ifstream table(base + ".tsv");
    std::string name;
    int x = 0, y = 0, w = 0, h = 0, sprites = 0;
    for (std::string line; std::getline(table, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::stringstream row(line);
      // The name is read up to the tab because it may contain spaces, as in \"General
      // stamps_hearts_1\"; the four numbers after it can then be split on any white space.
      std::getline(row, name, '\t');
      row >> x >> y >> w >> h;
      int opaque = 0;
      for (int ty = y; ty < y + h; ++ty) {
        for (int tx = x; tx < x + w; ++tx) {
          inCell[static_cast<size_t>(ty) * texture->width() + tx] = true;
          // Table rows count from the top and texture rows from the bottom, hence the flip: on a
          // sheet 512 high, table row 0 is texture row 511.
          opaque += texture->GetPixel32(tx, texture->height() - 1 - ty).a > 128;
        }
      }
      // More than a twentieth of the cell must be mostly opaque: over 500 pixels for a 100 x 100
      // sprite.
      EXPECT_GT(opaque, w * h / 20) << name;
      ++sprites;
    }
    // An unreadable or empty table would skip the loop above, so this makes it fail.
    EXPECT_GT(sprites, 0) << sheet;
    int gutterInk = 0;
    for (int ty = 0; ty < texture->height(); ++ty) {
      for (int tx = 0; tx < texture->width(); ++tx) {
        if (!inCell[static_cast<size_t>(ty) * texture->width() + tx])
          gutterInk += texture->GetPixel32(tx, texture->height() - 1 - ty).a != 0;
      }
    }
    EXPECT_EQ(gutterInk, 0) << sheet;
  }
}

TEST(StampSheetsTest, AStampFillsItsCellAndNothingElse) {
  const char* svg =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 72 72'><rect x='0' y='0' width='36' height='72' "
      "fill='#ff0000'/></svg>";
  std::vector<uint8_t> rgba;
  std::string error;
  ASSERT_TRUE(stampsheets::RenderStamp(svg, "half", rgba, error)) << error;
  ASSERT_EQ(rgba.size(), static_cast<size_t>(stampsheets::kCell) * stampsheets::kCell * 4);
  // Points at the four bytes of one pixel: 0 is red and 3 is alpha.
  auto pixel = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * stampsheets::kCell + x) * 4]; };
  EXPECT_EQ(pixel(10, 10)[0], 255);
  EXPECT_EQ(pixel(10, 10)[3], 255);
  EXPECT_EQ(pixel(stampsheets::kCell - 10, 10)[3], 0);
}

TEST(StampSheetsTest, PicturesThatReachOutsideAreRefused) {
  // The first three name another file, through an image link, a fill and an entity. The last names
  // none, but has width and height without a viewBox.
  const char* cases[] = {
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' viewBox='0 0 72 72'>"
      "<image xlink:href='/etc/passwd' width='72' height='72'/></svg>",
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 72 72'><rect width='72' height='72' "
      "fill='url(other.svg#g)'/></svg>",
      "<!DOCTYPE svg [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><svg xmlns='http://www.w3.org/2000/svg' "
      "viewBox='0 0 72 72'><title>&x;</title></svg>",
      "<svg xmlns='http://www.w3.org/2000/svg' width='72' height='72'><rect width='72' height='72'/></svg>",
  };
  for (const char* svg : cases) {
    std::vector<uint8_t> rgba;
    std::string error;
    EXPECT_FALSE(stampsheets::RenderStamp(svg, "bad", rgba, error)) << svg;
    EXPECT_FALSE(error.empty());
  }
}

TEST(StampSheetsTest, UnsafeListRowsAreRefused) {
  // In turn: a path that climbs out, an absolute path, a slash in the name, a lower-case hexcode,
  // a missing fourth column and an empty name.
  const char* rows[] = {
      "../Theme/x\tname\t1F337\ttulip", "/abs\tname\t1F337\ttulip", "Theme/a\tna/me\t1F337\ttulip",
      "Theme/a\tname\t1f337\ttulip",    "Theme/a\tname\t1F337",     "Theme/a\t\t1F337\ttulip",
  };
  std::string path =
      std::filesystem::temp_directory_path() / ("stampsheets-rows-" + std::to_string(::getpid()) + ".tsv");
  for (const char* row : rows) {
    // The temporary stream closes at the end of this statement, so the row is on file before it is
    // read back. Opening it again for the next row discards the old one.
    std::ofstream(path) << row << "\n";
    std::vector<stampsheets::StampEntry> entries;
    EXPECT_FALSE(stampsheets::ReadStampList(path, entries)) << row;
  }
  // Two rows with different hexcodes share one sheet and name.
  std::ofstream(path) << "Theme/a\tsame\t1F337\ttulip\nTheme/a\tsame\t1F338\tblossom\n";
  std::vector<stampsheets::StampEntry> entries;
  EXPECT_FALSE(stampsheets::ReadStampList(path, entries));
  std::remove(path.c_str());
}

}  // namespace
