/*
 * Wires the consent panel's buttons: accepting records the consent and closes the panel, while the
 * two link buttons only hand their address to the popup manager.
 */
#include "chrome/PopupPrivacyPolicy.h"

#include "chrome/AdvertisingManager.h"
#include "chrome/PopupManager.h"
#include "chrome/SettingsTheme.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"

void PopupPrivacyPolicy::Btn_Accept() {
  eng::Log::Info("PrivacyPolicy: accepted");
  eng::Settings::SetInt(PopupManager::PRIVACY_POLICY_ACCEPTED_KEY, 1);
  eng::Settings::Save();
  ClosePopup();
}

void PopupPrivacyPolicy::Btn_PrivacyPolicy() { PopupManager::Instance()->OpenLink(SettingsTheme::PrivacyPolicyLink()); }

void PopupPrivacyPolicy::Btn_TermsOfService() {
  PopupManager::Instance()->OpenLink(SettingsTheme::TermsAndConditionsLink());
}

void PopupPrivacyPolicy::ClosePopup() {
  // A panel already hidden returns here, so a second close does not ask for the banner again.
  if (!gameObject()->activeSelf()) return;
  gameObject()->SetActive(false);
  AdvertisingManager::ShowBanner();
}
