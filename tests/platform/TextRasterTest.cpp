/*
 * Checks the two entry points for drawing text: Measure, which gives a pixel extent, and Render,
 * which gives a texture of that same extent or nothing for empty text. The drawing tests judge
 * glyphs by their pixels, with alpha as coverage.
 */
#include <gtest/gtest.h>

#include "platform/TextRaster.h"

namespace text_raster_test {
namespace {

using eng::TextRaster;
using eng::TextRasterStyle;

TextRasterStyle Style(float size = 40, bool bold = false, eng::Color color = eng::Color::Black()) {
  return {"Comfortaa", size, bold, color};
}

TEST(TextRasterTest, TextIsNeverReadAsMarkup) {
  int plain = TextRaster::Measure("Hi", Style()).x;
  int tagged = TextRaster::Measure("<b>Hi</b>", Style()).x;
  EXPECT_GT(tagged, 3 * plain);  // the tags show as typed
  EXPECT_TRUE(TextRaster::Render("<span foreground='red'>&amp;", Style()));
}

TEST(TextRasterTest, DrawsOpaqueGlyphsInTheStyleColourRowsFromTheBottom) {
  auto texture = TextRaster::Render("_", Style(40, false, {0, 0, 1, 1}));
  ASSERT_TRUE(texture);
  EXPECT_EQ(eng::Vec2Int(texture->width(), texture->height()), TextRaster::Measure("_", Style()));
  // lowestRow starts one past the top row, so a texture without an opaque pixel also fails the
  // last check.
  int opaque = 0, lowestRow = texture->height();
  for (int y = 0; y < texture->height(); ++y)
    for (int x = 0; x < texture->width(); ++x) {
      eng::Color32 c = texture->GetPixel32(x, y);
      // Glyph edges are blended, so the exact colour is required of fully covered pixels alone.
      if (c.a != 255) continue;
      ++opaque;
      lowestRow = std::min(lowestRow, y);
      EXPECT_EQ(c, (eng::Color32{0, 0, 255, 255}));
    }
  EXPECT_GT(opaque, 10);
  EXPECT_LT(lowestRow, texture->height() / 2);  // an underscore sits low
}

int Ink(const eng::Texture2D& texture) {
  int ink = 0;
  for (eng::Color32 c : texture.GetPixels32()) ink += c.a > 128;
  return ink;
}

TEST(TextRasterTest, SizeScalesTheExtentAndBoldAddsInk) {
  eng::Vec2Int small = TextRaster::Measure("Mandala", Style(20));
  eng::Vec2Int large = TextRaster::Measure("Mandala", Style(40));
  // The slack leaves room for rounding: a width of 80 at size 20 allows 148 to 172 at size 40.
  EXPECT_NEAR(large.x, 2 * small.x, small.x * 0.15);
  EXPECT_NEAR(large.y, 2 * small.y, small.y * 0.15);
  EXPECT_GT(Ink(*TextRaster::Render("Mandala", Style(40, true))), Ink(*TextRaster::Render("Mandala", Style(40))) * 1.1);
}

TEST(TextRasterTest, EmptyTextGivesNoTextureAndBrokenBytesStillRender) {
  EXPECT_FALSE(TextRaster::Render("", Style()));
  EXPECT_EQ(TextRaster::Measure("", Style()), eng::Vec2Int{});
  // The bytes FF and FE never occur in valid UTF-8.
  EXPECT_TRUE(TextRaster::Render("ok\xFF\xFE", Style()));
}

}  // namespace
}  // namespace text_raster_test
