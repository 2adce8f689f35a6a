/*
 * Checks the index page's background picture and the palette encoder behind it. The committed PNG
 * is compared with a new painting by the generator, decoded by the same codec, so pixels are
 * compared and not file bytes. Helpers turn texture pixels and style colours into 0xRRGGBB
 * numbers, whose distance is the largest difference in one channel. Painted buffers start with the
 * top row and textures with the bottom one, so tests that compare the two flip y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pagegen/IndexBackground.h"
#include "catalogue/mandalagen/PngFile.h"
#include "platform/ImageCodec.h"
#include "scenes/Style.h"

namespace {

constexpr const char* kBackground = "Images/GUI/background-wide-clean-large.png";

// Null when the file is missing or empty, so a test asserts on the result before using it.
std::shared_ptr<eng::Texture2D> DecodeCommitted() {
  std::ifstream in(std::string(MANDALA_RESOURCES) + "/" + kBackground, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return bytes.empty() ? nullptr : eng::ImageCodec::DecodePng(bytes, kBackground);
}

std::shared_ptr<eng::Texture2D> EncodeAndDecode(const std::vector<uint8_t>& rgb, int width, int height) {
  std::vector<uint8_t> bytes = pagegen::EncodePalettePng(rgb, width, height);
  return bytes.empty() ? nullptr : eng::ImageCodec::DecodePng(bytes);
}

uint32_t Hex(eng::Color colour) {
  // Rounded, not cut: a channel stored as 200/255 may come out just below 200 after the
  // multiplication, and cutting would make it 199.
  auto channel = [](float c) { return static_cast<uint32_t>(std::lround(c * 255)); };
  return channel(colour.r) << 16 | channel(colour.g) << 8 | channel(colour.b);
}

// Alpha is dropped here, so opacity has to be checked separately.
uint32_t Hex(eng::Color32 c) { return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b; }

// The greatest difference in one channel between two 0xRRGGBB colours.
int Apart(uint32_t a, uint32_t b) {
  int most = 0;
  // The channels become int before the subtraction, since unsigned values would wrap below zero.
  // For 0x122030 and 0x0F2431 the differences are 3, 4 and 1, so the result is 4.
  for (int shift : {16, 8, 0})
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

// The colour most pixels of a row have (rows counted from the top): the gradient's own there.
uint32_t RowColour(const eng::Texture2D& picture, int rowFromTop) {
  std::map<uint32_t, int> counts;
  for (int x = 0; x < picture.width(); ++x) ++counts[Hex(picture.GetPixel32(x, picture.height() - 1 - rowFromTop))];
  std::pair<uint32_t, int> most{0, 0};
  for (const auto& [colour, count] : counts) {
    // Only a greater count replaces the leader and the map is sorted by colour, so a tie goes to
    // the lowest colour number.
    if (count > most.second) most = {colour, count};
  }
  return most.first;
}

TEST(BackgroundTest, TheCommittedBackgroundIsTheGeneratorsOwn) {
  auto committed = DecodeCommitted();
  pagegen::RgbImage painted = pagegen::PaintIndexBackground();
  auto regenerated = EncodeAndDecode(painted.rgb, painted.width, painted.height);
  ASSERT_TRUE(committed && regenerated);
  EXPECT_TRUE(committed->GetPixels32() == regenerated->GetPixels32());
}

TEST(BackgroundTest, IsAFaintPortraitOverTheAppsBackgroundColourLighterAtTheTop) {
  // Ties the generator's colour numbers to the app's style, so changing one without the other
  // fails here.
  EXPECT_EQ(pagegen::kBackgroundColour, Hex(style::BACKGROUND));
  EXPECT_EQ(pagegen::kAccentColour, Hex(style::ACCENT));
  auto picture = DecodeCommitted();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 1440);
  EXPECT_EQ(picture->height(), 2560);

  uint32_t top = RowColour(*picture, 0), bottom = RowColour(*picture, picture->height() - 1);
  EXPECT_EQ(bottom, Hex(style::BACKGROUND));
  EXPECT_GT(Apart(top, bottom), 0);
  // Compared channel by channel, because a larger 0xRRGGBB number need not be lighter: 0x200000 is
  // greater than 0x1FFFFF yet darker.
  for (int shift : {16, 8, 0}) EXPECT_GE((top >> shift) & 0xFF, (bottom >> shift) & 0xFF) << shift;

  // Opaque everywhere, and no pixel far from the background, so that tiles and text over it stay clear.
  int alphaBelowFull = 0, farthest = 0;
  for (const eng::Color32& pixel : picture->GetPixels32()) {
    alphaBelowFull += pixel.a != 255;
    farthest = std::max(farthest, Apart(Hex(pixel), Hex(style::BACKGROUND)));
  }
  EXPECT_EQ(alphaBelowFull, 0);
  EXPECT_LE(farthest, 24);
  // Yet the rosettes are there.
  EXPECT_GE(farthest, 8);
}

TEST(BackgroundTest, ThePaletteKeepsEveryPaintedColourWithinThreeLevels) {
  pagegen::RgbImage painted = pagegen::PaintIndexBackground();
  auto decoded = EncodeAndDecode(painted.rgb, painted.width, painted.height);
  ASSERT_TRUE(decoded);
  int farthest = 0;
  for (int y = 0; y < painted.height; ++y) {
    for (int x = 0; x < painted.width; ++x) {
      // Three bytes a pixel, row after row: in a picture 1440 wide, x = 2 and y = 1 start at byte
      // 3 * 1442 = 4326.
      const uint8_t* p = &painted.rgb[3 * (static_cast<size_t>(y) * painted.width + x)];
      uint32_t colour = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
      farthest = std::max(farthest, Apart(colour, Hex(decoded->GetPixel32(x, painted.height - 1 - y))));
    }
  }
  EXPECT_LE(farthest, 3);
}

// 256 colours twice each fill the palette; 16 single pixels, each one blue level off a palette
// colour, are drawn as that colour.
TEST(BackgroundTest, ColoursBeyondThePaletteBecomeTheirNearestEntry) {
  // 33 * 16 = 528 pixels, exactly the 256 + 256 + 16 added below, so no row is left short.
  constexpr int kWidth = 33, kHeight = 16;
  std::vector<uint8_t> rgb;
  std::vector<uint32_t> expected;
  auto add = [&](uint32_t colour, uint32_t shown) {
    rgb.insert(rgb.end(),
               {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)});
    expected.push_back(shown);
  };
  // Neighbouring colours differ by one in both red and green. For k = 7 the colour is 0x07F880;
  // the single pixel 0x07F881 is one blue level from it but differs from the entries for 6 and 8
  // in all three channels, so the nearest entry is not in doubt.
  auto common = [](uint32_t k) { return k << 16 | (255 - k) << 8 | 128; };
  for (uint32_t k = 0; k < 256; ++k) add(common(k), common(k));
  for (uint32_t k = 0; k < 256; ++k) add(common(255 - k), common(255 - k));
  for (uint32_t k = 0; k < 16; ++k) add(common(k * 16 + 7) + 1, common(k * 16 + 7));

  auto decoded = EncodeAndDecode(rgb, kWidth, kHeight);
  ASSERT_TRUE(decoded);
  std::vector<uint32_t> shown;
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kWidth; ++x) shown.push_back(Hex(decoded->GetPixel32(x, y)));
  }
  EXPECT_EQ(shown, expected);
}

}  // namespace
