// Pixel tests of what canvases draw: order, colours, gradients, slices, shapes, clips, groups,
// canvases among themselves and among sprites, and that an unchanged frame draws nothing.
#include <gtest/gtest.h>

#include <vector>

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

// Tests build a small scene, run at least one frame and then read pixels back. Pixel coordinates
// count up from the bottom left, as the rectangles do, so a larger y is higher on the screen.
class UiDrawTest : public UiFixture {};

TEST_F(UiDrawTest, ChildrenDrawOverParentsAndLaterSiblingsOverEarlierOnes) {
  Image* back = AddImage("Back", root(), {0, 0, 40, 40}, Color::White());
  AddImage("First", back->transform(), {5, 5, 20, 20}, Color(1, 0, 0));
  AddImage("Second", back->transform(), {15, 15, 20, 20}, Color(0, 0, 1));
  Frame();
  // First covers 5 to 25 and Second 15 to 35 on both axes. (2, 2) lies in neither, (8, 8) only in
  // First, (20, 20) in both, where the later sibling wins, and (30, 30) only in Second.
  EXPECT_TRUE(Near(Pixel(2, 2), kWhite));
  EXPECT_TRUE(Near(Pixel(8, 8), kRed));
  EXPECT_TRUE(Near(Pixel(20, 20), kBlue));
  EXPECT_TRUE(Near(Pixel(30, 30), kBlue));
}

TEST_F(UiDrawTest, AnUnchangedFrameDrawsNothingAndAChangeDrawsAgain) {
  Image* image = AddImage("Image", root(), {0, 0, 10, 10}, Color(1, 0, 0));
  // The first frame draws the new image. The second finds nothing changed, and it is the one the
  // next check looks at.
  Frames(2);
  EXPECT_FALSE(engine.compositor().screenChanged());
  image->SetColor(Color(0, 1, 0));
  Frame();
  EXPECT_TRUE(engine.compositor().screenChanged());
  EXPECT_TRUE(Near(Pixel(5, 5), kGreen));
}


// Builds a texture from colours listed row by row, starting with the bottom row and going left to
// right. The list should hold w * h colours. Point filtering keeps the texel edges hard, so the
// tests can expect pure colours right up to a border.
std::shared_ptr<eng::Texture2D> Texture(int w, int h, std::initializer_list<Color32> rowsFromBottom) {
  auto t = eng::Texture2D::Create(w, h);
  int i = 0;
  for (Color32 c : rowsFromBottom) {
    // The index splits into a column and a row: in a 3 by 3 texture the fifth colour has i = 4 and
    // lands at (1, 1), the centre.
    t->SetPixel32(i % w, i / w, c);
    ++i;
  }
  t->filterMode = eng::FilterMode::Point;
  t->Apply();
  return t;
}

TEST_F(UiDrawTest, FourCornerGradientRunsBetweenItsCorners) {
  Image* image = AddImage("Gradient", root(), {0, 0, 40, 40});
  // The corners go clockwise from the bottom left: bottom left, top left, top right, bottom right.
  image->SetCornerColors(Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 1));
  Frame();
  EXPECT_TRUE(Near(Pixel(0, 0), kRed, 10));
  EXPECT_TRUE(Near(Pixel(0, 39), kGreen, 10));
  EXPECT_TRUE(Near(Pixel(39, 39), kBlue, 10));
  EXPECT_TRUE(Near(Pixel(39, 0), kWhite, 10));
  // The middle is the average of the four corners. Each channel is full in two of them, red in the
  // red and the white corner for example, so each comes out at half, about 128.
  EXPECT_TRUE(Near(Pixel(20, 20), {128, 128, 128, 255}, 8));
}

