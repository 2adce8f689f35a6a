// Four-corner gradients: each corner shows its colour, the middle their bilinear blend, rounded
// corners are cut off by coverage, and the graphic's colour multiplies it all.
#include <gtest/gtest.h>

#include "platform/ui/GradationGraphic.h"
#include "tests/platform/UiTestFixture.h"

namespace ui_test {
namespace {

using eng::GradationGraphic;

// The order runs bottom left, top left, top right, bottom right, with u to the right and v
// upwards.
const GradationGraphic::Corners kCorners = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}};

TEST(GradationBlendTest, CornersAndTheMiddle) {
  struct Case {
    float u, v;
    Color32 expected;
  };
  // In the middle each channel is 255 in two of the four corners, giving 127.5, rounded to 128.
  // The last case lies outside the square and is clamped to (0, 1), the green corner.
  const Case cases[] = {
      {0, 0, {255, 0, 0, 255}},       {0, 1, {0, 255, 0, 255}},      {1, 1, {0, 0, 255, 255}},
      {1, 0, {255, 255, 255, 255}},   {0.5f, 0.5f, {128, 128, 128, 255}}, {0.5f, 0, {255, 128, 128, 255}},
      {-1, 2, {0, 255, 0, 255}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GradationGraphic::Blend(kCorners, c.u, c.v), c.expected) << c.u << ", " << c.v;
}

TEST(GradationBlendTest, TheBakedPictureSamplesPixelCentres) {
  auto texture = GradationGraphic::Bake(kCorners, 8, 4, 0);
  ASSERT_TRUE(texture);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(texture->GetPixel32(x, y), GradationGraphic::Blend(kCorners, (x + 0.5f) / 8, (y + 0.5f) / 4))
          << x << ", " << y;
}

TEST(GradationBlendTest, RoundedCornersAreCutOff) {
  // With a radius of 8, the centre of pixel (0, 0) is about 10.6 from the arc's centre at (8, 8),
  // so it is fully cut. Row 10 lies between the arcs, where the edge is straight.
  auto texture = GradationGraphic::Bake(kCorners, 20, 20, 8);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetPixel32(0, 0).a, 0);
  EXPECT_EQ(texture->GetPixel32(19, 19).a, 0);
  EXPECT_EQ(texture->GetPixel32(10, 10).a, 255);
  EXPECT_EQ(texture->GetPixel32(0, 10).a, 255) << "edges away from the corners are whole";
}

class GradationGraphicTest : public UiFixture {};

TEST_F(GradationGraphicTest, DrawsTheBlendOnScreen) {
  AddImage("Back", root(), {0, 0, 40, 40}, Color::Black());
  auto* g = MakeRect("Gradient", root(), {0, 0, 40, 40})->AddComponent<eng::GradationGraphic>();
  g->SetCornerColors(kCorners);
  Frame();
  // Screen pixels are sampled at their centres, so a corner pixel already holds a trace of its
  // neighbours' colours.
  EXPECT_TRUE(Near(Pixel(0, 0), {249, 3, 3, 255}, 8));
  EXPECT_TRUE(Near(Pixel(0, 39), {3, 249, 3, 255}, 8));
  EXPECT_TRUE(Near(Pixel(39, 39), {3, 3, 249, 255}, 8));
  EXPECT_TRUE(Near(Pixel(20, 20), {128, 128, 128, 255}, 6));

  g->SetColor({1, 1, 1, 0.5f});
  Frame();
  // The middle's 128 at half opacity over black leaves 64.
  EXPECT_TRUE(Near(Pixel(20, 20), {64, 64, 64, 255}, 6)) << "half over black";
  g->ClearCornerColors();
  g->SetColor(Color(0, 1, 0, 1));
  Frame();
  EXPECT_TRUE(Near(Pixel(20, 20), kGreen)) << "a plain colour without corners";
}

}  // namespace
}  // namespace ui_test
