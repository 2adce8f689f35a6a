// The scroll hint: once per app run the strip is shown scrolled to the right and glides back to
// its left end, after which it keeps a gentle deceleration.
#include <gtest/gtest.h>

#include "tests/colour/ColourBarFixture.h"

namespace colour_test {
namespace {

class ScrollHintTest : public ColourBarFixture {};

TEST_F(ScrollHintTest, TheStripGlidesBackFromTheRightOncePerRun) {
  MainColorBarController* controller = MainColorBarController::Instance();
  controller->ShowColorScrollExample();
  Wait(0.95);
  EXPECT_NEAR(strip->horizontalNormalizedPosition(), 0.8f, 1e-4);
  Wait(0.2);
  EXPECT_TRUE(bar->ColorScrollShown);
  EXPECT_LT(strip->horizontalNormalizedPosition(), 0.8f) << "gliding back";
  Wait(4);
  EXPECT_NEAR(strip->horizontalNormalizedPosition(), 0, 1e-3);
  EXPECT_FLOAT_EQ(strip->decelerationRate, MainColorBarController::STRIP_DECELERATION);

  strip->SetHorizontalNormalizedPosition(1);
  controller->ShowColorScrollExample();
  Wait(2);
  EXPECT_FLOAT_EQ(strip->horizontalNormalizedPosition(), 1) << "not a second time";
}

}  // namespace
}  // namespace colour_test
