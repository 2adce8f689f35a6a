/*
 * Holds the committed line and cap pictures to the brush generator and to what a drawn stroke
 * needs of them. Load decodes a PNG with its top row first, the generator's order, so alphas can
 * be compared index by index. One test ties the files to the generator; the others measure size
 * and colour, the seam, the joint between line and cap, the borders and the fall-off across the
 * stroke.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "brushgen/Brushes.h"
#include "platform/ImageCodec.h"

namespace {

// Lines are kLength wide and caps kCapLength, and both are kWidth high: x runs along the stroke
// and y across it.
constexpr int kLength = 256, kWidth = 64, kCapLength = 32;
// The order counts too, since the list is compared with the generator's names element by element.
const std::vector<std::string> kBrushes = {"thickline", "spray", "glow", "stripes", "hearts", "stars", "circles", "slingers"};

// A committed picture, top row first like the generator's.
struct Picture {
  int width = 0, height = 0;
  std::vector<eng::Color32> pixels;
  // There is no range check: an x beyond the width reads from the next row, and an empty picture
  // has nothing to read. That is why tests assert sizes before their loops.
  uint8_t Alpha(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x].a; }
  std::vector<uint8_t> Alphas() const {
    std::vector<uint8_t> alphas;
    for (const eng::Color32& pixel : pixels) alphas.push_back(pixel.a);
    return alphas;
  }
};

Picture Load(const std::string& resource) {
  std::ifstream in(std::string(MANDALA_RESOURCES) + "/" + resource, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Picture picture;
  std::shared_ptr<eng::Texture2D> texture = bytes.empty() ? nullptr : eng::ImageCodec::DecodePng(bytes, resource);
  // A missing or undecodable file gives a 0 x 0 picture, which then fails the caller's
  // comparisons.
  if (!texture) return picture;
  picture.width = texture->width();
  picture.height = texture->height();
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(texture->GetPixel32(x, y));
  }
  return picture;
}

Picture LoadLine(const std::string& brush) { return Load("LineTextures/" + brush + ".png"); }
Picture LoadCap(const std::string& brush) { return Load("LinecapTextures/" + brush + ".png"); }

uint8_t AlphaAt(const brushgen::AlphaImage& image, int x, int y) { return image.alpha[static_cast<size_t>(y) * image.width + x]; }

double MeanOfRows(const Picture& picture, int first, int last) {
  double sum = 0;
  for (int y = first; y <= last; ++y) {
    for (int x = 0; x < picture.width; ++x) sum += picture.Alpha(x, y);
  }
  return sum / ((last - first + 1) * picture.width);
}

TEST(BrushTexturesTest, TheCommittedPicturesAreTheGeneratorsOwn) {
  EXPECT_EQ(std::vector<std::string>(brushgen::BrushNames().begin(), brushgen::BrushNames().end()), kBrushes);
  for (const std::string& brush : kBrushes) {
    SCOPED_TRACE(brush);
    EXPECT_TRUE(LoadLine(brush).Alphas() == brushgen::PaintLine(brush).alpha);
    EXPECT_TRUE(LoadCap(brush).Alphas() == brushgen::PaintCap(brush).alpha);
  }
}

TEST(BrushTexturesTest, EveryPictureIsWhiteWithAlphaAtItsSize) {
  for (const std::string& brush : kBrushes) {
    for (const auto& [picture, width] : {std::pair{LoadLine(brush), kLength}, std::pair{LoadCap(brush), kCapLength}}) {
      SCOPED_TRACE(brush + (width == kLength ? " line" : " cap"));
      EXPECT_EQ(picture.width, width);
      EXPECT_EQ(picture.height, kWidth);
      int tinted = 0, strongest = 0;
      for (const eng::Color32& pixel : picture.pixels) {
        // A pixel with alpha 0 may hold another colour without counting; from alpha 1 up it must
        // be pure white.
        tinted += pixel.a > 0 && (pixel.r != 255 || pixel.g != 255 || pixel.b != 255);
        strongest = std::max<int>(strongest, pixel.a);
      }
      EXPECT_EQ(tinted, 0);
      // Somewhere the line shows its colour in full.
      EXPECT_GE(strongest, 250);
    }
  }
}

// The endless line drawn around x = 0 is what a tiled texture shows across its seam: its last
// columns followed by its first.
TEST(BrushTexturesTest, EachLineTextureContinuesAcrossItsSeam) {
  constexpr int kSide = 16;
  for (const std::string& brush : kBrushes) {
    SCOPED_TRACE(brush);
    Picture texture = LoadLine(brush);
    // Painted from x = -16 for 32 columns, so column 16 of this image is the line's x = 0.
    brushgen::AlphaImage seam = brushgen::PaintLine(brush, -kSide, 2 * kSide);
    ASSERT_EQ(texture.width, kLength);
    ASSERT_EQ(seam.width, 2 * kSide);
    int farthest = 0;
    for (int y = 0; y < kWidth; ++y) {
      for (int x = 0; x < 2 * kSide; ++x) {
        // Columns 0 to 15 come from the texture's last 16 and columns 16 to 31 from its first: x =
        // 3 reads column 243 and x = 20 reads column 4.
        int tiled = texture.Alpha(x < kSide ? kLength - kSide + x : x - kSide, y);
        farthest = std::max(farthest, std::abs(tiled - AlphaAt(seam, x, y)));
      }
    }
    // Rounding aside: a shape a repeat away is placed through other floating-point sums.
    EXPECT_LE(farthest, 2);
  }
}

TEST(BrushTexturesTest, EachCapBeginsWithItsLinesFirstColumn) {
  for (const std::string& brush : kBrushes) {
    SCOPED_TRACE(brush);
    Picture line = LoadLine(brush), cap = LoadCap(brush);
    ASSERT_EQ(line.height, kWidth);
    ASSERT_EQ(cap.height, kWidth);
    int farthest = 0;
    // The cap continues the line from its column 0, so a larger difference in a row would show as
    // a step at the joint.
    for (int y = 0; y < kWidth; ++y) farthest = std::max(farthest, std::abs(line.Alpha(0, y) - cap.Alpha(0, y)));
    EXPECT_LE(farthest, 4);
  }
}

// A ribbon's geometric border would show as a hard edge wherever the picture reaches it.
TEST(BrushTexturesTest, LinesAndCapsFadeOutBeforeTheirBorders) {
  constexpr int kFaint = 16;
  for (const std::string& brush : kBrushes) {
    SCOPED_TRACE(brush);
    Picture line = LoadLine(brush), cap = LoadCap(brush);
    ASSERT_EQ(line.height, kWidth);
    ASSERT_EQ(cap.width, kCapLength);
    int edge = 0;
    for (const Picture* picture : {&line, &cap}) {
      // The line's side columns are left out because the texture repeats there, and the cap's
      // first column because it meets the line; only the cap's far end is added below.
      for (int x = 0; x < picture->width; ++x) edge = std::max<int>({edge, picture->Alpha(x, 0), picture->Alpha(x, kWidth - 1)});
    }
    for (int y = 0; y < kWidth; ++y) edge = std::max<int>(edge, cap.Alpha(kCapLength - 1, y));
    EXPECT_LE(edge, kFaint);
  }
}

TEST(BrushTexturesTest, SprayThinsAndGlowFadesTowardTheEdges) {
  Picture spray = LoadLine("spray");
  ASSERT_EQ(spray.height, kWidth);
  double middle = MeanOfRows(spray, 24, 39);
  // The two outer bands mirror each other in a picture of 64 rows: 63 - 4 = 59 and 63 - 11 = 52.
  for (double outer : {MeanOfRows(spray, 4, 11), MeanOfRows(spray, 52, 59)}) {
    // Without this, a spray with nothing at all near its edges would pass the ratio below.
    EXPECT_GT(outer, 0);
    EXPECT_GT(middle, 2.5 * outer);
  }

  Picture glow = LoadLine("glow");
  ASSERT_EQ(glow.height, kWidth);
  EXPECT_EQ(glow.Alpha(0, kWidth / 2), 255);
  // These two loops go from the middle to each border and allow equal neighbours, so a flat core
  // or a fully faded end passes. Rows 31 and 32 are not compared with each other, but row 32 is
  // already held to 255.
  for (int y = kWidth / 2; y + 1 < kWidth; ++y) EXPECT_GE(glow.Alpha(0, y), glow.Alpha(0, y + 1)) << y;
  for (int y = 1; y < kWidth / 2; ++y) EXPECT_GE(glow.Alpha(0, y), glow.Alpha(0, y - 1)) << y;
  // A halo a quarter width from the middle, fainter than the core.
  EXPECT_GT(glow.Alpha(0, kWidth / 4), 40);
  EXPECT_LT(glow.Alpha(0, kWidth / 4), 200);
}

}  // namespace
