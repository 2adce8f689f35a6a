/*
 * Checks the colour filters on one-row pictures whose results can be worked out by hand. Overlay
 * is tested for how colour, source alpha and mask alpha combine. Replacement runs as a table of
 * cases, each a single pixel with its settings, an optional grey mask and the expected colour.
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
using eng::ImageFilters;
using eng::Texture2D;

// A one-row picture of the given pixels.
std::shared_ptr<Texture2D> Row(const std::vector<Color32>& pixels) {
  auto texture = Texture2D::Create(static_cast<int>(pixels.size()), 1);
  texture->SetPixels32(pixels);
  return texture;
}

std::shared_ptr<Texture2D> Grey(const std::vector<uint8_t>& levels) {
  std::vector<Color32> pixels;
  for (uint8_t v : levels) pixels.push_back({v, v, v, 255});
  return Row(pixels);
}

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// The result's alpha is the source alpha times the overlay's: 255 x 0.5 rounds to 128, 0 stays 0,
// and 128 x 0.5 is 64. The colour is set even where the pixel is transparent.
TEST(FilterColorTest, OverlaySetsTheColourAndKeepsTheSourceAlpha) {
  auto source = Row({{10, 20, 30, 255}, {10, 20, 30, 0}, {200, 100, 0, 128}});
  auto destination = Texture2D::Create(1, 1);

  ASSERT_TRUE(ImageFilters::Render(*source, *destination, ColorOverlay{Color(0, 1, 0, 0.5f)}));

  ASSERT_EQ(destination->width(), 3);
  EXPECT_EQ(destination->GetPixel32(0, 0), (Color32{0, 255, 0, 128}));
  EXPECT_EQ(destination->GetPixel32(1, 0), (Color32{0, 255, 0, 0}));
  EXPECT_EQ(destination->GetPixel32(2, 0), (Color32{0, 255, 0, 64}));
}

TEST(FilterColorTest, MaskedOverlayTakesTheAlphaOfTheMaskStretchedOverThePicture) {
  auto source = Row(std::vector<Color32>(4, kBlue));
  auto mask = Row({{0, 0, 0, 0}, {255, 255, 255, 255}});
  auto destination = Texture2D::Create(4, 1);

  ASSERT_TRUE(ImageFilters::Render(*source, *destination, ColorOverlay{Color(1, 0, 0, 1), mask.get()}));

  std::vector<int> alphas;
  // Four pixels share a mask of two, so their centres fall at mask positions -0.25, 0.25, 0.75 and
  // 1.25. The ends clamp to 0 and 255, and between them 0.25 x 255 gives 64 and 0.75 x 255 gives
  // 191.
  for (int x = 0; x < 4; ++x) alphas.push_back(destination->GetPixel32(x, 0).a);
  EXPECT_EQ(alphas, (std::vector<int>{0, 64, 191, 255}));
  EXPECT_EQ(destination->GetPixel32(3, 0), kRed);
}

struct ReplaceCase {
  const char* name;
  Color32 pixel;
  ColorReplace settings;
  std::vector<uint8_t> maskLevels;  // one grey level for the pixel, or none
  Color32 expected;
};

class FilterReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(FilterReplaceTest, SelectedPixelsMoveTowardTheTargetByIntensityAndMask) {
  const ReplaceCase& c = GetParam();
  auto source = Row({c.pixel});
  std::shared_ptr<Texture2D> mask = c.maskLevels.empty() ? nullptr : Grey(c.maskLevels);
  // The mask texture exists just for this run, so its pointer goes into a copy of the settings;
  // whatever mask a case names is overwritten.
  ColorReplace settings = c.settings;
  settings.mask = mask.get();
  auto destination = Texture2D::Create(1, 1);

  ASSERT_TRUE(ImageFilters::Render(*source, *destination, settings));

  Color32 got = destination->GetPixel32(0, 0);
  EXPECT_NEAR(got.r, c.expected.r, 1);
  EXPECT_NEAR(got.g, c.expected.g, 1);
  EXPECT_NEAR(got.b, c.expected.b, 1);
  EXPECT_EQ(got.a, c.expected.a);
}

const Color kRedKey(1, 0, 0);
const Color kWhite = Color::White();

// Selection falls from 1 at the key colour to 0 at the threshold, and the pixel moves by selection
// times intensity times mask. In HalfSelected the pixel differs from the key by 0.5 in blue;
// divided by the square root of 3 that is 0.289, half of 0.577, so blue goes halfway from 0 to
// 255, to 128. ZeroThresholdOnlyTheKey is one level of green off the key and stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterReplaceTest,
    ::testing::Values(
        ReplaceCase{"HalfIntensity", kRed, {kRedKey, 1, 1, kWhite, 0.5f}, {}, {255, 128, 128, 255}},
        ReplaceCase{"FullIntensity", kRed, {kRedKey, 1, 1, kWhite, 1}, {}, {255, 255, 255, 255}},
        ReplaceCase{"FarFromKeyWithSmallThreshold", kBlue, {kRedKey, 0.1f, 1, kWhite, 1}, {}, kBlue},
        ReplaceCase{"BlackMaskKeeps", kRed, {kRedKey, 1, 1, kWhite, 1}, {0}, kRed},
        ReplaceCase{"GreyMaskHalfway", kRed, {kRedKey, 1, 1, kWhite, 1}, {128}, {255, 128, 128, 255}},
        ReplaceCase{
            "InvertedBlackMaskReplaces", kRed, {kRedKey, 1, 1, kWhite, 1, nullptr, true}, {0}, {255, 255, 255, 255}},
        // At half the threshold away, the selection is 1/2; a boost of 2 selects it fully.
        ReplaceCase{"HalfSelected",
                    {255, 0, 0, 255},
                    {Color(1, 0, 0.5f), 0.577f, 1, Color(1, 0, 1), 1},
                    {},
                    {255, 0, 128, 255}},
        ReplaceCase{"BoostedSelected",
                    {255, 0, 0, 255},
                    {Color(1, 0, 0.5f), 0.577f, 2, Color(1, 0, 1), 1},
                    {},
                    {255, 0, 255, 255}},
        ReplaceCase{"ZeroThresholdOnlyTheKey", {255, 1, 0, 255}, {kRedKey, 0, 1, kWhite, 1}, {}, {255, 1, 0, 255}},
        ReplaceCase{"AlphaIsKept", {255, 0, 0, 0}, {kRedKey, 1, 1, kWhite, 1}, {}, {255, 255, 255, 0}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
