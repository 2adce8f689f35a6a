/*
 * Draws daily pages by name and checks that the decoded pictures can be coloured in. A date gives
 * the page's name and family, and these give both the picture and the plan with its frame radius,
 * so each picture is measured against its own geometry. One test cuts a frame open to show that
 * the frame check can fail, and the last compares the bytes drawn on two threads.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/DailyMandala.h"
#include "catalogue/mandalagen/MandalaPlan.h"
#include "platform/Texture.h"
#include "tests/tools/PageChecks.h"

namespace {

using namespace std::chrono;

constexpr year_month_day kFirstDate = 2026y / March / 2;  // a Monday, so the 30 days meet every family
constexpr int kDates = 30;

std::vector<uint8_t> Draw(const std::string& name) {
  // EXPECT_FALSE records a failure but does not stop the test, so an empty result still reaches
  // the caller, which asserts on the texture made from it.
  std::string reason;
  std::vector<uint8_t> bytes = daily_mandala::DrawPage(name, reason);
  EXPECT_FALSE(bytes.empty()) << name << ": " << reason;
  return bytes;
}

// The region around the art never reaches inside the frame ring.
testing::AssertionResult OuterRegionOutsideFrame(const pagechecks::LinePage& page, const pagegen::MandalaPlan& plan) {
  pagechecks::RegionLabels labels = pagechecks::LabelRegions(page);
  int outer = labels.Outer();
  if (outer < 0) return testing::AssertionFailure() << "the corner is line";
  // Outer pixels up to one ringLine inside the frame radius are tolerated; nearer the centre they
  // count as a leak.
  double inside = plan.FrameRadius() - plan.ringLine;
  double centre = page.width / 2.0;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      if (labels.At(x, y) != outer) continue;
      // Distances are taken from pixel centres: on a page 10 wide the centre is 5, and pixels 4
      // and 5 both lie 0.5 from it. The one centre serves x and y, so the page has to be square.
      if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) < inside)
        return testing::AssertionFailure() << "the outer region reaches" << pagechecks::Place(x, y);
    }
  }
  return testing::AssertionSuccess();
}

TEST(DailyPages, ThirtyDaysOfPagesAreFillable) {
  for (int day = 0; day < kDates; ++day) {
    // Adding through sys_days carries over the ends of months; the last day, 29, gives 31 March
    // 2026.
    year_month_day date{sys_days{kFirstDate} + days{day}};
    std::string name = daily_mandala::NameOf(date);
    SCOPED_TRACE(name);
    std::vector<uint8_t> bytes = Draw(name);
    std::shared_ptr<eng::Texture2D> texture = eng::Texture2D::FromImage(bytes, name);
    ASSERT_NE(texture, nullptr);
    pagechecks::LinePage page = pagechecks::FromTexture(*texture);
    EXPECT_TRUE(pagechecks::BlackOnTransparent(page));
    EXPECT_TRUE(pagechecks::RegionsAlikeThroughCorners(page));
    EXPECT_TRUE(pagechecks::NoRegionTooSmall(page));
    EXPECT_TRUE(pagechecks::LinesAtLeast(page, pagechecks::kMandalaLineBlock));
    EXPECT_TRUE(OuterRegionOutsideFrame(page, pagegen::PlanPage({name, daily_mandala::FamilyOf(date)}, 0)));
  }
}

TEST(DailyPages, AFrameCutOpenIsFound) {
  const std::string name = "daily_20260302";
  std::shared_ptr<eng::Texture2D> texture = eng::Texture2D::FromImage(Draw(name), name);
  ASSERT_NE(texture, nullptr);
  pagechecks::LinePage page = pagechecks::FromTexture(*texture);
  pagegen::MandalaPlan plan = pagegen::PlanPage({name, daily_mandala::FamilyOf(*daily_mandala::DateOf(name))}, 0);
  // The whole page must pass first, so that the failure below comes from the gap alone.
  ASSERT_TRUE(OuterRegionOutsideFrame(page, plan));
  // A gap through the frame ring at the top, a few pixels wide.
  int centre = page.width / 2;
  // The cut goes deeper than the check tolerates. With centre 540, radius 500 and ringLine 8 it
  // covers rows 24 to 56, while the limit lies at row 48.
  int outside = static_cast<int>(centre - plan.FrameRadius() - 2 * plan.ringLine);
  int inside = static_cast<int>(centre - plan.FrameRadius() + 2 * plan.ringLine);
  for (int y = outside; y <= inside; ++y)
    for (int x = centre - 4; x <= centre + 4; ++x) page.alpha[static_cast<size_t>(y) * page.width + x] = 0;
  EXPECT_FALSE(OuterRegionOutsideFrame(page, plan));
}

// The index draws on the background writer's thread; a page must not depend on where it is drawn.
TEST(DailyPages, APageGivesTheSameBytesOnEveryDrawingAndThread) {
  std::vector<uint8_t> onWorker;
  std::thread worker([&] { onWorker = Draw("daily_20260302"); });
  std::vector<uint8_t> here = Draw("daily_20260302");
  // The worker writes onWorker, so it may be read only after the join.
  worker.join();
  EXPECT_EQ(here, onWorker);
  EXPECT_EQ(here, Draw("daily_20260302"));
  // A drawing that took no notice of its name would pass the comparisons above but not this one.
  EXPECT_NE(here, Draw("daily_20260303"));
}

}  // namespace
