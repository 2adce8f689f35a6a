#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "persistence/PrintExport.h"
#include "platform/ImageCodec.h"
#include "tests/persistence/SaveLoadSceneFixture.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"

namespace print_export_test {
namespace {

using eng::Color32;
using eng::Texture2D;

constexpr Color32 kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};
constexpr Color32 kLine{0, 0, 0, 255}, kClear{0, 0, 0, 0};

// A page picture of 8x8 with a vertical line in columns 3 and 4 and a soft edge of one pixel on
// each side, as the page generator's antialiasing leaves it.
std::shared_ptr<Texture2D> PageWithLine() {
  auto page = Texture2D::Create(8, 8);
  page->Fill(kClear);
  for (int y = 0; y < 8; ++y) {
    page->SetPixel32(2, y, {0, 0, 0, 100});
    page->SetPixel32(3, y, kLine);
    page->SetPixel32(4, y, kLine);
    page->SetPixel32(5, y, {0, 0, 0, 100});
  }
  return page;
}

// The canvas of 12x10 as a fill leaves it: red left of the line, blue right of it, the line's own
// pixels (page columns 3 and 4 are canvas columns 5 and 6, rows 1 to 8, with the page centred)
// unpainted.
std::shared_ptr<Texture2D> PaintBesideLine() {
  auto paint = Texture2D::Create(12, 10, eng::TextureFormat::RGB24);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      bool line = (x == 5 || x == 6) && y >= 1 && y <= 8;
      paint->SetPixel32(x, y, line ? kWhite : x <= 5 ? kRed : kBlue);
    }
  return paint;
}

class PrintExportScales : public testing::TestWithParam<int> {};

TEST_P(PrintExportScales, ThePrintIsTheCanvasTimesTheScaleAndItsLinesAreThePageRedrawn) {
  const int scale = GetParam();
  auto page = PageWithLine();
  auto paint = PaintBesideLine();
  std::shared_ptr<Texture2D> print = print_export::Compose(*paint, {page.get(), false}, scale);
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->width(), 12 * scale);
  EXPECT_EQ(print->height(), 10 * scale);
  std::shared_ptr<Texture2D> lines = print_export::LineArtAtScale({page.get(), false}, 12, 10, scale);
  ASSERT_NE(lines, nullptr);
  int linePixels = 0;
  for (int y = 0; y < print->height(); ++y)
    for (int x = 0; x < print->width(); ++x) {
      if (lines->GetPixel32(x, y).a != 255) continue;
      ++linePixels;
      ASSERT_EQ(print->GetPixel32(x, y), kLine) << "at " << x << ", " << y;
    }
  // The line is two canvas pixels wide and eight high: at least that much of the print is line.
  EXPECT_GE(linePixels, 2 * scale * 8 * scale);
}

// Each side of the line shows only its own colour darkened by the line: no white of the unpainted
// line pixels and no colour of the other side peeks out from under the line's soft edge.
TEST_P(PrintExportScales, NoHaloOfAnotherColourShowsAlongTheLines) {
  const int scale = GetParam();
  auto page = PageWithLine();
  auto paint = PaintBesideLine();
  std::shared_ptr<Texture2D> print = print_export::Compose(*paint, {page.get(), false}, scale);
  ASSERT_NE(print, nullptr);
  const int middle = 6 * scale;  // the line's centre, between canvas columns 5 and 6
  for (int y = 0; y < print->height(); ++y)
    for (int x = 0; x < print->width(); ++x) {
      Color32 c = print->GetPixel32(x, y);
      if (x < middle) EXPECT_TRUE(c.g == 0 && c.b == 0) << "left at " << x << ", " << y << ": " << int(c.g) << " " << int(c.b);
      else EXPECT_TRUE(c.r == 0 && c.g == 0) << "right at " << x << ", " << y << ": " << int(c.r) << " " << int(c.g);
    }
}

// A resampled edge would ramp over `scale` pixels; the redrawn one ramps over about one, and the
// line keeps its width (its coverage is the page's times the scale).
TEST_P(PrintExportScales, LineEdgesAreAsSharpAsALineDrawnAtThePrintSize) {
  const int scale = GetParam();
  auto page = PageWithLine();
  std::shared_ptr<Texture2D> lines = print_export::LineArtAtScale({page.get(), false}, 8, 8, scale);
  ASSERT_NE(lines, nullptr);
  const int y = 4 * scale;
  int soft = 0;
  double coverage = 0;
  for (int x = 0; x < lines->width(); ++x) {
    uint8_t a = lines->GetPixel32(x, y).a;
    soft += a > 0 && a < 255;
    coverage += a / 255.0;
  }
  EXPECT_LE(soft, 4) << "two edges of about one pixel each";
  double pageCoverage = 2 + 2 * 100 / 255.0;
  EXPECT_NEAR(coverage, pageCoverage * scale, 0.5 * scale);
}

INSTANTIATE_TEST_SUITE_P(TwoAndFourTimes, PrintExportScales, testing::Values(2, 4));

TEST(PrintExportTest, ABlankPageIsItsPaintScaledNearestNeighbour) {
  auto paint = Texture2D::Create(3, 2, eng::TextureFormat::RGB24);
  const Color32 colours[] = {kRed, kBlue, kWhite, {10, 20, 30, 255}, {200, 100, 50, 255}, kRed};
  for (int i = 0; i < 6; ++i) paint->SetPixel32(i % 3, i / 3, colours[i]);
  std::shared_ptr<Texture2D> print = print_export::Compose(*paint, {}, 2);
  ASSERT_NE(print, nullptr);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(print->GetPixel32(x, y), paint->GetPixel32(x / 2, y / 2)) << x << ", " << y;
}

