/*
 * Keeps at most one popup recorded as open and routes opening, closing and confirming through it.
 * OpenPopup closes the previous popup, stores the caller's two actions and shows the panel; the
 * closing paths empty those slots, run the closing action and raise the closed event. Start
 * registers the panels and then handles the first focus, since focus changes before that are
 * ignored. A pending exit is carried in a flag that ClosePopup honours and CloseAllPopups cancels.
 * The start counter and the one-time flags live in the settings.
 */
#include "chrome/PopupManager.h"

#include <ctime>
#include <string>
#include <utility>

#include "chrome/AdvertisingManager.h"
#include "chrome/Analytics.h"
#include "chrome/LanguageManager.h"
#include "chrome/PopupScreen.h"
#include "chrome/PromoPopupScreen.h"
#include "core/AppOptions.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/ui/Text.h"

namespace {

// An empty function means the real clock, which is how SetClock({}) restores it.
std::function<PopupManager::Clock::time_point()>& ClockFunction() {
  static std::function<PopupManager::Clock::time_point()> now;
  return now;
}

}  // namespace

void PopupManager::SetClock(std::function<Clock::time_point()> now) { ClockFunction() = std::move(now); }

int PopupManager::NowSeconds() {
  const auto& now = ClockFunction();
  return TimeBaseSeconds(now ? now() : Clock::now());
}