TEST_F(UiDrawTest, GradientBarsRunAlongTheirAxis) {
  Image* hue = AddImage("Hue", root(), {0, 0, 40, 20});
  // The last argument picks the axis: false runs the stops from left to right, true from bottom to
  // top.
  hue->SetGradient({{0, Color(1, 0, 0)}, {0.5f, Color(0, 1, 0)}, {1, Color(0, 0, 1)}}, false);
  Image* value = AddImage("Value", root(), {0, 20, 40, 20});
  value->SetGradient({{0, Color(0, 0, 0)}, {1, Color(1, 1, 1)}}, true);
  Frame();
  // The tolerance leaves room for pixel centres not lying on the stops. The centre of pixel 39 is
  // at 39.5 / 40 = 0.9875, which is 97.5% of the way from green to blue, so it is about 6 levels
  // short of pure blue.
  EXPECT_TRUE(Near(Pixel(0, 10), kRed, 12));
  EXPECT_TRUE(Near(Pixel(20, 10), kGreen, 12));
  EXPECT_TRUE(Near(Pixel(39, 10), kBlue, 12));
  EXPECT_TRUE(Near(Pixel(20, 20), kBlack, 12));
  EXPECT_TRUE(Near(Pixel(20, 39), kWhite, 12));
}

TEST_F(UiDrawTest, GradientsStayInsideTheirRectangles) {
  AddImage("Back", root(), {0, 0, 40, 40}, Color::White());
  Image* bar = AddImage("Bar", root(), {10, 4, 20, 6});
  bar->SetGradient({{0, Color(1, 0, 0)}, {1, Color(0, 0, 1)}}, false);
  Image* column = AddImage("Column", root(), {4, 16, 6, 16});
  column->SetGradient({{0, Color(1, 0, 0)}, {1, Color(0, 0, 1)}}, true);
  Image* corners = AddImage("Corners", root(), {20, 20, 12, 12});
  corners->SetCornerColors(Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(0, 0, 0));
  Frame();
  struct Case { const char* what; int x, y; };
  // Each sample is the first pixel beyond one edge. The bar covers x 10 to 29 and y 4 to 9, so its
  // neighbours are at y 3 and 10 and at x 9 and 30. A gradient that spills over by a single pixel
  // would colour one of them.
  for (Case c : {Case{"bar below", 20, 3}, {"bar above", 20, 10}, {"bar left", 9, 7}, {"bar right", 30, 7},
                 {"column below", 7, 15}, {"column above", 7, 32}, {"column left", 3, 24}, {"column right", 10, 24},
                 {"corners below", 26, 19}, {"corners above", 26, 32}, {"corners left", 19, 26},
                 {"corners right", 32, 26}}) {
    EXPECT_TRUE(Near(Pixel(c.x, c.y), kWhite)) << c.what;
  }
  // The end pixels inside the bar must still be painted, so a gradient drawn too small fails as
  // well.
  EXPECT_TRUE(Near(Pixel(10, 7), kRed, 16));
  EXPECT_TRUE(Near(Pixel(29, 7), kBlue, 16));
}

TEST_F(UiDrawTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
  // 3 x 3 texels: red corners, green edges, a blue centre; borders of one texel.
  Color32 r = kRed, g = kGreen, b = kBlue;
  Image* image = AddImage("Sliced", root(), {0, 0, 40, 40});
  // A quarter of a pixel per unit makes each texel 4 units wide, so the one-texel borders come out
  // 4 pixels wide on screen.
  image->SetSprite(eng::Sprite::Create(Texture(3, 3, {r, g, r, g, b, g, r, g, r}), 1.0f / 4));
  image->SetType(eng::ImageType::Sliced);
  image->SetBorder({1, 1, 1, 1});
  Frame();
  // These are the outer and inner pixels of the bottom left corner, the inner pixel of the top
  // right one and the outermost pixel at the bottom right. Corners keep their 4 pixels however
  // large the image is.
  for (auto [x, y] : {std::pair{0, 0}, {3, 3}, {36, 36}, {39, 0}}) EXPECT_TRUE(Near(Pixel(x, y), kRed)) << x << "," << y;
  EXPECT_TRUE(Near(Pixel(20, 1), kGreen));
  EXPECT_TRUE(Near(Pixel(1, 20), kGreen));
  // (4, 4) and (35, 35) are the first and last pixels of the stretched centre, diagonally next to
  // the red corners, so a border that is off by one pixel shows up here.
  EXPECT_TRUE(Near(Pixel(4, 4), kBlue));
  EXPECT_TRUE(Near(Pixel(35, 35), kBlue));
}

