// An icon made into a sprite for places that show pictures: clear around it, its shape in the
// colour asked for, and no sprite for a document that cannot be read.
#include <gtest/gtest.h>

#include "platform/Resources.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/ui/SvgImage.h"

namespace {

TEST(SvgIconSprite, TheIconSitsInsideItsMarginInTheColourAsked) {
  eng::Resources::SetRoot(MANDALA_RESOURCES);
  const eng::Color teal(0.13f, 0.47f, 0.44f);
  std::shared_ptr<eng::Sprite> sprite = eng::SvgImage::RenderIconSprite("Icons/creator.svg", 100, 0.3f, teal);
  ASSERT_TRUE(sprite && sprite->texture());
  const eng::Texture2D& picture = *sprite->texture();
  ASSERT_EQ(picture.width(), 100);
  int inked = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      eng::Color c = picture.GetPixel(x, y);
      bool margin = x < 30 || x >= 70 || y < 30 || y >= 70;
      if (margin) {
        EXPECT_EQ(c.a, 0) << x << "," << y;
      }
      if (c.a > 0.9f) {
        ++inked;
        EXPECT_NEAR(c.r, teal.r, 0.02f);
        EXPECT_NEAR(c.g, teal.g, 0.02f);
        EXPECT_NEAR(c.b, teal.b, 0.02f);
      }
    }
  }
  EXPECT_GT(inked, 50);
}

TEST(SvgIconSprite, AMissingDocumentGivesNoSprite) {
  eng::Resources::SetRoot(MANDALA_RESOURCES);
  EXPECT_EQ(eng::SvgImage::RenderIconSprite("Icons/no-such-icon.svg", 64, 0.2f, eng::Color::White()), nullptr);
}

}  // namespace
