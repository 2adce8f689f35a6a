/*
 * Checks crop, rotation and resize by where known pixels end up. Most sources encode position or a
 * simple pattern in their colours, so an expected value follows from the geometry. Filter mode
 * matters throughout: point filtering gives exact colours, while bilinear results get a small
 * tolerance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Texture.h"
#include "platform/filters/ImageFilters.h"

namespace {

using eng::Color32;
using eng::Crop;
using eng::FilterMode;
using eng::ImageFilters;
using eng::Resize;
using eng::Rotate;
using eng::Texture2D;

// Each pixel tells where it is: r = 10 x, g = 10 y.
std::shared_ptr<Texture2D> Coordinates(int w, int h, FilterMode mode = FilterMode::Bilinear) {
  auto texture = Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      texture->SetPixel32(x, y, {static_cast<uint8_t>(10 * x), static_cast<uint8_t>(10 * y), 0, 255});
  texture->filterMode = mode;
  return texture;
}

// On a 4 x 4 picture the area starts at pixel (1, 2) and is 2 x 2 pixels, so output (0, 0) carries
// 10 and 20.
TEST(FilterGeometryTest, PixelAlignedCropCopiesTheArea) {
  auto source = Coordinates(4, 4);
  auto destination = Texture2D::Create(1, 1);

  ASSERT_TRUE(ImageFilters::Render(*source, *destination, Crop{{0.25f, 0.5f, 0.5f, 0.5f}}));

  ASSERT_EQ(destination->width(), 2);
  ASSERT_EQ(destination->height(), 2);
  EXPECT_EQ(destination->GetPixel32(0, 0), (Color32{10, 20, 0, 255}));
  EXPECT_EQ(destination->GetPixel32(1, 1), (Color32{20, 30, 0, 255}));
}

TEST(FilterGeometryTest, FractionalCropResamplesWithinTheArea) {
  auto source = Coordinates(10, 1);
  auto destination = Texture2D::Create(1, 1);

  // The area begins 2.5 pixels in, so output pixel 0 lies evenly across source pixels 2 and 3 and
  // reads (20 + 30) / 2 = 25.
  ASSERT_TRUE(ImageFilters::Render(*source, *destination, Crop{{0.25f, 0, 0.5f, 1}}));

  ASSERT_EQ(destination->width(), 5);  // round(0.5 * 10)
  // Output pixel centres sit at source x = 3 ... 7 (pixel units, centres at whole numbers).
  for (int x = 0; x < 5; ++x) EXPECT_NEAR(destination->GetPixel32(x, 0).r, 10 * (x + 2) + 5, 1) << x;
}

TEST(FilterGeometryTest, RotationTurnsAnticlockwiseAboutTheCentre) {
  auto source = Texture2D::Create(4, 4);
  source->Fill({0, 0, 0, 255});
  source->SetPixel32(3, 0, {255, 0, 0, 255});
  source->filterMode = FilterMode::Point;
  auto destination = Texture2D::Create(4, 4);

  ASSERT_TRUE(ImageFilters::Render(*source, *destination, Rotate{90}));

  // Row 0 is the bottom, so the red pixel starts at the bottom right. Its offset from the centre,
  // (1.5, -1.5), turns into (1.5, 1.5), the top right.
  EXPECT_EQ(destination->GetPixel32(3, 3), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(destination->GetPixel32(3, 0), (Color32{0, 0, 0, 255}));
}

// Gradient masks are turned with clamped edges, so no transparent corners appear.
TEST(FilterGeometryTest, RotatedClampedPictureExtendsItsEdgesIntoTheCorners) {
  auto source = Texture2D::Create(8, 8);
  source->Fill({90, 90, 90, 255});
  auto destination = Texture2D::Create(8, 8);

  // At 45 degrees a corner pixel, 3.5 x 1.414 = 4.95 from the centre, reads a point past the
  // picture's edge at 4. The clamped edge supplies its colour.
  ASSERT_TRUE(ImageFilters::Render(*source, *destination, Rotate{45}));

  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(destination->GetPixel32(x, y), (Color32{90, 90, 90, 255}));
}

TEST(FilterGeometryTest, ShrinkingAveragesAndPointFilteredPicturesKeepTheirPixels) {
  auto checker = Texture2D::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t v = (x + y) % 2 ? 255 : 0;
      checker->SetPixel32(x, y, {v, v, v, 255});
    }
  auto destination = Texture2D::Create(1, 1);
  // Each output pixel covers two black and two white ones, so the mean is 127.5. Sampling a single
  // source pixel would give 0 or 255.
  ASSERT_TRUE(ImageFilters::Render(*checker, *destination, Resize{2, 2}));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_NEAR(destination->GetPixel32(x, y).r, 128, 2);

  auto pointSource = Coordinates(2, 2, FilterMode::Point);
  ASSERT_TRUE(ImageFilters::Render(*pointSource, *destination, Resize{4, 4}));
  // Doubling turns each source pixel into a 2 x 2 block, so (1, 1) still belongs to source (0, 0).
  EXPECT_EQ(destination->GetPixel32(1, 1), pointSource->GetPixel32(0, 0));
  EXPECT_EQ(destination->GetPixel32(2, 3), pointSource->GetPixel32(1, 1));
}

TEST(FilterGeometryTest, ResamplingDoesNotDarkenColoursNextToTransparentPixels) {
  auto source = Texture2D::Create(2, 1);
  source->SetPixel32(0, 0, {255, 0, 0, 255});
  source->SetPixel32(1, 0, {0, 0, 0, 0});
  auto destination = Texture2D::Create(1, 1);

  ASSERT_TRUE(ImageFilters::Render(*source, *destination, Resize{1, 1}));

  Color32 got = destination->GetPixel32(0, 0);
  // Colours are weighted by alpha, so the clear black pixel adds nothing to red; a plain mean
  // would give 128. Alpha itself is averaged.
  EXPECT_EQ(got.r, 255);
  EXPECT_NEAR(got.a, 128, 1);
}

}  // namespace
