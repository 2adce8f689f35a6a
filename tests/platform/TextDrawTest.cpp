/*
 * Draws text into small in-memory cairo pictures and compares the pixels with what the layout says
 * it measured. A test gives a layout its text, style and box, draws it through Picture, then reads
 * alpha and red values back or counts painted pixels. This ties Measure to Draw for ink bounds,
 * underlines and outlines. The closing tests go through RenderToTexture instead, where rows count
 * from the bottom and colours are not premultiplied. Many comparisons leave some slack, because
 * antialiased edges do not fall on whole pixels.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/text/TextLayout.h"
#include "platform/text/TextTexture.h"

namespace {

using eng::Color;
using eng::TextLayout;
using eng::TextStyle;

// A tiny ARGB32 picture the layout is drawn into at (0, 0).
class Picture {
 public:
  // cairo clears a new ARGB32 image to zero, so a pixel with alpha above 0 was painted by Draw.
  // The pointer's deleter frees the surface.
  Picture(int width, int height)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy) {}

  // The scale is set before drawing, so x and y are in scaled units. The flush is needed before
  // the pixel bytes are read directly.
  void Draw(TextLayout& layout, double x = 0, double y = 0, double scale = 1) {
    cairo_t* cr = cairo_create(surface_.get());
    cairo_scale(cr, scale, scale);
    layout.Draw(cr, x, y);
    cairo_destroy(cr);
    cairo_surface_flush(surface_.get());
  }
  int width() const { return cairo_image_surface_get_width(surface_.get()); }
  int height() const { return cairo_image_surface_get_height(surface_.get()); }
  // Premultiplied channels a, r, g, b at (x, y), y down; zero outside.
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    uint32_t p;
    // Rows are stepped by the stride, which may be larger than 4 * width. ARGB32 is a
    // native-endian 32-bit value, so copying it whole keeps alpha in the top byte on either byte
    // order.
    const uint8_t* row = cairo_image_surface_get_data(surface_.get()) + y * cairo_image_surface_get_stride(surface_.get());
    std::memcpy(&p, row + 4 * x, 4);
    return p;
  }
  int Alpha(int x, int y) const { return static_cast<int>(At(x, y) >> 24); }
  int Red(int x, int y) const { return static_cast<int>((At(x, y) >> 16) & 0xff); }
  int CountPainted(int y0, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < width(); ++x) n += Alpha(x, y) > 0;
    return n;
  }
  // The maxima are inclusive, hence the + 1. With nothing painted the width comes out negative (-1
  // - 200 + 1 = -200 for a 200-wide picture), which a check for a width above 0 catches.
  eng::RectInt PaintedBounds() const {
    int x0 = width(), y0 = height(), x1 = -1, y1 = -1;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        if (Alpha(x, y) > 0) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }

 private:
  std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface_;
};

TextStyle Style(const char* font, float size) {
  TextStyle style;
  style.fontName = font;
  style.size = size;
  return style;
}

struct InkCase {
  const char* name;
  const char* text;
  TextStyle style;
};

class TextInkTest : public ::testing::TestWithParam<InkCase> {};

// Drawing at (0, 0) without scaling makes the layout's coordinates equal to pixel positions. The
// 1.5 pixels cover the gap between fractional ink edges and whole painted pixels.
TEST_P(TextInkTest, MeasuredInkBoundsThePaintedPixels) {
  const InkCase& c = GetParam();
  TextLayout layout;
  layout.SetText(c.text);
  layout.SetStyle(c.style);
  layout.SetBoxSize({200, 80});
  Picture picture(200, 80);
  picture.Draw(layout);
  eng::Rect ink = layout.Measure().ink;
  eng::RectInt painted = picture.PaintedBounds();
  ASSERT_GT(painted.width, 0);
  EXPECT_NEAR(painted.x, ink.x, 1.5);
  EXPECT_NEAR(painted.y, ink.y, 1.5);
  EXPECT_NEAR(painted.xMax(), ink.xMax(), 1.5);
  EXPECT_NEAR(painted.yMax(), ink.yMax(), 1.5);
}

TextStyle Outlined(TextStyle style, float width) {
  style.outlineWidth = width;
  return style;
}

TextStyle Centred(TextStyle style) {
  style.alignment = eng::TextAlignment::Center;
  style.verticalAlignment = eng::TextVerticalAlignment::Middle;
  return style;
}

INSTANTIATE_TEST_SUITE_P(
    Samples, TextInkTest,
    ::testing::Values(InkCase{"Latin", "Mandala", Style("Lato", 32)},
                      InkCase{"ArabicAtTheRight", "مرحبا", Style("Noto Sans Arabic", 30)},
                      InkCase{"ChineseCentred", "你好世界", Centred(Style("Noto Sans CJK SC", 30))},
                      InkCase{"ScriptWithOutline", "Joy", Outlined(Style("Dancing Script", 40), 3)}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// "x" has nothing below its baseline, so paint there can only come from an underline.
TEST(TextDrawTest, EveryStyleCombinationUnderlinesOnlyWhenAsked) {
  // Eight values cover the on and off combinations of three style flags, and reading the value
  // back checks that none is lost.
  for (int bits = 0; bits < 8; ++bits) {
    TextStyle style = Style("Lato", 40);
    style.SetFontStyle(bits);
    ASSERT_EQ(style.FontStyle(), bits);
    TextLayout layout;
    layout.SetText("xx");
    layout.SetStyle(style);
    layout.SetBoxSize({100, 60});
    Picture picture(100, 60);
    picture.Draw(layout);
    const eng::TextExtents& e = layout.Measure();
    // Starting 2 pixels below the baseline skips the soft lower edge of the letters. More painted
    // pixels there than the ink is wide means a line across the text rather than stray dots.
    int below = picture.CountPainted(static_cast<int>(e.baseline) + 2, picture.height());
    if (style.underline)
      EXPECT_GT(below, e.ink.width) << "style " << bits;
    else
      EXPECT_EQ(below, 0) << "style " << bits;
  }
}

TEST(TextDrawTest, OutlinePaintsAroundTheGlyphsAndTheFillStaysOnTop) {
  TextStyle style = Style("Lato", 30);
  style.color = Color::Black();
  style.outlineColor = Color(1, 0, 0);
  style.alignment = eng::TextAlignment::Center;
  style.verticalAlignment = eng::TextVerticalAlignment::Middle;
  TextLayout plain;
  plain.SetText("I");
  plain.SetStyle(style);
  plain.SetBoxSize({40, 40});
  Picture without(40, 40);
  without.Draw(plain);

  constexpr float kOutline = 3;
  style.outlineWidth = kOutline;
  TextLayout outlined;
  outlined.SetText("I");
  outlined.SetStyle(style);
  outlined.SetBoxSize({40, 40});
  Picture with(40, 40);
  with.Draw(outlined);

  eng::Rect glyph = plain.Measure().ink;
  int y = static_cast<int>(glyph.center().y);
  // Half the outline's width outside the glyph, 1.5 pixels, lies within the outline but clear of
  // the letter itself. The same pixel must therefore be empty without an outline and strongly red
  // with one.
  int leftOfStem = static_cast<int>(glyph.xMin() - kOutline / 2);
  EXPECT_EQ(without.Alpha(leftOfStem, y), 0);
  EXPECT_GT(with.Alpha(leftOfStem, y), 200);
  EXPECT_GT(with.Red(leftOfStem, y), 200);
  int centre = static_cast<int>(glyph.center().x);
  EXPECT_EQ(with.Alpha(centre, y), 255);
  EXPECT_EQ(with.Red(centre, y), 0) << "the black fill covers the outline inside the glyph";
  EXPECT_GT(with.CountPainted(0, 40), without.CountPainted(0, 40) + 40);
  // The outline reaches its full width beyond the glyph on both sides, so a width of 3 makes the
  // ink 6 pixels wider.
  EXPECT_NEAR(outlined.Measure().ink.width, glyph.width + 2 * kOutline, 1);
}

// The outline is stroked once and then reused, so reuse must follow where and how large it is drawn.
TEST(TextDrawTest, OutlineFollowsMovesAndScalesOfTheContext) {
  TextStyle style = Style("Lato", 24);
  style.outlineWidth = 2;
  style.outlineColor = Color(0, 0, 1);
  TextLayout layout;
  layout.SetText("Ok");
  layout.SetStyle(style);
  layout.SetBoxSize({40, 30});
  // One layout is drawn three times, so the later draws can reuse the first one's outline. The
  // move is by whole pixels, which keeps antialiasing the same and allows an exact comparison.
  // Doubling the scale gives about four times the area; asking for more than three leaves room for
  // soft edges.
  Picture first(100, 80), moved(100, 80), scaled(100, 80);
  first.Draw(layout);
  moved.Draw(layout, 10, 5);
  scaled.Draw(layout, 0, 0, 2);

  int mismatches = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) mismatches += first.At(x, y) != moved.At(x + 10, y + 5);
  EXPECT_EQ(mismatches, 0);
  eng::RectInt small = first.PaintedBounds(), large = scaled.PaintedBounds();
  EXPECT_NEAR(large.width, 2 * small.width, 3);
  EXPECT_NEAR(large.height, 2 * small.height, 3);
  EXPECT_GT(scaled.CountPainted(0, 80), 3 * first.CountPainted(0, 80));
}

TEST(TextDrawTest, RenderToTextureKeepsRowsFromTheBottomAndColoursUnpremultiplied) {
  TextStyle style = Style("Lato", 24);
  style.color = Color(1, 0, 0);
  std::shared_ptr<eng::Texture2D> texture = eng::RenderToTexture("H", style, 40, 60);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->format(), eng::TextureFormat::RGBA32);
  int top = 0, bottom = 0, solid = 0, edge = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 40; ++x) {
      eng::Color32 p = texture->GetPixel32(x, y);
      if (p.a == 0) continue;
      (y >= 30 ? top : bottom) += 1;
      // Full red must survive partial cover: a premultiplied pixel with alpha 128 would have red
      // near 128 and would not count as an edge. The limit of 254 allows one step of rounding.
      if (p.a == 255) solid += p.r == 255 && p.g == 0 && p.b == 0;
      else edge += p.r >= 254 && p.g == 0 && p.b == 0;
    }
  EXPECT_GT(top, 20) << "text at the top of the box lies in the texture's upper rows";
  EXPECT_EQ(bottom, 0);
  EXPECT_GT(solid, 10);
  EXPECT_GT(edge, 0) << "half-covered pixels keep the full red";
}

// Both a zero side and a side of 40000 give null. The second picture would hold just 80000 pixels,
// so it is the length of the side that is refused.
TEST(TextDrawTest, RenderToTextureRefusesAnImpossibleSize) {
  EXPECT_EQ(eng::RenderToTexture("x", Style("Lato", 10), 0, 10), nullptr);
  EXPECT_EQ(eng::RenderToTexture("x", Style("Lato", 10), 40000, 2), nullptr);
}

}  // namespace
