// Adverts: a full-screen advert at the moments before and after colouring, each with a follow-up
// that runs when it closes, and a banner at the bottom of the screen. The desktop has no ad network:
// nothing is shown, nothing connects anywhere, every follow-up runs at once and the banner is never
// on screen, so its height is 0; adverts still count as enabled, so the promotion moments that ask
// for them run. The openings an ad network would report are events the popups listen to.
#pragma once

#include <functional>

#include "platform/Event.h"

enum class AdvertMoment { BeforeColoring, AfterColoring };

class AdvertisingManager {
 public:
  // The user left the app through a full-screen advert, or through the banner.
  static inline eng::Event<> InterstitialOpened;
  static inline eng::Event<> BannerOpened;

  // Shows the moment's advert when one is due and runs `followUp` when it closes, or at once.
  static void ShowInterstitial(AdvertMoment moment, const std::function<void()>& followUp);
  static bool AdvertsEnabled();
  static bool FullScreenAdvertShowing();

  // The banner the screens ask for; BannerHeight is what it takes from the bottom of the screen
  // in pixels.
  static void ShowBanner();
  static void HideBanner();
  static bool BannerRequested();
  static float BannerHeight();
};
