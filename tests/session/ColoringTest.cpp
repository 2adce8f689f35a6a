/*
 * Checks how a colouring page becomes an open drawing: the size of the canvas around it, the line
 * map read from its alpha, and the state of screen, tools and input afterwards. The canvas size
 * cases call a static function and need no scene. The page tests write a picture file, open it by
 * name through the scene fixture, and then read the Coloring, WindowManager and CanvasBackground
 * singletons. A page opens from the index but not from the canvas, so a test that wants a second
 * page goes back to the index first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "chrome/SettingsTheme.h"
#include "core/AppOptions.h"
#include "persistence/SaveLoad.h"
#include "tests/canvas/CanvasSceneFixture.h"

namespace session_test {
namespace {

using canvas_test::CanvasScene;
using eng::Vec2Int;

// The page and viewport go in, and the canvas is the exact size expected back. createdMandala
// marks a design, which gets no margin: a 900 wide design stays 900 wide on a tall screen, while a
// 1000 wide page becomes 1100.
struct CanvasSizeCase {
  Vec2Int page, viewport;
  bool createdMandala;
  Vec2Int canvas;
};

class CanvasSizeTest : public ::testing::TestWithParam<CanvasSizeCase> {};

TEST_P(CanvasSizeTest, ThePageGetsMarginsAndTheViewportsShape) {
  const CanvasSizeCase& c = GetParam();
  EXPECT_EQ(Coloring::CanvasSizeForPage(c.page, c.viewport, c.createdMandala), c.canvas);
}

// First case: margins make 1100x1100, and the viewport's shape asks for 1100 * 1700 / 1080 =
// 1731.5 in height. The growth is shared equally by the two sides, 316 each, which gives 1732. The
// design needs 1416.7, so 259 a side gives 1418 and not 1417; an odd growth could not leave the
// page exactly centred.
INSTANTIATE_TEST_SUITE_P(
    Pages, CanvasSizeTest,
    ::testing::Values(CanvasSizeCase{{1000, 1000}, {1080, 1700}, false, {1100, 1732}},  // margins 50, grown in height
                      CanvasSizeCase{{1000, 1000}, {1700, 1080}, false, {1732, 1100}},  // grown in width
                      CanvasSizeCase{{900, 900}, {1080, 1700}, true, {900, 1418}},      // a design has no margin
                      CanvasSizeCase{{1024, 1024}, {1080, 1408}, false, {1128, 1472}}));  // --size 1080x1920

// Screens of an extreme shape stop the canvas at four times the page's area, the page kept whole:
// the viewports below are what --size 1x16384, 16384x1 and 5000x50 leave for the drawing.
INSTANTIATE_TEST_SUITE_P(
    ExtremeScreens, CanvasSizeTest,
    ::testing::Values(CanvasSizeCase{{1024, 1024}, {1, 12015}, false, {1128, 4512}},
                      CanvasSizeCase{{1024, 1024}, {16384, 1}, false, {4512, 1128}},
                      CanvasSizeCase{{1024, 1024}, {5000, 37}, false, {4512, 1128}},
                      CanvasSizeCase{{901, 700}, {5000, 37}, true, {3603, 700}},       // a design, odd width
                      CanvasSizeCase{{1000, 1000}, {0, 1408}, false, {1100, 1100}}));  // no viewport yet

class ColoringTest : public CanvasScene {
 protected:
  // The dispatcher has to run before a page opens, since the tests read the tool that the opening
  // selects from this drawer.
  ColoringTest() { drawer = StartDispatcher(); }

  // Gives an empty name when the drawing has no page, so a failed opening shows as a plain
  // mismatch and not as a crash.
  std::string OpenPageName() const {
    const auto& page = Coloring::Instance()->CurrentDrawing()->ColoringPage;
    return page ? page->Name : "";
  }
  // The line map is stored row by row with the canvas width as its stride, not the page width: on
  // a canvas 1100 wide, pixel (5, 7) is at 7 * 1100 + 5 = 7705. The cast comes before the product
  // so that it is computed in size_t.
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * Coloring::Instance()->CurrentDrawing()->DrawingSizeInt.x + x;
  }

  DrawerMain* drawer = nullptr;
};

TEST_F(ColoringTest, APageIsCentredOnTheCanvasAndLinesStartAboveAlpha150) {
  std::shared_ptr<eng::Texture2D> page = eng::Texture2D::Create(20, 20);
  page->Fill({0, 0, 0, 0});
  // Neighbouring pixels on either side of the threshold: 150 still counts as empty and 151 is a
  // line.
  page->SetPixel32(5, 7, {0, 0, 0, 150});
  page->SetPixel32(6, 7, {0, 0, 0, 151});
  WriteFile("alpha.png", page->EncodeToPNG());
  Open("alpha");
  CurrentDrawingModel* drawing = Coloring::Instance()->CurrentDrawing();
  ASSERT_EQ(drawing->ColoringPageSizeInt, (Vec2Int{20, 20}));
  Vec2Int canvas = drawing->DrawingSizeInt;
  // The page's offset on the canvas, with the same margin left on opposite sides. Page coordinates
  // need it added before they can be looked up in the line map.
  int mx = (canvas.x - 20) / 2, my = (canvas.y - 20) / 2;
  const std::vector<uint8_t>& lines = Coloring::Instance()->BoolReadingColor();
  ASSERT_EQ(lines.size(), static_cast<size_t>(canvas.x) * canvas.y);
  EXPECT_EQ(lines[Index(mx + 5, my + 7)], 0);
  EXPECT_EQ(lines[Index(mx + 6, my + 7)], 1);
  // Exactly one line pixel on the whole canvas, so the margins and the clear part of the page must
  // all have stayed 0.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), 1), 1);
}

TEST_F(ColoringTest, OpeningAPageMakesTheCanvasReadyForFilling) {
  WriteRingPage("ring");
  Open("ring");
  EXPECT_EQ(WindowManager::Instance()->ActiveScreen(), WindowManager::ScreenType::canvas);
  EXPECT_EQ(WindowManager::Instance()->CurrentScreenName(), WindowManager::ScreenName::NormalColoring);
  EXPECT_EQ(drawer->ActiveDrawingMode(), DrawingModes::fill);
  EXPECT_TRUE(drawer->DrawingEnabled());
  EXPECT_FALSE(Coloring::Instance()->BusyLoadingColoringPage());
  EXPECT_FALSE(WindowManager::Instance()->InputBlocked());
  // The opened record is a copy of the page, to be saved as a new drawing.
  EXPECT_EQ(Coloring::Instance()->CurrentDrawing()->ColoringPage->ColoringPageType, ColoringPageTypes::CleanColoringPage);
  // The line art is drawn black, three times a fifth of a pixel apart.
  CanvasBackground* layers = CanvasBackground::Instance();
  EXPECT_EQ(layers->CleanColoringPageRenderer()->color(), eng::Color::Black());
  EXPECT_TRUE(layers->cleanColoringPageOffsetOverlay1->gameObject()->activeSelf());
  EXPECT_EQ(layers->cleanColoringPageOffsetOverlay2->sprite(), layers->CleanColoringPageRenderer()->sprite());
}

TEST_F(ColoringTest, TwoOpeningsInOneFrameOpenOnlyTheFirst) {
  WriteRingPage("first");
  WriteRingPage("second");
  auto page = [](const char* name) { return std::make_shared<ColoringPageModel>(name, ColoringPageTypes::CleanColoringPage); };
  // No frame runs between the two calls, so the second arrives while the first opening is still
  // under way and must not replace it.
  Coloring::Instance()->StartNormalColoring(page("first"), true, true);
  Coloring::Instance()->StartNormalColoring(page("second"), true, true);
  Frames(4);
  EXPECT_EQ(OpenPageName(), "first");
}

TEST_F(ColoringTest, AnOpeningFromTheCanvasIsRefused) {
  WriteRingPage("first");
  WriteRingPage("second");
  Open("first");
  // The canvas is showing by now, so this call must change nothing. The same page opens after the
  // return to the index, which proves that the screen was the reason and not the file.
  Open("second");
  EXPECT_EQ(OpenPageName(), "first");
  BackToIndex();
  Open("second");
  EXPECT_EQ(OpenPageName(), "second");
}

TEST_F(ColoringTest, ABlankPageBuildsNoLineMapAndTurnsTheFillToolOff) {
  Coloring::Instance()->ShowClearCanvas();
  Frames(1);
  CurrentDrawingModel* drawing = Coloring::Instance()->CurrentDrawing();
  EXPECT_TRUE(Coloring::Instance()->BoolReadingColor().empty());
  // With no picture to take a size from, the drawing takes the largest viewport the device offers.
  EXPECT_EQ(drawing->DrawingSizeInt, CanvasBackground::Instance()->DeviceMaxDrawingViewPortSizeInt);
  EXPECT_EQ(drawing->ColoringPage->ColoringPageType, ColoringPageTypes::CleanClearPage);
  EXPECT_EQ(drawer->ActiveDrawingMode(), DrawingModes::line);
  EXPECT_EQ(WindowManager::Instance()->CurrentScreenName(), WindowManager::ScreenName::EmptyColoringPage);
  EXPECT_FALSE(WindowManager::Instance()->InputBlocked());
}

TEST_F(ColoringTest, AMysteryPageIsACataloguePageShownInItsOwnColours) {
  const auto& pages = SettingsTheme::ColoringPagesInCategory();
  ASSERT_GT(pages.size(), 1u);
  // The pick may fall on any catalogue page, so each name gets a file. The pictures are 20 pixels
  // square with one vertical line at x = 10, enough for a line map that is not empty.
  for (const auto& [name, category] : pages) WritePage(name, 20, [](int x, int) { return x == 10; });
  Coloring::Instance()->ShowMysteryCanvas();
  Frames(3);
  const auto& page = Coloring::Instance()->CurrentDrawing()->ColoringPage;
  ASSERT_TRUE(page);
  EXPECT_EQ(page->ColoringPageType, ColoringPageTypes::CleanMysteryPage);
  EXPECT_TRUE(std::any_of(pages.begin(), pages.end(), [&](const auto& entry) { return entry.first == page->Name; }));
  // The pick is the session's own record: the index's page keeps its kind.
  auto indexPage = InitColoringpageIndex::Instance()->GetColoringPageByName(
      page->Name, InitColoringpageIndex::Instance()->GetCategoryByName(page->Category->Name));
  ASSERT_TRUE(indexPage);
  // They must be two separate objects. If the session changed the kind on the index's own record,
  // that page would open as a mystery page from then on.
  EXPECT_NE(indexPage, page);
  EXPECT_EQ(indexPage->ColoringPageType, ColoringPageTypes::CleanColoringPage);
  EXPECT_EQ(WindowManager::Instance()->CurrentScreenName(), WindowManager::ScreenName::Mystery);
  // White leaves a sprite's colours as they are, where the black tint of a normal page turns all
  // of its line art black.
  EXPECT_EQ(CanvasBackground::Instance()->CleanColoringPageRenderer()->color(), eng::Color::White());
  EXPECT_FALSE(Coloring::Instance()->BoolReadingColor().empty());
  EXPECT_EQ(drawer->ActiveDrawingMode(), DrawingModes::fill);
}

// Reads the bytes unchanged, in binary mode, because the damage in the picture is the point of the
// fixture. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(MANDALA_TEST_FIXTURES) + "/bad/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each bad picture is refused with one log line; input comes back and a good page opens next.
class RefusedPageTest : public ColoringTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The kind "missing" matches no branch and so leaves no file to open. A new kind needs its own
  // branch here, or it will silently repeat that case. "tiny" is a sound picture one pixel short
  // of the smallest side accepted.
  void WriteBadPage(const std::string& kind) {
    if (kind == "corrupt") WriteFile("bad.png", ReadFixture("picture_bitflip.png"));
    if (kind == "truncated") WriteFile("bad.png", ReadFixture("picture_truncated.png"));
    if (kind == "huge") WriteFile("bad.png", ReadFixture("picture_huge.png"));
    if (kind == "tiny") WritePage("bad", SaveLoad::MIN_PAGE_SIDE - 1, [](int, int) { return false; });
  }
};

TEST_P(RefusedPageTest, IsRefusedWithOneLineAndTheAppGoesOn) {
  WriteBadPage(GetParam());
  WriteRingPage("ring");
  // Cleared after the files are written, so that the count below covers the opening alone.
  problems.clear();
  Open("bad");
  // The check also fails when nothing was logged, and front() on an empty vector is undefined,
  // hence the test for empty in the message.
  EXPECT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems.front());
  EXPECT_FALSE(Coloring::Instance()->BusyLoadingColoringPage());
  EXPECT_FALSE(WindowManager::Instance()->InputBlocked());
  EXPECT_TRUE(Coloring::Instance()->BoolReadingColor().empty());
  EXPECT_FALSE(CanvasBackground::Instance()->CleanColoringPageRenderer()->sprite());

  BackToIndex();
  Open("ring");
  // The ring's own size, which shows that nothing of the refused page was left behind in the
  // drawing.
  EXPECT_EQ(Coloring::Instance()->CurrentDrawing()->ColoringPageSizeInt, (Vec2Int{200, 200}));
  EXPECT_TRUE(drawer->DrawingEnabled());
}

// These strings are the kinds that WriteBadPage tells apart, so the two lists have to change
// together.
INSTANTIATE_TEST_SUITE_P(Pictures, RefusedPageTest, ::testing::Values("missing", "corrupt", "truncated", "huge", "tiny"));

}  // namespace
}  // namespace session_test
