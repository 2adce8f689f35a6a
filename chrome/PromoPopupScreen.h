// A promo's panel (a rating request, another app of the maker, the page of other apps): the user
// can switch it off for good, and the time it was last shown spaces the promos out. The don't-ask
// flag is the stored setting under the type's name; "SecondsLastPromo" holds the last showing in
// the promo time base (PopupManager::NowSeconds).
#pragma once

#include "chrome/PopupScreen.h"

class PromoPopupScreen : public PopupScreen {
 public:
  static constexpr const char* SECONDS_LAST_PROMO_KEY = "SecondsLastPromo";

  bool DontAsk() const;
  // Stores 1 or 0 under the type's name; switching off saves the settings at once and takes the
  // promo off the manager's available list.
  void SetDontAsk(bool dontAsk);
  void SetNoMore() { SetDontAsk(true); }
  void SetAgain() { SetDontAsk(false); }

  // Shows nothing while switched off; otherwise shows and remembers the time.
  bool Show() override;
  // Shows even when switched off, and remembers the time.
  void ForceShow();

  static int SecondsLastPromo();
  static void SetSecondsLastPromo(int seconds);
  // With nothing stored yet, the gap before the first promo counts from now.
  static void StartPromoClock();
};
