/*
 * Runs whole filter chains and the two neighbourhood filters on small pictures and compares
 * pixels. A chain is checked against its own filters applied singly, so neither way needs
 * hand-written values. The other tests rest on properties that hold for a correct result:
 * unchanged pixels after a refusal, a conserved sum, symmetry, and flat areas that stay flat.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Texture.h"
#include "platform/filters/ImageFilters.h"

namespace {

using eng::Color;
using eng::Color32;
using eng::ColorOverlay;
using eng::ColorReplace;
using eng::GaussianBlur;
using eng::ImageFilter;
using eng::ImageFilters;
using eng::Resize;
using eng::Sharpen;
using eng::Texture2D;
using eng::TextureFormat;

std::vector<Color32> Pixels(const Texture2D& t) { return t.GetPixels32(); }

// The steps of 20 and 30 give each pixel its own colour, so a shifted or swapped pixel shows. They
// fit a byte up to x = 12 and y = 8.
std::shared_ptr<Texture2D> Ramp(int w, int h) {
  auto texture = Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      texture->SetPixel32(x, y, {static_cast<uint8_t>(20 * x), static_cast<uint8_t>(30 * y), 90, 255});
  return texture;
}

TEST(FilterChainTest, ChainEqualsTheFiltersOneAfterAnother) {
  auto source = Ramp(6, 5);
  auto mask = Ramp(3, 3);
  // The chain holds a bare pointer to the mask, so `mask` has to live until the last Render below.
  std::vector<ImageFilter> chain{ColorOverlay{Color(0.8f, 0.2f, 0.1f)},
                                 ColorReplace{Color(0.8f, 0.2f, 0.1f), 1, 1, Color::White(), 0.7f, mask.get()},
                                 Resize{9, 7}, GaussianBlur{0.8f}};
  auto chained = Texture2D::Create(1, 1, TextureFormat::RGB24);

  ASSERT_TRUE(ImageFilters::Render(*source, *chained, chain));

  auto single = source->Clone();
  // Source and destination are the same texture here, so each filter also has to work in place.
  for (const ImageFilter& filter : chain) ASSERT_TRUE(ImageFilters::Render(*single, *single, filter));
  EXPECT_EQ(chained->format(), TextureFormat::RGBA32);
  EXPECT_EQ(chained->width(), 9);
  EXPECT_EQ(chained->height(), 7);
  EXPECT_EQ(Pixels(*chained), Pixels(*single));
}

TEST(FilterChainTest, RenderingMarksTheDestinationChangedAndAnEmptyChainCopies) {
  auto source = Ramp(3, 2);
  auto destination = Texture2D::Create(1, 1);
  uint64_t before = destination->version();

  ASSERT_TRUE(ImageFilters::Render(*source, *destination, std::initializer_list<ImageFilter>{}));

  EXPECT_GT(destination->version(), before);
  EXPECT_EQ(Pixels(*destination), Pixels(*source));
}

TEST(FilterChainTest, RefusedOutputSizeLeavesTheDestinationAlone) {
  auto source = Ramp(3, 2);
  // The 2 x 2 size differs from the source's 3 x 2, so even a plain copy would be noticed.
  auto destination = Ramp(2, 2);
  std::vector<Color32> before = Pixels(*destination);

  EXPECT_FALSE(ImageFilters::Render(*source, *destination, Resize{0, 4}));
  EXPECT_FALSE(ImageFilters::Render(*source, *destination, Resize{20000, 20000}));

  EXPECT_EQ(Pixels(*destination), before);
}

TEST(FilterChainTest, BlurSpreadsADotEvenlyAndLeavesFlatPicturesAlone) {
  auto dot = Texture2D::Create(9, 9);
  dot->Fill({0, 0, 0, 255});
  dot->SetPixel32(4, 4, {255, 255, 255, 255});
  auto destination = Texture2D::Create(1, 1);

  ASSERT_TRUE(ImageFilters::Render(*dot, *destination, GaussianBlur{1}));

  int centre = destination->GetPixel32(4, 4).r;
  EXPECT_LT(centre, 255);
  EXPECT_GT(centre, destination->GetPixel32(5, 4).r);
  EXPECT_EQ(destination->GetPixel32(5, 4).r, destination->GetPixel32(4, 3).r);
  EXPECT_EQ(destination->GetPixel32(3, 4).r, destination->GetPixel32(4, 5).r);
  int total = 0;
  // Blurring moves light without adding any, so the sum stays near the dot's 255. Rounding 81
  // pixels to bytes accounts for the slack of 12.
  for (Color32 c : Pixels(*destination)) total += c.r;
  EXPECT_NEAR(total, 255, 12);

  auto flat = Texture2D::Create(5, 5);
  flat->Fill({40, 80, 120, 255});
  ASSERT_TRUE(ImageFilters::Render(*flat, *destination, GaussianBlur{2}));
  EXPECT_EQ(Pixels(*destination), Pixels(*flat));
}

TEST(FilterChainTest, SharpenSteepensAnEdgeAndKeepsFlatParts) {
  auto edge = Texture2D::Create(10, 1);
  for (int x = 0; x < 10; ++x) {
    uint8_t v = x < 5 ? 60 : 180;
    edge->SetPixel32(x, 0, {v, v, v, 255});
  }
  auto destination = Texture2D::Create(1, 1);

  ASSERT_TRUE(ImageFilters::Render(*edge, *destination, Sharpen{1, 1}));

  // Overshoot on both sides of the step is the sign of sharpening: the dark side drops below 60
  // and the bright side rises above 180.
  EXPECT_LT(destination->GetPixel32(4, 0).r, 60);
  EXPECT_GT(destination->GetPixel32(5, 0).r, 180);
  EXPECT_EQ(destination->GetPixel32(0, 0).r, 60);
  EXPECT_EQ(destination->GetPixel32(9, 0).r, 180);
}

}  // namespace
