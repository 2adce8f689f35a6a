#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ImageCodec.h"
#include "platform/Texture.h"
#include "platform/backend/SdlBackend.h"

namespace high_density_test {
namespace {

namespace fs = std::filesystem;
using eng::SdlBackend;

TEST(HighDensityScreenTest, AChosenSizeIsPixelsSoADenseDisplayGetsASmallerWindow) {
  struct Case {
    int pixels, windowPixels, windowPoints, chosen, points;
  } cases[] = {
      {1080, 2160, 1080, 1080, 540},  // scale 2: 1080 pixels are 540 points
      {1080, 1620, 1080, 1080, 720},  // scale 1.5
      {1080, 1080, 1080, 1080, 1080}, // scale 1
      {1080, 0, 0, 1080, 1080},       // a display that tells nothing
  };
  for (const Case& c : cases) {
    float scale = SdlBackend::PixelScale(c.windowPixels, c.windowPoints);
    EXPECT_EQ(SdlBackend::PointsFor(c.chosen, scale), c.points) << c.windowPixels << " / " << c.windowPoints;
  }
}

TEST(HighDensityScreenTest, TheDensityIsTheChosenOneThenTheDisplaysThenFollowsTheScale) {
  struct Case {
    float chosen, display, scale, density;
  } cases[] = {
      {320, 96, 2, 320},  // --dpi overrides
      {0, 192, 2, 192},   // the display's own
      {0, 0, 2, 320},     // none told: the default density times the scale
      {0, 5000, 1, 160},  // an implausible display density is none
      {0, 0, 1, 160},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SdlBackend::Density(c.chosen, c.display, c.scale), c.density) << c.chosen << " " << c.display;
}

// The app's index drawn headless at a screen size, as grey levels, rows from the bottom.
struct Grey {
  int width = 0, height = 0;
  std::vector<float> v;
  float at(int x, int y) const { return v[static_cast<size_t>(y) * width + x]; }
};

Grey IndexAt(const std::string& size) {
  fs::path app = fs::read_symlink("/proc/self/exe").parent_path() / "mandala";
  fs::path work = fs::path(testing::TempDir()) / ("high-density-" + std::to_string(::getpid()) + "-" + size);
  fs::remove_all(work);
  fs::create_directories(work);
  // The day's page is drawn off the main thread; both runs wait for it and show the same day.
  std::ofstream(work / "index.script") << "wait-daily-page\nwait 2\nscreenshot index.png\n";
  std::string command = "'" + app.string() + "' --headless --script '" + (work / "index.script").string() + "' --out '" +
                        work.string() + "' --data '" + (work / "data").string() + "' --resources '" + MANDALA_RESOURCES +
                        "' --size " + size + " --clock 2026-05-12T10:00:00 --log-level none";
  Grey grey;
  if (std::system(command.c_str()) != 0) return grey;
  std::ifstream in(work / "index.png", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::shared_ptr<eng::Texture2D> shot = eng::ImageCodec::Decode(bytes);
  if (!shot) return grey;
  grey.width = shot->width();
  grey.height = shot->height();
  grey.v.resize(static_cast<size_t>(grey.width) * grey.height);
  for (int y = 0; y < grey.height; ++y)
    for (int x = 0; x < grey.width; ++x) {
      eng::Color32 c = shot->GetPixel32(x, y);
      grey.v[static_cast<size_t>(y) * grey.width + x] = (c.r + c.g + c.b) / 3.0f;
    }
  fs::remove_all(work);
  return grey;
}

// Squared steps between neighbours along the rows: `pairs` 0 for every pair, 1 for the pairs inside
// a two-pixel block, 2 for the pairs across blocks.
double RowEnergy(const Grey& g, int pairs) {
  double e = 0;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x + 1 < g.width; ++x) {
      if (pairs == 1 && x % 2 != 0) continue;
      if (pairs == 2 && x % 2 != 1) continue;
      double d = g.at(x + 1, y) - g.at(x, y);
      e += d * d;
    }
  return e;
}

// At 2160x3840 the index is laid out as at 1080x1920 (its pixels averaged in twos are the small
// screen's), and drawn at the pixel size: an enlarged small screen would have no steps inside
// two-pixel blocks (enlarged by repeating) or half the detail (enlarged smoothly).
TEST(HighDensityScreenTest, TwiceTheScreenIsTheSameLayoutTwiceAsSharp) {
  if (!fs::exists(fs::read_symlink("/proc/self/exe").parent_path() / "mandala")) GTEST_SKIP() << "needs the app";
  Grey small = IndexAt("1080x1920"), large = IndexAt("2160x3840");
  ASSERT_EQ(small.width, 1080);
  ASSERT_EQ(large.width, 2160);
  ASSERT_EQ(large.height, 3840);
  double difference = 0;
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x) {
      float averaged = (large.at(2 * x, 2 * y) + large.at(2 * x + 1, 2 * y) + large.at(2 * x, 2 * y + 1) +
                        large.at(2 * x + 1, 2 * y + 1)) / 4;
      difference += std::abs(averaged - small.at(x, y));
    }
  EXPECT_LT(difference / (small.width * small.height), 2.0) << "mean grey difference per pixel";
  EXPECT_GT(RowEnergy(large, 0) / RowEnergy(small, 0), 1.15) << "detail beyond a smooth enlargement";
  EXPECT_GT(RowEnergy(large, 1) / RowEnergy(large, 2), 0.5) << "steps inside two-pixel blocks";
}

}  // namespace
}  // namespace high_density_test