TEST_F(UiDrawTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
  AddImage("Back", root(), {0, 0, 40, 40}, Color::White());
  Image* image = AddImage("Wide", root(), {0, 0, 40, 40});
  // The sprite is twice as wide as it is high, so in a 40 by 40 rectangle it is fitted to 40 by
  // 20.
  image->SetSprite(eng::Sprite::Create(Texture(2, 1, {kRed, kRed})));
  image->SetPreserveAspect(true);
  image->transform()->SetPivot({0.5f, 0.5f});  // the pivot places the fitted sprite: here centred
  // The anchored position places the pivot, which is now the centre, so (20, 20) keeps the
  // rectangle over the same area. The fitted sprite then covers y 10 to 30, leaving 5 and 35
  // white.
  image->transform()->SetAnchoredPosition({20, 20});
  Frame();
  EXPECT_TRUE(Near(Pixel(20, 5), kWhite));
  EXPECT_TRUE(Near(Pixel(20, 20), kRed));
  EXPECT_TRUE(Near(Pixel(20, 35), kWhite));
}

TEST_F(UiDrawTest, RoundedCardWithShadow) {
  AddImage("Back", root(), {0, 0, 40, 40}, Color::White());
  Image* card = AddImage("Card", root(), {10, 14, 20, 20}, Color(0, 0, 1));
  card->SetCornerRadius(8);
  // The shadow is moved 4 pixels down: the card covers y 14 to 34, its shadow about 10 to 30
  // before softening.
  card->SetShadow({Color(0, 0, 0, 1), {0, -4}, 3});
  Frame();
  EXPECT_TRUE(Near(Pixel(20, 24), kBlue));
  // The top left corner is rounded about (18, 26). The centre of this pixel is some 10.6 pixels
  // from there, beyond the radius of 8.
  EXPECT_TRUE(Near(Pixel(10, 33), kWhite, 12)) << "the rounded corner is cut";
  // y = 12 is under the card's lower edge but within the moved shadow, so white is darkened there.
  EXPECT_LT(Pixel(20, 12).r, 150) << "the shadow shows below the card";
  EXPECT_TRUE(Near(Pixel(20, 38), kWhite)) << "and not above it";
  EXPECT_TRUE(Near(Pixel(2, 2), kWhite));
}

TEST_F(UiDrawTest, CachedShapesAndResampledSpritesLookAsDrawnDirectly) {
  AddImage("Back", root(), {0, 0, 40, 40}, Color::White());
  Image* card = AddImage("Card", root(), {4, 8, 20, 20}, Color(0, 0.5f, 1));
  card->SetCornerRadius(6);
  card->SetShadow({Color(0, 0, 0, 0.6f), {1, -2}, 4});
  Image* picture = AddImage("Picture", root(), {26, 4, 12, 30});
  auto texture = eng::Texture2D::Create(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) texture->SetPixel32(x, y, {uint8_t(x * 32), uint8_t(y * 32), 128, 255});
  texture->Apply();
  picture->SetSprite(eng::Sprite::Create(texture));
  // The blinker sits outside the 38 by 38 pixels compared below. Changing its colour forces a
  // redraw without altering any pixel that is compared.
  Image* blinker = AddImage("Blinker", root(), {39, 39, 1, 1}, Color(1, 0, 0));
  Frame();
  // Holds the pixels of the first draw in row order. The second pair of loops must walk in the
  // same order, because it reads them back through a running index.
  std::vector<Color32> direct;
  for (int y = 0; y < 38; ++y)
    for (int x = 0; x < 38; ++x) direct.push_back(Pixel(x, y));
  for (Color c : {Color(0, 1, 0), Color(0, 0, 1)}) {  // the second redraw at the same size uses the caches
    blinker->SetColor(c);
    Frame();
  }
  int i = 0;
  // A difference of 3 levels is allowed for each pixel. ASSERT stops at the first mismatch, so a
  // bad cache does not print over a thousand failures.
  for (int y = 0; y < 38; ++y)
    for (int x = 0; x < 38; ++x) ASSERT_TRUE(Near(Pixel(x, y), direct[size_t(i++)], 3)) << x << ", " << y;
}

