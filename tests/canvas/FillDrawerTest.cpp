/*
 * Taps on small line maps and checks the flood fill from the pixel registers up to the picture on
 * screen. A tap on a free region creates an area numbered from 1, and a tap on a filled one
 * re-colours it; both add an undo entry. Colours change over time, so the tests run the scene
 * before reading final pixels. Opening a map prepares the fill arrays, and the id of each pixel
 * links it to its area in later taps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/FillDrawer.h"
#include "canvas/GradientPainter.h"
#include "canvas/fillArea.h"
#include "platform/SpriteRenderer.h"
#include "platform/Transform.h"
#include "tests/canvas/FillSceneFixture.h"

namespace {

using eng::Color;
using eng::Color32;
using fill_test::FramedRegion;
using fill_test::Near;
using fill_test::TestMap;

constexpr Color kRed(1, 0, 0);
constexpr Color32 kRed32{255, 0, 0, 255};
constexpr Color32 kWhite32{255, 255, 255, 255};

class FillDrawerTest : public fill_test::FillScene {
 protected:
  void Choose(Color color) { DrawerMain::Instance()->ChangeCurColor(color); }
};

// One region and the area expected for it. The sprite is the region divided by the factor, rounded
// up: 51 / 2 gives 26.
struct RegionSize {
  const char* name;
  int width, height;
  int factor, spriteWidth, spriteHeight;
};

class FillResizeTest : public FillDrawerTest, public ::testing::WithParamInterface<RegionSize> {};

TEST_P(FillResizeTest, RegionGetsItsResizeFactorAndASpriteCoveringExactlyIt) {
  const RegionSize& c = GetParam();
  const int margin = 4;
  Open(FramedRegion(c.width, c.height, margin));
  Choose(kRed);

  Tap(margin + c.width / 2, margin + c.height / 2);

  ASSERT_EQ(AreaCount(), 1);
  fillArea* area = Area(1);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(fill->ObjectWidth(), c.width);
  EXPECT_EQ(fill->ObjectHeight(), c.height);
  EXPECT_EQ(area->textureWidth, c.spriteWidth);
  EXPECT_EQ(area->textureHeight, c.spriteHeight);
  EXPECT_EQ(area->transform()->localScale(), (eng::Vec3{float(c.factor), float(c.factor), 1}));
  EXPECT_EQ(CountLines("WW1 filltest: resizefactor = " + std::to_string(c.factor)), 1);
  // The sprite is anchored at the region's lower corner and not at its middle. For 51 by 51 it
  // spans 2 * 26 = 52 units, so its centre lies 26 from the corner instead of 25.5.
  eng::Vec3 centre = area->transform()->position();
  eng::Vec2 corner = ScreenPoint(margin, margin);
  EXPECT_FLOAT_EQ(centre.x - c.factor * c.spriteWidth / 2.0f, corner.x);
  EXPECT_FLOAT_EQ(centre.y - c.factor * c.spriteHeight / 2.0f, corner.y);

  Run(1.1f);
  // The first and last pixel of the region must both be filled, and the pixels just left of it and
  // just below it must stay white.
  EXPECT_TRUE(Near(Screen(margin, margin), kRed32));
  EXPECT_TRUE(Near(Screen(margin + c.width - 1, margin + c.height - 1), kRed32));
  EXPECT_TRUE(Near(Screen(margin - 1, margin + 3), kWhite32));
  EXPECT_TRUE(Near(Screen(margin + 3, margin - 1), kWhite32));
}

// These sizes bracket the switch to half resolution. 50 by 50 gets factor 2, but 49 by 80 does not
// although it has more pixels, so a single short side is enough to keep full resolution.
INSTANTIATE_TEST_SUITE_P(Sizes, FillResizeTest,
                         ::testing::Values(RegionSize{"Region60x40", 60, 40, 1, 60, 40},
                                           RegionSize{"Region50x50", 50, 50, 2, 25, 25},
                                           RegionSize{"Region51x51", 51, 51, 2, 26, 26},
                                           RegionSize{"Region49x80", 49, 80, 1, 49, 80}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(FillDrawerTest, TapsOutsideTheCanvasDoNothing) {
  TestMap map = TestMap::Blank(40, 30);
  Open(map);
  // The map is 40 wide, so x = 41 in row 10 would give index 441, which is pixel (1, 11). Simply
  // cutting -0.5 to an integer would give column 0. The last point is inside the canvas, but in
  // its corner pixel, which takes no fill either.
  struct Point {
    float x, y;
  };
  // Right of the canvas a row's index would wrap into the next row's left part.
  for (Point p : {Point{-0.5f, 10.5f}, Point{41.5f, 10.5f}, Point{40.2f, 10.5f}, Point{10.5f, -0.5f},
                  Point{10.5f, 30.5f}, Point{0.5f, 0.5f}})
    TapAt(p.x, p.y);

  EXPECT_EQ(AreaCount(), 0);
  // No timing line in the log means that no flood was even started. The tap after it shows that
  // the same map does fill at a valid point.
  EXPECT_EQ(CountLines("Filltime: "), 0);
  TapAt(10.5f, 10.5f);
  EXPECT_EQ(AreaCount(), 1);
}

TEST_F(FillDrawerTest, FilledPixelsAreRegisteredToTheirAreaAndATapOnTheLineReColoursTheRightOne) {
  TestMap map = TestMap::FromFixture("line_1px.txt");
  Open(map);
  Tap(5, 6);  // on the line: the region to its right
  Tap(2, 6);

  ASSERT_EQ(AreaCount(), 2);
  // The outermost columns and the line at x = 5 are left out; all other pixels must carry the id
  // of their side. The right side is 1 because it was tapped first.
  for (int y = 0; y < map.height; ++y)
    for (int x = 1; x < map.width - 1; ++x) {
      if (x == 5) continue;
      EXPECT_EQ(IdAt(x, y), x > 5 ? 1 : 2) << x << ", " << y;
    }
  // Index equals area number, so slot 0 holds no area from these taps.
  eng::GameObject* first = fill->FillObjects()[1].get();
  eng::GameObject* second = fill->FillObjects()[2].get();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->name(), "fillObject_1");
  EXPECT_EQ(second->name(), "fillObject_2");
  EXPECT_TRUE(second->CompareTag("FillObject"));
  // The flood's working marks must be back to zero after each fill. ASSERT ends the test at the
  // first bad pixel instead of reporting every one.
  for (uint8_t flooded : fill->FillCanvasColors()) ASSERT_EQ(flooded, 0);

  size_t entries = DrawerMain::Instance()->UndoStack().size();
  // The line pixel led to the right-hand region on the first tap, so now it must find area 1 again
  // and re-colour it instead of creating a third.
  Tap(5, 6);
  EXPECT_EQ(AreaCount(), 2);
  ASSERT_EQ(DrawerMain::Instance()->UndoStack().size(), entries + 1);
  EXPECT_EQ(DrawerMain::Instance()->UndoStack().back().action, UndoAction::ChangeGradient);
  EXPECT_EQ(DrawerMain::Instance()->UndoStack().back().undoObject.get(), fill->FillObjects()[1].get());
}

TEST_F(FillDrawerTest, ReColouringCrossFadesToTheNewColour) {
  Open(FramedRegion(20, 20));
  Choose(kRed);
  Tap(10, 10);
  Run(1.1f);
  Choose(Color(0, 1, 0));

  Tap(12, 12);

  const auto& undo = DrawerMain::Instance()->UndoStack();
  ASSERT_EQ(undo.size(), 2u);
  EXPECT_EQ(undo.back().action, UndoAction::ChangeGradient);
  EXPECT_EQ(undo.back().prevColor, kRed);
  // The entry keeps the state before the change, red at order 1, while the renderer with the new
  // colour sits above it at order 2.
  EXPECT_EQ(undo.back().sortingOrder, 1);
  fillArea* area = Area(1);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->spriteRend2->sortingOrder(), 2);
  Run(0.4f);
  // After 0.4 seconds the fade is still under way, so the limits only require that red has dropped
  // and green has risen. The old picture must stay active until the fade ends, or the page would
  // show through.
  Color32 halfway = Screen(10, 10);
  EXPECT_LT(halfway.r, 240);
  EXPECT_GT(halfway.g, 15);
  EXPECT_TRUE(area->fillObject1->activeSelf());
  Run(0.5f);
  EXPECT_FALSE(area->fillObject1->activeSelf());
  EXPECT_TRUE(Near(Screen(10, 10), {0, 255, 0, 255}));
}

TEST_F(FillDrawerTest, UndoStepsBackThroughReColouringsThenFadesTheAreaOutAndATapBringsItBack) {
  Open(FramedRegion(20, 20));
  DrawerMain* drawer = DrawerMain::Instance();
  Choose(kRed);
  Tap(10, 10);
  Run(1.1f);
  Choose(Color(0, 1, 0));
  Tap(10, 10);
  Run(1);
  Choose(Color(0, 0, 1));
  Tap(10, 10);
  Run(1);
  ASSERT_TRUE(Near(Screen(10, 10), {0, 0, 255, 255}));

  // Each undo goes back one colour: blue to green, green to red, then red to the bare page.
  drawer->UndoLastDraw();
  Run(0.6f);
  EXPECT_TRUE(Near(Screen(10, 10), {0, 255, 0, 255}));
  drawer->UndoLastDraw();
  Run(0.6f);
  EXPECT_TRUE(Near(Screen(10, 10), kRed32));
  drawer->UndoLastDraw();
  Run(0.6f);
  EXPECT_TRUE(Near(Screen(10, 10), kWhite32));
  EXPECT_TRUE(drawer->UndoStack().empty());
  fillArea* area = Area(1);
  ASSERT_NE(area, nullptr);
  // Undoing the creation hides the area but keeps it registered. The next tap therefore brings
  // back area 1, and the count stays at 1, yet it is recorded as a creation so that undo can hide
  // it again.
  EXPECT_TRUE(area->hiddenForUndo);

  Choose(Color(1, 1, 0));
  Tap(10, 10);
  Run(1);
  EXPECT_TRUE(Near(Screen(10, 10), {255, 255, 0, 255}));
  EXPECT_EQ(AreaCount(), 1);
  ASSERT_EQ(drawer->UndoStack().size(), 1u);
  EXPECT_EQ(drawer->UndoStack().back().action, UndoAction::CreateFloodfillObject);
  area = Area(1);
  ASSERT_NE(area, nullptr);
  EXPECT_FALSE(area->hiddenForUndo);
}

// A grey radial mask: white in the middle, black at the rim.
std::shared_ptr<eng::Texture2D> RadialMask(int size) {
  auto mask = eng::Texture2D::Create(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The distance is measured from the pixel's centre, with the whole mask scaled to 1. At size
      // 64, pixel (32, 32) is about 0.011 from the middle, which gives level 0.978 and value 249.
      // Corners are more than 0.5 away and would go negative, hence the clamp to 0.
      float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
      float level = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) * 2);
      auto v = static_cast<uint8_t>(level * 255);
      mask->SetPixel32(x, y, {v, v, v, 255});
    }
  return mask;
}

class FillGradientTest : public FillDrawerTest, public ::testing::WithParamInterface<float> {};

TEST_P(FillGradientTest, GradientFillIsLightestAtTheTapAndTheBaseColourFarAway) {
  auto mask = RadialMask(64);
  // The replacement builds the normal object and then gives every painter in it the mask. The
  // lambda holds its own shared pointer, so the mask lives as long as the template does.
  fill->fillObjectTemplate = [mask](eng::Transform* parent) {
    eng::GameObject* object = fillArea::CreateFromTemplate(parent);
    for (GradientPainter* painter : object->GetComponentsInChildren<GradientPainter>())
      painter->radialGradientTexture = mask;
    return object;
  };
  fill->gradientType = GradientType::radial;
  fill->intensity = 0.8f;
  Open(FramedRegion(80, 60));  // a half-resolution area
  // The gradient's centre must stay at the tapped pixel whatever the zoom, so the same
  // expectations hold for both parameters.
  zoom->transform()->SetLocalScale({GetParam(), GetParam(), 1});
  const Color base(0.8f, 0.1f, 0.1f);
  Choose(base);

  Tap(4 + 20, 4 + 40);
  Run(1.1f);

  fillArea* area = Area(1);
  ASSERT_NE(area, nullptr);
  ASSERT_NE(area->fillTexture1, nullptr);
  const eng::Texture2D& picture = *area->fillTexture1;
  int lightestX = 0, lightestY = 0, lightest = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.GetPixel32(x, y).g > lightest) {
        lightest = picture.GetPixel32(x, y).g;
        lightestX = x;
        lightestY = y;
      }
  // The tap is (20, 40) inside the region, and the picture has half resolution, so its lightest
  // pixel belongs at (10, 20).
  EXPECT_NEAR(lightestX, 10, 1);
  EXPECT_NEAR(lightestY, 20, 1);
  Color32 atTap = Screen(4 + 20, 4 + 40);
  Color32 farAway = Screen(4 + 79, 4);
  EXPECT_GT(atTap.g, 150);
  EXPECT_TRUE(Near(farAway, Color32::From(base), 3));
  // Red staying above green shows that the tapped point is lightened but still tinted, not plain
  // white.
  EXPECT_GT(atTap.r, atTap.g);
}

INSTANTIATE_TEST_SUITE_P(Zoom, FillGradientTest, ::testing::Values(1.0f, 2.5f));

TEST_F(FillDrawerTest, ClearingDestroysTheAreasAndTheNextFillIsNumberOne) {
  TestMap map = TestMap::FromFixture("line_1px.txt");
  Open(map);
  Tap(7, 6);
  Tap(2, 6);
  // This is a copy of the references, so it can still be asked about the old objects after the
  // list is emptied; they must then test as false.
  std::vector<eng::Ref<eng::GameObject>> areas = fill->FillObjects();

  fill->ClearObjects();
  Run(0.1f);

  EXPECT_EQ(CountLines("Fill: clearobjects"), 1);
  EXPECT_EQ(AreaCount(), 0);
  EXPECT_FALSE(areas[1]);
  EXPECT_FALSE(areas[2]);
  // The arrays are reset and the line map is loaded again before the next tap. The left region,
  // formerly area 2, then becomes number 1, and the right one has no id.
  fill->ResetFillArrays(map.lineMap, {map.width, map.height});
  fill->initProcessColor(map.lineMap);
  Tap(2, 6);
  EXPECT_EQ(AreaCount(), 1);
  EXPECT_EQ(IdAt(2, 6), 1);
  EXPECT_EQ(IdAt(7, 6), 0);
}

TEST_F(FillDrawerTest, ArraysAreReallocatedOnlyForANewCanvasSize) {
  TestMap map = TestMap::Blank(30, 20);
  Open(map);
  Tap(5, 5);
  Open(map);
  EXPECT_EQ(IdAt(5, 5), 0);
  EXPECT_EQ(fill->BoolProcessColor()[5 + 5 * 30], 0);
  EXPECT_EQ(CountLines("Fill: handleCanvasSizeChange??"), 1);

  // Both sizes have 600 pixels, so comparing only the total length would miss this change; width
  // and height have to be compared.
  Open(TestMap::Blank(20, 30));
  EXPECT_EQ(CountLines("Fill: handleCanvasSizeChange??"), 2);
  EXPECT_EQ(fill->BoolProcessColor()[19 + 5 * 20], 1);  // the new right edge column
}

// Every free pixel stands alone (its eight neighbours are lines), so each tap makes one area.
TEST_F(FillDrawerTest, AtTheLastAreaNumberNewAreasStopAndFilledOnesStillReColour) {
  // 128 * 257 gives 32896 single-pixel regions, 129 more than the limit of 32767. The extra column
  // in the width keeps the last usable x, 255, off the right edge.
  const int columns = 128, rows = 257;
  TestMap map = TestMap::Blank(2 * columns + 2, 2 * rows + 1);
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x) map.lineMap[static_cast<size_t>(map.Index(x, y))] = !(x % 2 && y % 2);
  Open(map);
  // Thousands of fills would flood the log, so information lines are held back until the limit is
  // reached.
  eng::Log::SetLevel(eng::LogLevel::Warning);
  int taps = 0;
  // Both loops test the tap count, because leaving the inner one only ends the current row.
  for (int y = 1; y < map.height && taps < FillDrawer::MAX_FILL_AREAS; y += 2)
    for (int x = 1; x < map.width - 1 && taps < FillDrawer::MAX_FILL_AREAS; x += 2, ++taps) Tap(x, y);
  eng::Log::SetLevel(eng::LogLevel::Info);
  ASSERT_EQ(AreaCount(), FillDrawer::MAX_FILL_AREAS);
  logLines.clear();

  // This is the last spot of the top row, which the loop did not reach: it stopped at (253, 511).
  Tap(map.width - 3, map.height - 2);

  EXPECT_EQ(AreaCount(), FillDrawer::MAX_FILL_AREAS);
  EXPECT_EQ(IdAt(map.width - 3, map.height - 2), 0);
  EXPECT_EQ(CountLines("Fill: the drawing has 32767 fill areas"), 1);
  // The warning must be the only line, so the refused tap logs nothing else.
  EXPECT_EQ(logLines.size(), 1u);
  // The last area is found from its zero-based number: 32766 / 128 is row 255 with remainder 126,
  // so x = 253 and y = 511. Its id is the largest value an int16_t can hold.
  int16_t last =
      IdAt(1 + 2 * ((FillDrawer::MAX_FILL_AREAS - 1) % columns), 1 + 2 * ((FillDrawer::MAX_FILL_AREAS - 1) / columns));
  EXPECT_EQ(last, FillDrawer::MAX_FILL_AREAS);
  size_t entries = DrawerMain::Instance()->UndoStack().size();
  Tap(1, 1);
  EXPECT_EQ(DrawerMain::Instance()->UndoStack().size(), entries + 1);
}

}  // namespace