TEST(PrintExportTest, AMysteryPageKeepsTheColoursOfItsLines) {
  auto page = Texture2D::Create(8, 8);
  page->Fill(kClear);
  for (int y = 0; y < 8; ++y)
    for (int x = 2; x < 6; ++x) page->SetPixel32(x, y, {0, 160, 80, 255});
  auto paint = Texture2D::Create(8, 8, eng::TextureFormat::RGB24);
  paint->Fill(kWhite);
  std::shared_ptr<Texture2D> print = print_export::Compose(*paint, {page.get(), true}, 2);
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->GetPixel32(8, 8), (Color32{0, 160, 80, 255}));
}

TEST(PrintExportTest, OnlyTwoAndFourTimesArePrinted) {
  auto paint = Texture2D::Create(4, 4, eng::TextureFormat::RGB24);
  for (int scale : {0, 1, 3, 8}) EXPECT_EQ(print_export::Compose(*paint, {}, scale), nullptr) << scale;
}

TEST(PrintExportTest, FileNamesCarryTheDrawingTheScaleAndLaterAnAttempt) {
  struct Case {
    const char* drawing;
    int scale, attempt;
    const char* name;
  } cases[] = {
      {"mandala_simple_0126_05_12_10_11_12", 2, 1, "mandala_simple_0126_05_12_10_11_12-print-2x.png"},
      {"mystery/mandala_simple_0126_05_12_10_11_12", 4, 1, "mandala_simple_0126_05_12_10_11_12-print-4x.png"},
      {"coloring_26_05_12_10_11_12", 2, 3, "coloring_26_05_12_10_11_12-print-2x-3.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(print_export::FileName(c.drawing, c.scale, c.attempt), c.name);
}

// A drawing saved on the canvas, exported twice into the Pictures folder of a home folder without a
// user-dirs.dirs file: ~/Pictures/Mandala gets two files, the first left as it was, each a PNG of
// twice the canvas whose line pixels are the page drawn again at that size.
class PrintExportOfASavedDrawing : public saving_test::SavingScene {};

TEST_F(PrintExportOfASavedDrawing, GoesToThePicturesFolderUnderANameThatNeverReplacesAFile) {
  namespace fs = std::filesystem;
  fs::path home = Data().parent_path() / "home";
  fs::create_directories(home);
  test_support::ScopedEnv homeEnv("HOME", home.c_str());
  test_support::ScopedEnv configEnv("XDG_CONFIG_HOME", (home / ".config").c_str());
  OpenRing();
  FillPagePixel(100, 100, {0.9f, 0.4f, 0.3f, 1});
  Leave();
  SaveLoad::FileListing listing = SaveLoad::getSavedDrawingFileNames();
  ASSERT_EQ(listing.size(), 1u);
  std::string name = fs::path(listing[0].first).stem().string();
  name.resize(name.size() - std::string("_share").size());
  ColoringPageModel page(name, ColoringPageTypes::LoadedColoringPage);

  print_export::Result first = print_export::ExportToPicturesInBackground(page, 2).get();
  ASSERT_TRUE(first.ok) << first.reason;
  EXPECT_EQ(first.path, (home / "Pictures" / "Mandala" / (name + "-print-2x.png")).string());
  std::string firstBytes = test_support::ReadAll(first.path);
  print_export::Result second = print_export::ExportToPicturesInBackground(page, 2).get();
  ASSERT_TRUE(second.ok) << second.reason;
  EXPECT_EQ(second.path, (home / "Pictures" / "Mandala" / (name + "-print-2x-2.png")).string());
  EXPECT_EQ(test_support::ReadAll(first.path), firstBytes);

  std::string png = test_support::ReadAll(second.path);
  std::shared_ptr<Texture2D> print = eng::ImageCodec::DecodePng({reinterpret_cast<const uint8_t*>(png.data()), png.size()});
  ASSERT_NE(print, nullptr);
  ASSERT_EQ(print->width(), 2 * saving_test::kCanvasWidth);
  ASSERT_EQ(print->height(), 2 * saving_test::kCanvasHeight);
  std::shared_ptr<Texture2D> ring = SaveLoad::GetTextureOfOriginalColoringPage("ring", false, false);
  ASSERT_NE(ring, nullptr);
  std::shared_ptr<Texture2D> lines =
      print_export::LineArtAtScale({ring.get(), false}, saving_test::kCanvasWidth, saving_test::kCanvasHeight, 2);
  int linePixels = 0;
  for (int y = 0; y < print->height(); ++y)
    for (int x = 0; x < print->width(); ++x)
      if (lines->GetPixel32(x, y).a == 255) {
        ++linePixels;
        ASSERT_EQ(print->GetPixel32(x, y), kLine) << x << ", " << y;
      }
  EXPECT_GT(linePixels, 0);
  // Inside the ring, the colour the user gave it.
  EXPECT_EQ(print->GetPixel32(2 * (saving_test::kPageLeft + 100), 2 * (saving_test::kPageBottom + 100)),
            Color32::From({0.9f, 0.4f, 0.3f, 1}));
}

}  // namespace
}  // namespace print_export_test