// Counts seconds from the start of 2015 by the local calendar and wall clock: 01:00:05 on 2
// January 2015 gives 86400 + 3600 + 5 = 90005. `tm_year` counts from 1900 and `tm_mon` from 0,
// hence the corrections. A failed conversion gives 0.
int PopupManager::TimeBaseSeconds(Clock::time_point time) {
  std::time_t seconds = Clock::to_time_t(time);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return 0;
  using namespace std::chrono;
  const sys_days day{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
  const sys_days base{year{2015} / January / 1};
  const int64_t total = (day - base).count() * 86400LL + local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
  return static_cast<int>(total);
}

int PopupManager::StartNumber() { return eng::Settings::GetInt(START_NUMBER_KEY); }

int PopupManager::FirstStartSecond() { return eng::Settings::GetInt(FIRST_START_SECOND_KEY); }

bool PopupManager::AdClicked() { return eng::Settings::GetInt(AD_CLICKED_KEY) == 1; }

void PopupManager::SetAdClicked(bool clicked) { eng::Settings::SetInt(AD_CLICKED_KEY, clicked ? 1 : 0); }

void PopupManager::CountStart() {
  eng::Settings::SetInt(START_NUMBER_KEY, StartNumber() + 1);
  // A value below 1 counts as not recorded, so later starts leave the first one's time alone.
  if (FirstStartSecond() < 1) eng::Settings::SetInt(FIRST_START_SECOND_KEY, NowSeconds());
}

// The listeners capture `this`, and `this` is also the key by which OnDestroy removes them;
// without the removal, an ad opening later would call into a destroyed object.
void PopupManager::Awake() {
  AdvertisingManager::InterstitialOpened.Add([this] { InterstitialOpened(); }, this);
  AdvertisingManager::BannerOpened.Add([this] { BannerOpened(); }, this);
}

void PopupManager::OnDestroy() {
  AdvertisingManager::InterstitialOpened.Remove(this);
  AdvertisingManager::BannerOpened.Remove(this);
  Singleton<PopupManager>::OnDestroy();
}

// The order matters: the start is counted and the promo clock read before panels are registered,
// and the focus handling comes last.
void PopupManager::Start() {
  random.seed(static_cast<uint32_t>(AppOptions::Get().seed.value_or(std::random_device{}())));
  CountStart();
  // Read now, not as the panels are built: the scene binds the app's clock after them.
  PromoPopupScreen::StartPromoClock();
  for (PopupScreen* screen : eng::Engine::Current()->FindComponents<PopupScreen>(true))
    if (screen->Type != PopupType::none && !AllPopupScreens.count(screen->Type))
      RegisterPopupScreen(screen->Type, screen->gameObject());
  SetSpecificAppPopup();
  // Must be set before the next call, which returns at once while it is false.
  appStartHandled = true;
  OnApplicationFocus(true);
}

void PopupManager::ResetForTests() {
  Singleton<PopupManager>::ResetForTests();
  SetClock({});
  showFirstStartPanels = false;
}

// A null panel removes the type from both maps. A panel without a screen component gets a plain
// one, and a promo the user has opted out of is registered as a popup but not offered as a promo.
void PopupManager::RegisterPopupScreen(PopupType type, eng::GameObject* panel) {
  if (!panel) {
    AllPopupScreens.erase(type);
    AllPromoScreens.erase(type);
    return;
  }
  auto* screen = panel->GetComponent<PopupScreen>();
  if (!screen) screen = panel->AddComponent<PopupScreen>();
  screen->Type = type;
  AllPopupScreens[type] = screen;
  if (auto* promo = dynamic_cast<PromoPopupScreen*>(screen)) {
    // Before Start has finished, Start reads the promo clock itself; a promo registered later
    // needs it read here.
    if (appStartHandled) PromoPopupScreen::StartPromoClock();
    if (!promo->DontAsk()) AllPromoScreens[type] = promo;
  }
  // Hides a newly registered panel, unless its type is the one open right now.
  if (type != currentlyOpenPopup) screen->Hide();
}

bool PopupManager::HasPopupScreen(PopupType type) const { return Screen(type) != nullptr; }

PopupScreen* PopupManager::Screen(PopupType type) const {
  auto it = AllPopupScreens.find(type);
  return it == AllPopupScreens.end() ? nullptr : it->second;
}

// Replaces whatever is open. Asking for the popup that is already open swaps in the new actions
// without running the old closing action.
void PopupManager::OpenPopup(PopupType type, std::function<void()> actionAfterPopupClosing,
                             std::function<void()> actionOnConfirm) {
  eng::Log::Info(std::string("Open Popup: ") + Name(type));
  OnBeforeOpenPopup.Raise(type);
  if (type == currentlyOpenPopup && IsPopupOpen()) {
    eng::Log::Info("Open Popup: already open");
    OnPopupClosed = std::move(actionAfterPopupClosing);
    OnUserPressedConfirm = std::move(actionOnConfirm);
    return;
  }
  if (IsPopupOpen()) {
    eng::Log::Info("Open Popup: close other");
    ClosePopup(currentlyOpenPopup);
  }
  // Stored only after the previous popup is closed, because closing runs and empties these same
  // slots.
  OnPopupClosed = std::move(actionAfterPopupClosing);
  OnUserPressedConfirm = std::move(actionOnConfirm);
  PopupScreen* screen = Screen(type);
  eng::Log::Info("Open Popup: let's show");
  ShowWait(false);
  // When the panel is missing or refuses to show, the confirm action is dropped but the closing
  // action still runs, so a caller waiting for the popup to end can carry on.
  if (!screen || !screen->Show()) {
    eng::Log::Info(std::string("Open Popup: ") + Name(type) + (screen ? " is switched off" : " has no panel"));
    OnUserPressedConfirm = {};
    FinishClosing();
    return;
  }
  currentlyOpenPopup = type;
  if (type == PopupType::OtherApps || type == PopupType::SpecificApp) AdvertisingManager::HideBanner();
  Analytics::LogScreenView(Name(type));
  Analytics::LogEvent("OpenPopup", {"popup", Name(type)});
}

void PopupManager::Hide(PopupType type) {
  if (PopupScreen* screen = Screen(type)) screen->Hide();
  currentlyOpenPopup = PopupType::none;
}

// Both slots are emptied before the action runs. The action may open another popup and store new
// actions, which clearing afterwards would wipe out.
void PopupManager::RunAndClearOnPopupClosed() {
  std::function<void()> action = std::exchange(OnPopupClosed, {});
  OnUserPressedConfirm = {};
  if (action) action();
  afterClosePopup.Raise();
}

void PopupManager::FinishClosing() {
  RunAndClearOnPopupClosed();
  // The flag is cleared as it is read, so one exit attempt leads to one quit.
  if (std::exchange(appExitByBackButtonTried, false)) QuitApplication();
}

void PopupManager::ClosePopup(PopupType type) {
  // Ignores a type that isn't open, so a late close request for one popup cannot take down
  // another.
  if (type != currentlyOpenPopup || !IsPopupOpen()) return;
  Hide(type);
  RemovePromoFromAvailableList(type);
  FinishClosing();
}

// Unlike ClosePopup it forgets a pending exit, even when nothing is open, and so does not quit.
void PopupManager::CloseAllPopups() {
  appExitByBackButtonTried = false;
  if (!IsPopupOpen()) return;
  PopupType open = currentlyOpenPopup;
  RemovePromoFromAvailableList(open);
  Hide(open);
  RunAndClearOnPopupClosed();
}

void PopupManager::BtnUserPressedConfirm() {
  // Taken out before it runs, so the closing below cannot meet it again.
  std::function<void()> confirm = std::exchange(OnUserPressedConfirm, {});
  if (confirm) confirm();
  CloseAllPopups();
}

void PopupManager::ShowWait(bool doOpen) {
  eng::Log::Info(std::string("Set waitpanel: to ") + (doOpen ? "True" : "False"));
  if (!waitPanel) return;
  double now = eng::Time::realtimeSinceStartup();
  if (doOpen) {
    // Cancels a pending delayed close, which would otherwise hide the panel just asked for.
    StopRoutine(closingWaitPanel);
    popupOpenSince = now;
    waitPanel->SetActive(true);
    return;
  }
  // A close already under way keeps its timing; repeated calls don't extend it.
  if (!waitPanel->activeSelf() || closingWaitPanel.Running()) return;
  auto linger = static_cast<float>(now - popupOpenSince + WAIT_PANEL_LINGER_SECONDS);
  // The values are passed as parameters because a coroutine copies those into its frame. Captures
  // would live in the temporary lambda, which is gone by the time the wait ends.
  closingWaitPanel = StartRoutine([](PopupManager* popups, float seconds) -> eng::Routine {
    co_await eng::WaitRealSeconds{seconds};
    popups->CloseWaitPanel();
  }(this, linger));
}

void PopupManager::CloseWaitPanel() {
  StopRoutine(closingWaitPanel);
  if (waitPanel) waitPanel->SetActive(false);
}

bool PopupManager::WaitPanelShown() const { return waitPanel && waitPanel->activeSelf(); }

void PopupManager::ShowNotification(std::string_view text) {
  // Closes an open notification first, so that its closing action runs; OpenPopup alone would
  // treat it as already open and replace that action.
  CloseAllPopups();
  if (NotificationText) NotificationText->SetText(text);
  eng::Log::Info("NOTIFICATION: " + std::string(text));
  OpenPopup(PopupType::Notification);
}

void PopupManager::ShowNotificationBasedOnTerm(std::string_view term) {
  ShowNotification(LanguageManager::GetTranslatedText(term));
}

void PopupManager::ShowPair(PopupType type, bool status) {
  if (status) OpenPopup(type);
  else ClosePopup(type);
}

void PopupManager::ShowClearPopup(bool status) { ShowPair(PopupType::ClearDrawing, status); }
void PopupManager::ShowMorePopup(bool status) { ShowPair(PopupType::OtherApps, status); }
void PopupManager::ShowSpecificAppPopup(bool status) { ShowPair(PopupType::SpecificApp, status); }
void PopupManager::ShowReviewPopup(bool status) { ShowPair(PopupType::Review, status); }
void PopupManager::ShowNotificationPopup(bool status) { ShowPair(PopupType::Notification, status); }
void PopupManager::ShowExampleYoutubePopup(bool status) { ShowPair(PopupType::ExampleYoutube, status); }
void PopupManager::ShowColorPicker(bool status) { ShowPair(PopupType::ColorPicker, status); }

void PopupManager::ShowZoomExplain(bool status) {
  eng::Log::Info("Start Show Zoom explain");
  if (status && showFirstStartPanels && eng::Settings::GetInt(ZOOM_EXPLAIN_SHOWN_KEY) != 1) {
    OpenPopup(PopupType::ZoomExplain);
    // Marked as shown only if it really opened, since OpenPopup may find no panel or one that is
    // switched off. Until then the explanation is tried again.
    if (currentlyOpenPopup == PopupType::ZoomExplain) eng::Settings::SetInt(ZOOM_EXPLAIN_SHOWN_KEY, 1);
    return;
  }
  ClosePopup(PopupType::ZoomExplain);
}

// Losing focus merely starts the delayed close of the wait panel. On return one thing happens at
// most, in this order: the privacy panel, a pending exit, or the promo after an ad.
void PopupManager::OnApplicationFocus(bool focused) {
  if (!appStartHandled) return;
  ShowWait(false);
  if (!focused) return;
  CloseWaitPanel();
  if (ShowPrivacyPolicyIfNeeded()) return;
  if (appExitByBackButtonTried) {
    QuitApplication();
  } else if (AdClicked()) {
    // Cleared first, so one ad click leads to one promo moment.
    SetAdClicked(false);
    handlePromoPopupMoment(PromoMoment::BackFromOpenedAd);
  }
}

bool PopupManager::ShowPrivacyPolicyIfNeeded() {
  if (!_popupPrivacyPolicy || !showFirstStartPanels) return false;
  if (eng::Settings::GetInt(PRIVACY_POLICY_ACCEPTED_KEY) != 0) return false;
  // Without the binding the first build counts as 0. Installations from builds up to the limit are
  // not asked.
  const int firstBuild = bindings.buildVersionFirstInstall ? bindings.buildVersionFirstInstall() : 0;
  if (firstBuild <= LAST_BUILD_WITHOUT_CONSENT) return false;
  AdvertisingManager::HideBanner();
  _popupPrivacyPolicy->SetActive(true);
  return true;
}

bool PopupManager::PrivacyPolicyShown() const { return _popupPrivacyPolicy && _popupPrivacyPolicy->activeSelf(); }

PromoRules PopupManager::Rules() const { return bindings.promoRules ? bindings.promoRules() : PromoRules{}; }

// A bound handler replaces the whole step, so popups are closed here only when there is none.
bool PopupManager::OpenLink(const std::string& url) {
  if (bindings.openUrl) return bindings.openUrl(url);
  CloseAllPopups();
  return eng::Application::OpenURL(url);
}

void PopupManager::QuitApplication() {
  if (bindings.quitApplication) {
    bindings.quitApplication();
    return;
  }
  // Settings are written before the close is requested. A bound quit handler skips both steps.
  eng::Settings::Save();
  eng::Engine::Current()->RequestClose();
}