TEST_F(UiDrawTest, RectMaskClipsItsChildren) {
  AddImage("Back", root(), {0, 0, 40, 40}, Color::White());
  GameObject* mask = MakeRect("Mask", root(), {10, 10, 10, 10});
  mask->AddComponent<eng::RectMask2D>();
  // Placed 10 to the left of and below the mask's corner, the content would cover the whole 40 by
  // 40 area. Any white left outside 10 to 20 is therefore the mask's doing.
  AddImage("Content", mask->transform(), {-10, -10, 40, 40}, Color(1, 0, 0));
  Frame();
  EXPECT_TRUE(Near(Pixel(15, 15), kRed));
  EXPECT_TRUE(Near(Pixel(5, 5), kWhite));
  EXPECT_TRUE(Near(Pixel(25, 15), kWhite));
}

TEST_F(UiDrawTest, CanvasGroupAlphaFadesEverythingBelowIt) {
  AddImage("Back", root(), {0, 0, 40, 40}, Color::White());
  GameObject* group = MakeRect("Group", root(), {0, 0, 40, 40});
  // The alpha is set on the parent, while the image below it stays opaque in its own colour.
  group->AddComponent<eng::CanvasGroup>()->SetAlpha(0.5f);
  AddImage("Red", group->transform(), {0, 0, 20, 20}, Color(1, 0, 0));
  Frame();
  // Half red over white: the red channel stays 255, green and blue become half of 255, about 128.
  EXPECT_TRUE(Near(Pixel(10, 10), {255, 128, 128, 255}, 3));
}

TEST_F(UiDrawTest, CanvasesStackBySortingOrder) {
  AddImage("Blue", root(), {0, 0, 40, 40}, Color(0, 0, 1));
  eng::Canvas* above = MakeCanvas("Above", 1);
  AddImage("Red", above->transform(), {0, 0, 10, 10}, Color(1, 0, 0));
  // This canvas is created last and yet must be drawn first. Its green covers everything, so it
  // would hide both other canvases if creation order decided.
  eng::Canvas* below = MakeCanvas("Below", -1);
  AddImage("Green", below->transform(), {0, 0, 40, 40}, Color(0, 1, 0));
  Frame();
  EXPECT_TRUE(Near(Pixel(5, 5), kRed));
  EXPECT_TRUE(Near(Pixel(20, 20), kBlue));
}

TEST_F(UiDrawTest, WorldSpaceCanvasSortsAmongSpritesAndFollowsItsParent) {
  GameObject* cam = GameObject::CreateIn(scene, "Camera");
  // Centred on the screen and with half its height as the orthographic size, the camera maps one
  // world unit to one pixel, so world positions can be read as pixel coordinates.
  cam->transform()->SetLocalPosition({W / 2.0f, H / 2.0f, -10});
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->SetOrthographicSize(H / 2.0f);
  GameObject* sprite = GameObject::CreateIn(scene, "Sprite");
  auto* renderer = sprite->AddComponent<eng::SpriteRenderer>();
  // One texel at 1/40 pixel per unit covers 40 by 40 units, and the pivot at (0, 0) makes it
  // extend up and right from the origin.
  renderer->SetSprite(eng::Sprite::Create(Texture(1, 1, {kGreen}), {0, 0, 1, 1}, {0, 0}, 1.0f / 40));
  GameObject* holder = GameObject::CreateIn(scene, "Holder");
  holder->transform()->SetLocalPosition({10, 10});
  GameObject* worldCanvas = GameObject::Create("World", holder->transform());
  auto* world = worldCanvas->AddComponent<eng::Canvas>();
  world->SetRenderMode(eng::RenderMode::WorldSpace);
  // With the pivot at its lower left the canvas extends from the holder's position, so it covers
  // 10 to 20 on both axes.
  worldCanvas->transform()->SetPivot({0, 0});
  worldCanvas->transform()->SetSizeDelta({10, 10});
  AddImage("Red", worldCanvas->transform(), {0, 0, 10, 10}, Color(1, 0, 0));
  world->SetSortingOrder(1);
  Frame();
  EXPECT_TRUE(Near(Pixel(15, 15), kRed));
  EXPECT_TRUE(Near(Pixel(25, 25), kGreen));
  // Nothing but the sorting order changes, so the green at (15, 15) shows that the canvas now lies
  // behind the sprite.
  world->SetSortingOrder(-1);
  Frame();
  EXPECT_TRUE(Near(Pixel(15, 15), kGreen));
  world->SetSortingOrder(1);
  // Only the parent moves. The canvas must follow to 20 to 30 and uncover the sprite where it was
  // before.
  holder->transform()->SetLocalPosition({20, 20});
  Frame();
  EXPECT_TRUE(Near(Pixel(25, 25), kRed));
  EXPECT_TRUE(Near(Pixel(15, 15), kGreen));
}

