/*
 * Carries out every advert call at once with no advert shown, keeping one flag, whether a screen
 * wants the banner, which never affects the height of 0.
 */
#include "chrome/AdvertisingManager.h"

namespace {

bool& Requested() {
  static bool requested = false;
  return requested;
}

}  // namespace

void AdvertisingManager::ShowInterstitial(AdvertMoment, const std::function<void()>& followUp) {
  if (followUp) followUp();
}

bool AdvertisingManager::AdvertsEnabled() { return true; }

bool AdvertisingManager::FullScreenAdvertShowing() { return false; }

void AdvertisingManager::ShowBanner() { Requested() = true; }

void AdvertisingManager::HideBanner() { Requested() = false; }

bool AdvertisingManager::BannerRequested() { return Requested(); }

float AdvertisingManager::BannerHeight() { return 0; }
