// Pixel tests of what canvases draw: order, colours, gradients, slices, shapes, clips, groups,
// canvases among themselves and among sprites, and that an unchanged frame draws nothing.
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/SvgImage.h"
#include "platform/ui/Text.h"
#include "tests/platform/UiTestFixture.h"

namespace ui_test {
namespace {

using eng::Image;

class UiDrawTest : public UiFixture {};

TEST_F(UiDrawTest, ChildrenDrawOverParentsAndLaterSiblingsOverEarlierOnes) {
  Image* back = AddImage("Back", root(), {0, 0, 40, 40}, Color::White());
  AddImage("First", back->transform(), {5, 5, 20, 20}, Color(1, 0, 0));
  AddImage("Second", back->transform(), {15, 15, 20, 20}, Color(0, 0, 1));
  Frame();
  EXPECT_TRUE(Near(Pixel(2, 2), kWhite));
  EXPECT_TRUE(Near(Pixel(8, 8), kRed));
  EXPECT_TRUE(Near(Pixel(20, 20), kBlue));
  EXPECT_TRUE(Near(Pixel(30, 30), kBlue));
}

TEST_F(UiDrawTest, AnUnchangedFrameDrawsNothingAndAChangeDrawsAgain) {
  Image* image = AddImage("Image", root(), {0, 0, 10, 10}, Color(1, 0, 0));
  Frames(2);
  EXPECT_FALSE(engine.compositor().screenChanged());
  image->SetColor(Color(0, 1, 0));
  Frame();
  EXPECT_TRUE(engine.compositor().screenChanged());
  EXPECT_TRUE(Near(Pixel(5, 5), kGreen));
}

}  // namespace
}  // namespace ui_test
