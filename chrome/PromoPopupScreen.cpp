/*
 * Keeps a promo's off switch and the time of the last showing in the stored settings; the time
 * sits under one key shared by all promos, so showing one delays the others.
 */
#include "chrome/PromoPopupScreen.h"

#include "chrome/PopupManager.h"
#include "platform/Settings.h"

bool PromoPopupScreen::DontAsk() const { return eng::Settings::GetInt(PopupTypeName(Type)) == 1; }

void PromoPopupScreen::SetDontAsk(bool dontAsk) {
  eng::Settings::SetInt(PopupTypeName(Type), dontAsk ? 1 : 0);
  // Switching on again does not put the promo back on the available list.
  if (!dontAsk) return;
  eng::Settings::Save();
  if (PopupManager* popups = PopupManager::Instance()) popups->RemovePromoFromAvailableList(Type);
}

bool PromoPopupScreen::Show() {
  if (DontAsk()) return false;
  ForceShow();
  return true;
}

void PromoPopupScreen::ForceShow() {
  Reveal();
  SetSecondsLastPromo(PopupManager::NowSeconds());
}

int PromoPopupScreen::SecondsLastPromo() { return eng::Settings::GetInt(SECONDS_LAST_PROMO_KEY); }

void PromoPopupScreen::SetSecondsLastPromo(int seconds) { eng::Settings::SetInt(SECONDS_LAST_PROMO_KEY, seconds); }

void PromoPopupScreen::StartPromoClock() {
  if (!eng::Settings::HasKey(SECONDS_LAST_PROMO_KEY)) SetSecondsLastPromo(PopupManager::NowSeconds());
}