TEST_F(UiDrawTest, TextDrawsInsideItsRectangleInTheGraphicsColour) {
  AddImage("Back", root(), {0, 0, 40, 40}, Color::White());
  auto* text = MakeRect("Label", root(), {0, 10, 40, 20})->AddComponent<eng::Text>();
  eng::TextStyle style;
  style.size = 18;
  style.bold = true;
  text->SetStyle(style);
  text->SetColor(Color(1, 0, 0));
  text->SetText("HH");
  Frame();
  int red = 0, outside = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      Color32 p = Pixel(x, y);
      // The white ground has full green and the red text has none, so green below 128 marks pixels
      // at least about half covered by a glyph.
      bool inked = p.g < 128;
      // Ink inside the label's rows counts only if it is also red, so text drawn in black would
      // leave the count at 0.
      if (inked && y >= 10 && y < 30) red += p.r > 200;
      if (inked && (y < 10 || y >= 30)) ++outside;
    }
  EXPECT_GT(red, 20);
  EXPECT_EQ(outside, 0);
}

TEST_F(UiDrawTest, SvgIconRendersAtTheSizeShown) {
  AddImage("Back", root(), {0, 0, 40, 40}, Color::White());
  auto* icon = MakeRect("Icon", root(), {0, 0, 40, 40})->AddComponent<eng::SvgImage>();
  ASSERT_TRUE(icon->SetSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
      <rect x="0" y="0" width="5" height="10" fill="#0000ff"/></svg>)"));
  Frame();
  // The intrinsic size comes from the viewBox and does not change with the 40 by 40 rectangle.
  // Drawn at 4 pixels per unit, the 5 wide bar covers x 0 to 20, so (10, 20) is blue and (30, 20)
  // is not.
  EXPECT_EQ(icon->intrinsicSize(), Vec2(10, 10));
  EXPECT_TRUE(Near(Pixel(10, 20), kBlue));
  EXPECT_TRUE(Near(Pixel(30, 20), kWhite));
  EXPECT_FALSE(icon->SetSvg("not an svg document"));
}

TEST_F(UiDrawTest, LineIconsPaintedInCurrentColorTakeTheGraphicsColour) {
  AddImage("Back", root(), {0, 0, 40, 40}, Color::White());
  auto* icon = MakeRect("Icon", root(), {0, 0, 40, 40})->AddComponent<eng::SvgImage>();
  icon->SetSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
      <rect x="0" y="0" width="10" height="10" fill="currentColor"/></svg>)");
  // The colour is set after the document was loaded, so it has to reach an icon that is already
  // there.
  icon->SetColor(Color(1, 0, 0));
  Frame();
  EXPECT_TRUE(Near(Pixel(20, 20), kRed));
}

}  // namespace
}  // namespace ui_test
