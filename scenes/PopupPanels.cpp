/*
 * Describes each popup as a CardContents, has popup_card build it, and wires its buttons to the
 * popup manager. Build first binds the manager to remote settings, window manager and clock, then
 * creates the panels, all hidden. Button callbacks mostly look the manager up when pressed instead
 * of holding a pointer to it. Popups that ask for a confirmation get their action only on opening:
 * ShowReviewClean and ShowMysteryPopup pass it to OpenPopup, and the confirming button just
 * reports the press to the manager.
 */
#include "scenes/PopupPanels.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas/DrawerMain.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/RemoteSettings.h"
#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "chrome/PopupPrivacyPolicy.h"
#include "chrome/SettingsTheme.h"
#include "persistence/AppSettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/CanvasUi.h"
#include "scenes/PopupCard.h"
#include "scenes/Style.h"
#include "session/WindowManager.h"

using namespace canvas_ui;
using popup_card::CardContents;

namespace PopupPanels {

namespace {

constexpr float kAppIconSize = 240;
constexpr float kOtherAppIconSize = 192;
constexpr float kOtherAppsRowHeight = kOtherAppIconSize;
constexpr float kConsentLinksHeight = style::PILL_BUTTON_HEIGHT;
// The same width as one of two buttons on a card, so the pair of consent links fills the inner
// width in the same way.
constexpr float kLinkButtonWidth = (style::POPUP_WIDTH - 2 * style::POPUP_PADDING - style::POPUP_BUTTON_SPACING) / 2;
constexpr const char* kExampleVideoPlaceholder = "https://tintrell.example/videos?source=";

PopupManager* Popups() { return PopupManager::Instance(); }

// Captures only the type; the manager is looked up at the moment of the press.
std::function<void()> Close(PopupType type) {
  return [type] { Popups()->ClosePopup(type); };
}

void BuildZoomExplain(eng::Transform* root, PopupManager& popups) {
  CardContents contents;
  contents.type = PopupType::ZoomExplain;
  contents.panelName = "ZoomExplainPopup";
  contents.titleTerm = "Popup.ZoomExplain.Title";
  contents.messageTerm = "Popup.ZoomExplain.Message";
  contents.messageLines = 3;
  contents.buttons = {{"ZoomExplainOk", "Popup.ZoomExplain.Ok", [] { Popups()->ShowZoomExplain(false); }}};
  popup_card::Build(root, contents, popups);
}

void BuildReview(eng::Transform* root, PopupManager& popups) {
  CardContents contents;
  contents.type = PopupType::Review;
  contents.panelName = "ReviewPopup";
  contents.titleTerm = "Popup.Review.Title";
  contents.messageTerm = "Popup.Review.Message";
  contents.buttons = {{"ReviewLater", "Popup.Review.Later", Close(PopupType::Review)},
                  {"ReviewRate", "Popup.Rate", [] { Popups()->DoRate(); }}};
  contents.link = {"ReviewDontAsk", "Popup.DontAsk", [] { Popups()->DontAskReviewPopup(); }};
  contents.promo = true;
  popup_card::Build(root, contents, popups);
}

void BuildReviewClean(eng::Transform* root, PopupManager& popups) {
  CardContents contents;
  contents.type = PopupType::ReviewClean;
  contents.panelName = "ReviewCleanPopup";
  contents.titleTerm = "Popup.ReviewClean.Title";
  contents.messageTerm = "Popup.ReviewClean.Message";
  // Unlike on the other two-button cards, the left button here does not cancel: it confirms the
  // clearing, while the primary one leads to the rating. What confirming does is decided by the
  // action ShowReviewClean passes when it opens the popup.
  contents.buttons = {{"ReviewCleanClear", "Popup.ReviewClean.Clear", [] { Popups()->BtnUserPressedConfirm(); }},
                  {"ReviewCleanRate", "Popup.Rate", [] { Popups()->DoRate(); }}};
  popup_card::Build(root, contents, popups);
}

void BuildSpecificApp(eng::Transform* root, PopupManager& popups) {
  CardContents contents;
  contents.type = PopupType::SpecificApp;
  contents.panelName = "SpecificAppPopup";
  contents.titleTerm = "Popup.SpecificApp.Title";
  // The message row is built empty. Its text element and the icon's image are stored in the
  // manager at the end of this function, so that both can be filled once the promoted app is
  // known.
  contents.messageSetByCaller = true;
  contents.pictureHeight = kAppIconSize;
  contents.buttons = {{"SpecificAppLater", "Popup.NotNow", Close(PopupType::SpecificApp)},
                  {"SpecificAppOpen", "Popup.SpecificApp.Open", [] { Popups()->OpenSpecificAppUrl(); }}};
  contents.link = {"SpecificAppDontAsk", "Popup.DontAsk", [] {
                 Popups()->SetDontAsk(PopupType::SpecificApp);
                 Popups()->ClosePopup(PopupType::SpecificApp);
               }};
  contents.promo = true;
  popup_card::Card card = popup_card::Build(root, contents, popups);
  eng::GameObject* icon =
      Place("AppIcon", card.picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {kAppIconSize, kAppIconSize});
  popups.SpecificAppIcon = Panel(icon, eng::Color::White(), style::RADIUS_PICTURE);
  popups.SpecificAppIcon->SetPreserveAspect(true);
  popups.SpecificAppIcon->SetRaycastTarget(false);
  popups.SpecificAppText = card.message;
}

void BuildOtherApps(eng::Transform* root, PopupManager& popups) {
  CardContents contents;
  contents.type = PopupType::OtherApps;
  contents.panelName = "OtherAppsPopup";
  contents.titleTerm = "Popup.OtherApps.Title";
  contents.messageTerm = "Popup.OtherApps.Message";
  contents.contentHeight = kOtherAppsRowHeight;
  contents.buttons = {{"OtherAppsClose", "Popup.Close", Close(PopupType::OtherApps)}};
  contents.promo = true;
  popup_card::Card card = popup_card::Build(root, contents, popups);

  std::vector<std::shared_ptr<eng::Sprite>> icons = eng::Resources::LoadSheetSprites(PopupManager::ICON_SHEET_FOLDER);
  const float step = kOtherAppIconSize + style::TILE_GAP;
  // Centres the row of icons on x = 0. With a tile gap of 24 the step is 216: three icons sit at
  // -216, 0 and 216, four at -324, -108, 108 and 324. The count becomes a float before 1 is taken
  // off, so an empty sheet does not wrap round to a huge unsigned number; the loop then simply
  // adds nothing.
  float x = -step * (static_cast<float>(icons.size()) - 1) / 2;
  for (const std::shared_ptr<eng::Sprite>& sprite : icons) {
    eng::GameObject* place =
        Place("OtherApp", card.content, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {kOtherAppIconSize, kOtherAppIconSize});
    eng::Image* image = Panel(place, eng::Color::White(), style::RADIUS_PICTURE);
    image->SetSprite(sprite);
    image->SetPreserveAspect(true);
    auto* button = place->AddComponent<eng::Button>();
    button->SetTargetGraphic(image);
    // The sprite's name doubles as the app's package name, so the names in the icon sheet decide
    // which page each button opens. The callback keeps its own copy of the string.
    std::string package = sprite->name;
    button->onClick.Add([package] { Popups()->OpenOtherAppPage(package); });
    x += step;
  }
}

void BuildExampleYoutube(eng::Transform* root, PopupManager& popups) {
  CardContents contents;
  contents.type = PopupType::ExampleYoutube;
  contents.panelName = "ExampleYoutubePopup";
  contents.titleTerm = "Popup.ExampleYoutube.Title";
  contents.messageTerm = "Popup.ExampleYoutube.Message";
  contents.buttons = {{"ExampleYoutubeClose", "Popup.Close", Close(PopupType::ExampleYoutube)},
                  {"ExampleYoutubeWatch", "Popup.ExampleYoutube.Watch", [] {
                     // The stored setting is read on each press, so a changed link takes effect
                     // without rebuilding the popup. The package name is appended to the default
                     // link only; a stored link is used as it stands.
                     Popups()->OpenLink(eng::Settings::GetString(
                         EXAMPLE_VIDEO_LINK_KEY, kExampleVideoPlaceholder + SettingsTheme::PackageName()));
                   }}};
  popup_card::Build(root, contents, popups);
}

void BuildMysteryQuestion(eng::Transform* root, PopupManager& popups) {
  CardContents contents;
  contents.type = PopupType::MysteryQuestion;
  contents.panelName = "MysteryQuestionPopup";
  contents.icon = style::ICON_MYSTERY_PAGE;
  contents.titleTerm = "Popup.Mystery.Title";
  contents.messageTerm = "Popup.Mystery.Message";
  // Declining goes through ShowMysteryPopup rather than a plain Close, because the screen's
  // previous name has to be restored as well.
  contents.buttons = {{"MysteryNotNow", "Popup.NotNow", [] { ShowMysteryPopup(false); }},
                  {"MysteryStart", "Popup.Mystery.Start", [] { Popups()->BtnUserPressedConfirm(); }}};
  popup_card::Build(root, contents, popups);
}

void BuildConsent(eng::Transform* root, PopupManager& popups) {
  CardContents contents;
  contents.panelName = CONSENT_PANEL;
  contents.titleTerm = "Popup.Consent.Title";
  contents.messageTerm = "Popup.Consent.Message";
  contents.messageLines = 3;
  contents.contentHeight = kConsentLinksHeight;
  contents.buttons = {{"AcceptPrivacyPolicy", "Popup.Consent.Accept", {}}};
  // BuildPanel leaves the type at none and registers nothing, so the manager cannot find this
  // panel by type; it gets the panel through _popupPrivacyPolicy below.
  popup_card::Card card = popup_card::BuildPanel(root, contents);
  auto* consent = card.panel->AddComponent<PopupPrivacyPolicy>();
  // The accept button is described with an empty callback and bound only here, since its handler
  // belongs to a component that is added after the panel exists.
  card.buttons[0]->onClick.Add([consent] { consent->Btn_Accept(); });

  const float half = (kLinkButtonWidth + style::POPUP_BUTTON_SPACING) / 2;
  // The press handler copies the component pointer and the member function, because the helper's
  // parameters and the references it captures are gone by the time anyone presses.
  auto link = [&](const char* name, const char* term, float x, void (PopupPrivacyPolicy::*open)()) {
    eng::GameObject* place =
        Place("", card.content, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {kLinkButtonWidth, style::PILL_BUTTON_HEIGHT});
    eng::Button* button = PillButton(name, place, "", false);
    LanguageManager::BindText(button->gameObject()->GetComponentInChildren<eng::Text>(true), term);
    button->onClick.Add([consent, open] { (consent->*open)(); });
  };
  link("PrivacyPolicy", "Popup.Consent.PrivacyPolicy", -half, &PopupPrivacyPolicy::Btn_PrivacyPolicy);
  link("TermsOfService", "Popup.Consent.Terms", half, &PopupPrivacyPolicy::Btn_TermsOfService);
  popups._popupPrivacyPolicy = card.panel;
}

// Builds a fresh set of rules from the current remote settings on every call. Each list is stored
// at the index of its PromoMoment, so a moment added to the enum needs its own line here to get a
// list.
PromoRules RemotePromoRules() {
  const RemoteDefinitions& remote = RemoteSettings::Settings();
  PromoRules rules;
  rules.lists[static_cast<int>(PromoMoment::AppStart)] = remote.popup_at_start;
  rules.lists[static_cast<int>(PromoMoment::AppClose)] = remote.popup_at_app_close;
  rules.lists[static_cast<int>(PromoMoment::BackToCanvas)] = remote.popup_at_back_to_index;
  rules.lists[static_cast<int>(PromoMoment::InterstitialClose)] = remote.popup_at_interstitial_close;
  rules.lists[static_cast<int>(PromoMoment::BackFromOpenedAd)] = remote.popup_at_back_from_opened_ad;
  rules.minSecondsBeforeFirstPromo = remote.min_seconds_before_first_promoscreen;
  rules.minSecondsBetweenPromos = remote.min_seconds_between_promoscreens;
  rules.specificAppPackages = remote.specific_app_packagename;
  return rules;
}

// The screen manager of the scene, never a new one.
WindowManager* Windows() {
  // Takes the first one found, or null if there is none; callers have to check.
  auto found = eng::Engine::Current()->FindComponents<WindowManager>(true);
  return found.empty() ? nullptr : found.front();
}

void Bind(PopupManager& popups) {
  // The function itself is bound, not its result, so settings fetched later are seen the next time
  // the manager asks for the rules.
  popups.bindings.promoRules = RemotePromoRules;
  popups.bindings.buildVersionFirstInstall = [] { return AppSettings::BuildVersionFirstInstall(); };
  popups.bindings.openUrl = [](const std::string& url) {
    WindowManager* windows = Windows();
    // Without a window manager the link counts as not opened.
    return windows && windows->OpenUrl(url);
  };
  popups.bindings.quitApplication = [] {
    if (WindowManager* windows = Windows()) windows->QuitApplication();
  };
  PopupManager::SetClock([] { return ColoringPageModel::Now(); });
  // The callbacks below can outlive the popup manager, so they hold a Ref and do nothing once it
  // yields null, instead of using the reference `popups` directly.
  eng::Ref<PopupManager> manager(&popups);
  RemoteSettings::OnRemoteSettingsRetrieved.Add(
      [manager] {
        if (PopupManager* live = manager.get()) live->SetSpecificAppPopup();
      },
      &popups);
  // Opening links and quitting look up the window manager on each call, but this hook is set on
  // the instance itself. The window manager must therefore already exist when Build runs, or no
  // promo is offered on closing.
  if (WindowManager* windows = Windows())
    windows->offerClosingPopup = [manager] {
      if (PopupManager* live = manager.get()) live->handlePromoPopupMoment(PromoMoment::AppClose);
    };
}

}  // namespace

// The consent panel is built last under the root, which puts it over the other popups.
void Build(eng::Transform* root, PopupManager& popups) {
  Bind(popups);
  BuildZoomExplain(root, popups);
  BuildReview(root, popups);
  BuildReviewClean(root, popups);
  BuildSpecificApp(root, popups);
  BuildOtherApps(root, popups);
  BuildExampleYoutube(root, popups);
  BuildMysteryQuestion(root, popups);
  BuildConsent(root, popups);
}

void ShowReviewClean() {
  // The drawer is looked up when the action runs, which may be long after the popup was opened;
  // without a drawer nothing happens.
  auto clear = [] {
    if (DrawerMain* drawer = DrawerMain::Instance()) drawer->BtnConfirmedClearTheCanvas();
  };
  if (AppSettings::IsRunningAsBeta()) clear();
  else Popups()->OpenPopup(PopupType::ReviewClean, {}, clear);
}

void ShowMysteryPopup(bool status, std::function<void()> onConfirm) {
  WindowManager* windows = Windows();
  if (status) {
    if (windows) windows->SetCurrentScreenName(WindowManager::ScreenName::Mystery);
    Popups()->OpenPopup(PopupType::MysteryQuestion, {}, std::move(onConfirm));
    return;
  }
  // Closing while another popup, or none, is open must change nothing: otherwise the screen name
  // would be set back although the mystery question never replaced it.
  if (Popups()->CurrentlyOpenPopup() != PopupType::MysteryQuestion) return;
  if (windows) windows->SetCurrentScreenName(windows->LastScreenName());
  Popups()->ClosePopup(PopupType::MysteryQuestion);
}

}  // namespace PopupPanels
