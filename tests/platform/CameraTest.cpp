/*
 * Checks the camera's mapping between world and screen, first by calculation and then against
 * drawn pixels, and that a target texture replaces the screen as the source of size and aspect.
 */
#include "tests/platform/CompositorFixture.h"

namespace compositor_test {
namespace {

void ExpectNear(eng::Vec3 a, eng::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

using CameraTest = CompositorFixture;

TEST_F(CameraTest, ViewIsCentredOnThePositionAndTwiceTheSizeTall) {
  camera->transform()->SetLocalPosition({100, 50, -10});
  camera->SetOrthographicSize(4);  // 8 world units over 16 pixels: 2 pixels a unit
  ExpectNear(camera->WorldToScreenPoint({100, 50, 0}), {W / 2.0f, H / 2.0f, 10});
  // 3 units right is 6 pixels and 1 down is 2; depth counts from the camera, 2 - (-10) = 12.
  ExpectNear(camera->WorldToScreenPoint({103, 49, 2}), {W / 2.0f + 6, H / 2.0f - 2, 12});
  ExpectNear(camera->ScreenToWorldPoint({0, 0, 10}), {96, 46, 0});
  ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint({97.5f, 52.25f, 1})), {97.5f, 52.25f, 1});
  EXPECT_EQ(camera->pixelWidth(), W);
  EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);

  AddSolid("dot", kRed, 1, 1, 101, 50);  // world (101..102, 50..51)
  engine.Frame(1.0 / 60);
  // The dot starts 1 unit right of the centre, so it fills columns 10 and 11 and rows 8 and 9.
  EXPECT_TRUE(Near(Pixel(10, 8), kRed));
  EXPECT_TRUE(Near(Pixel(11, 9), kRed));
  EXPECT_TRUE(Near(Pixel(12, 8), kWhite));
  EXPECT_TRUE(Near(Pixel(9, 8), kWhite));
}

TEST_F(CameraTest, TargetTextureGivesThePixelSizeAndAspect) {
  camera->SetTargetTexture(eng::RenderTexture::Create(8, 4));
  EXPECT_EQ(camera->pixelWidth(), 8);
  EXPECT_EQ(camera->pixelHeight(), 4);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  camera->SetOrthographicSize(1);  // 2 units over 4 pixels
  camera->transform()->SetLocalPosition({0, 0, 0});
  // From the centre (4, 2), one unit is 2 pixels each way: (6, 4).
  ExpectNear(camera->WorldToScreenPoint({1, 1, 0}), {6, 4, 0});
}

}  // namespace
}  // namespace compositor_test
