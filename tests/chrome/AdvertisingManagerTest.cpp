/*
 * Checks that on the desktop an interstitial request runs its follow-up before it returns, and
 * that a requested banner is remembered but has no height.
 */
#include "chrome/AdvertisingManager.h"

#include <gtest/gtest.h>

namespace {

TEST(AdvertisingManagerTest, OnTheDesktopEveryFollowUpRunsAtOnceAndNoBannerTakesRoom) {
  int ran = 0;
  AdvertisingManager::ShowInterstitial(AdvertMoment::BeforeColoring, [&] { ++ran; });
  AdvertisingManager::ShowInterstitial(AdvertMoment::AfterColoring, [&] { ++ran; });
  // An empty follow-up has to be accepted as well, and it leaves ran at 2.
  AdvertisingManager::ShowInterstitial(AdvertMoment::AfterColoring, {});
  EXPECT_EQ(ran, 2);
  EXPECT_FALSE(AdvertisingManager::FullScreenAdvertShowing());
  EXPECT_TRUE(AdvertisingManager::AdvertsEnabled()) << "so the promotion moments still run";

  AdvertisingManager::ShowBanner();
  EXPECT_TRUE(AdvertisingManager::BannerRequested());
  EXPECT_EQ(AdvertisingManager::BannerHeight(), 0);
  AdvertisingManager::HideBanner();
  EXPECT_FALSE(AdvertisingManager::BannerRequested());
}

}  // namespace
