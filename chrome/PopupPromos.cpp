// The popup manager's promos: the moments they are offered at, the available list, don't-ask,
// the promoted app and the buttons that leave the app for a store page.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chrome/AdvertisingManager.h"
#include "chrome/Analytics.h"
#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "chrome/PromoPopupScreen.h"
#include "chrome/SettingsTheme.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// The result is a view into `text`, so the caller's string must outlive it. " Review " gives first
// 1 and last 6, hence length 6; text of blanks alone gives an empty view.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The store's web page of another app with the given referrer; the theme knows only this app's
// page, whose package the prefix ends before.
std::string StorePageOf(const std::string& packageName, const std::string& referrer) {
  // The page is the store prefix followed by the package, so cutting the package's length off the
  // end leaves the prefix; this holds only while AppMarketWebUrl ends with PackageName.
  std::string ownPage = SettingsTheme::AppMarketWebUrl();
  std::string prefix = ownPage.substr(0, ownPage.size() - SettingsTheme::PackageName().size());
  return prefix + packageName + referrer + SettingsTheme::PackageName();
}

}  // namespace

// Entries keep their blanks, and callers trim them. An empty list still yields one empty entry,
// and "A,,B" yields three, the middle one empty.
std::vector<std::string> PopupManager::ShuffledList(std::string_view list) {
  std::vector<std::string> entries;
  size_t start = 0;
  while (true) {
    size_t comma = list.find(',', start);
    entries.emplace_back(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (entries.size() > 1) {
    std::uniform_int_distribution<size_t> position(0, entries.size() - 1);
    for (size_t i = 0; i < entries.size(); ++i) std::swap(entries[i], entries[position(random)]);
  }
  return entries;
}

bool PopupManager::handlePromoPopupMoment(PromoMoment moment, std::function<void()> actionAfterPopupClosing) {
  if (!AdvertisingManager::AdvertsEnabled()) return false;
  if (moment == PromoMoment::BackFromOpenedAd) SetAdClicked(false);
  PromoMoment listMoment = moment;
  // A remembered advert click diverts the next moment to the list of BackFromOpenedAd and is used
  // up even when no promo opens: after an interstitial click, AppStart reads list 4 instead of 0.
  // `moment` itself stays as passed, so a diverted AppClose can still quit the app afterwards.
  if (AdClicked()) {
    listMoment = PromoMoment::BackFromOpenedAd;
    SetAdClicked(false);
  }
  const PromoRules rules = Rules();
  const std::string& list = rules.lists[static_cast<int>(listMoment)];
  if (Trimmed(list).empty()) return false;

  // A word that names no popup spoils the whole list, wherever the shuffle puts it.
  std::vector<PopupType> types;
  for (const std::string& entry : ShuffledList(list)) {
    // An empty entry is no popup name either, so a trailing comma as in "Review," refuses the list
    // as well.
    std::optional<PopupType> type = PopupTypeFromName(Trimmed(entry));
    if (!type) {
      eng::Log::Warning("PopupManager: the promo list of moment " + std::to_string(static_cast<int>(listMoment)) +
                        " names something that is no popup");
      return false;
    }
    types.push_back(*type);
  }
  // Only the first available type of the shuffled order is considered; when it is refused below,
  // no other entry is tried.
  auto available = std::find_if(types.begin(), types.end(), [this](PopupType type) { return IsPromoAvailable(type); });
  if (available == types.end()) return false;
  const PopupType chosen = *available;
  auto* promo = dynamic_cast<PromoPopupScreen*>(Screen(chosen));
  if (!promo || promo->DontAsk()) return false;

  const int now = NowSeconds();
  // Both gaps must be exceeded, not just reached: with a minimum of 60, a difference of 60 refuses
  // and 61 passes. A refusal here drops the closing action without running it, so the caller has
  // to carry on by itself.
  if (now - FirstStartSecond() <= rules.minSecondsBeforeFirstPromo) return false;
  if (now - PromoPopupScreen::SecondsLastPromo() <= rules.minSecondsBetweenPromos) return false;
  OpenPopup(chosen, std::move(actionAfterPopupClosing));
  if (currentlyOpenPopup != chosen) return false;
  // Only a promo that really shows may quit the app when it closes.
  if (moment == PromoMoment::AppClose) appExitByBackButtonTried = true;
  return true;
}

bool PopupManager::IsPromoAvailable(PopupType type) const { return AllPromoScreens.count(type) > 0; }

void PopupManager::RemovePromoFromAvailableList(PopupType type) { AllPromoScreens.erase(type); }

void PopupManager::SetDontAsk(PopupType type) {
  // A promo's screen stores the flag and calls back to leave the available list; a type without
  // such a screen stores nothing and is only taken off the list.
  if (auto* promo = dynamic_cast<PromoPopupScreen*>(Screen(type))) promo->SetNoMore();
  else RemovePromoFromAvailableList(type);
}

void PopupManager::SetSpecificAppPopup() {
  const std::vector<std::shared_ptr<eng::Sprite>> icons = eng::Resources::LoadSheetSprites(ICON_SHEET_FOLDER);
  for (const std::string& entry : ShuffledList(Rules().specificAppPackages)) {
    std::string_view package = Trimmed(entry);
    // Entries that are no package id or lack a sprite of the same name are passed over, so one bad
    // entry does not spoil this list.
    if (!SettingsTheme::IsPackageId(package)) continue;
    auto icon = std::find_if(icons.begin(), icons.end(), [&](const auto& sprite) { return sprite->name == package; });
    if (icon == icons.end()) continue;
    specificAppPackageName = std::string(package);
    if (SpecificAppIcon) SpecificAppIcon->SetSprite(*icon);
    const bool jigsaw = specificAppPackageName.find("puzzle") != std::string::npos;
    LanguageManager::BindText(SpecificAppText, jigsaw ? JIGSAW_TEXT_TERM : OTHER_APP_TEXT_TERM);
    return;
  }
  eng::Log::Info("PopupManager: no promoted app has an icon");
  // With the name empty, OpenSpecificAppUrl refuses to build a link, as an empty name is no
  // package id.
  specificAppPackageName.clear();
  RemovePromoFromAvailableList(PopupType::SpecificApp);
}

void PopupManager::DoRate() {
  if (IsPromoAvailable(PopupType::Review)) SetDontAsk(PopupType::Review);
  eng::Settings::SetInt(NUMBER_RATINGS_DONE_KEY, eng::Settings::GetInt(NUMBER_RATINGS_DONE_KEY) + 1);
  Analytics::LogEvent("Rate");
  OpenLink(SettingsTheme::AppMarketWebUrl());
}

void PopupManager::DontAskReviewPopup() {
  Analytics::LogEvent("DontAskReview");
  SetDontAsk(PopupType::Review);
  ClosePopup(PopupType::Review);
}

void PopupManager::OpenSpecificAppUrl() {
  if (!SettingsTheme::IsPackageId(specificAppPackageName)) {
    eng::Log::Warning("PopupManager: no promoted app to open");
    CloseAllPopups();
    return;
  }
  Analytics::LogEvent("OpenSpecificApp", {"package", specificAppPackageName});
  OpenLink(StorePageOf(specificAppPackageName, SPECIFIC_APP_REFERRER));
}

bool PopupManager::OpenOtherAppPage(const std::string& packageName) {
  std::string page = SettingsTheme::AppStoreWebPageOf(packageName);
  if (page.empty()) {
    eng::Log::Warning("PopupManager: no store page for a promoted app that is not a package id");
    CloseAllPopups();
    return false;
  }
  Analytics::LogEvent("OpenOtherApp", {"package", packageName});
  return OpenLink(page);
}

// Only leaves a mark; the next promo moment with adverts enabled acts on it.
void PopupManager::InterstitialOpened() { SetAdClicked(true); }

void PopupManager::BannerOpened() { handlePromoPopupMoment(PromoMoment::BackFromOpenedAd); }

void PopupManager::DeleteAllStoredSettings() {
  eng::Log::Info("PopupManager: deleting every stored setting");
  // The available promos live in memory, so a promo already taken off the list is not put back
  // here, although its stored flag is gone.
  eng::Settings::DeleteAll();
  eng::Settings::Save();
}
