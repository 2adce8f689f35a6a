// The popups: one dialog at a time, each a scene panel with a PopupScreen registered under its
// PopupType. Opening shows the panel and keeps the actions to run on confirm and after closing;
// closing hides it and runs them. Promos (PromoPopupScreen) are offered at a few moments of use
// from the remote lists, spaced out in the promo time base (whole seconds since 1 January 2015
// 00:00 local time on the app's clock), each at most once a run. The manager also owns the wait
// panel, the notification popup and the first-start consent panel.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "chrome/PopupType.h"
#include "core/Singleton.h"
#include "platform/Event.h"
#include "platform/Routine.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng
class PopupScreen;

// The remote settings the promos follow, handed over by the scene (chrome/ sits below them).
struct PromoRules {
  std::string lists[kPromoMomentCount];  // per PromoMoment: PopupType names, comma-separated
  int64_t minSecondsBeforeFirstPromo = 0;
  int64_t minSecondsBetweenPromos = 0;
  std::string specificAppPackages;  // package ids, comma-separated
};

// What the popups reach above chrome/, bound by the scene that builds them. Unbound: no promo
// rules, no consent asked, links opened by the engine, quitting through the engine.
struct PopupBindings {
  std::function<PromoRules()> promoRules;
  std::function<int()> buildVersionFirstInstall;
  // The screen manager's OpenUrl, which also closes every popup.
  std::function<bool(const std::string& url)> openUrl;
  std::function<void()> quitApplication;
};

class PopupManager : public Singleton<PopupManager> {
 public:
  using Clock = std::chrono::system_clock;

  // A closed wait panel stays this much longer than it was shown, so a short wait does not flicker.
  static constexpr double WAIT_PANEL_LINGER_SECONDS = 0.3;
  // The consent panel is asked only of installations first made after this build.
  static constexpr int LAST_BUILD_WITHOUT_CONSENT = 11;
  static constexpr const char* START_NUMBER_KEY = "startnumber";
  static constexpr const char* FIRST_START_SECOND_KEY = "firstStartSecond";
  static constexpr const char* AD_CLICKED_KEY = "AdClicked";
  static constexpr const char* PRIVACY_POLICY_ACCEPTED_KEY = "PrivacyPolicyAccepted";
  static constexpr const char* NUMBER_RATINGS_DONE_KEY = "NumberRatingsDone";
  static constexpr const char* ZOOM_EXPLAIN_SHOWN_KEY = "ZoomExplainShown";
  static constexpr const char* SPECIFIC_APP_REFERRER = "&referrer=utm_source%3DSpecificAppPopup_";
  static constexpr const char* ICON_SHEET_FOLDER = "OtherAppIcons";
  static constexpr const char* JIGSAW_TEXT_TERM = "Popup_text_jigsaw";
  static constexpr const char* OTHER_APP_TEXT_TERM = "Popup_text_other_color_app";

  // The consent panel at the first start and the zoom explanation on the first page. ResetForTests
  // turns them off, so the tests of other parts meet neither; a test of them turns them on.
  static inline bool showFirstStartPanels = true;

  static inline eng::Event<PopupType> OnBeforeOpenPopup;
  eng::Event<> afterClosePopup;

  // Scene references, set by the scene builder.
  eng::GameObject* waitPanel = nullptr;
  eng::GameObject* _popupPrivacyPolicy = nullptr;
  eng::Text* NotificationText = nullptr;
  eng::Image* SpecificAppIcon = nullptr;
  eng::Text* SpecificAppText = nullptr;
  PopupBindings bindings;

  // "Now" of the promo time base; an empty function goes back to the system clock.
  static void SetClock(std::function<Clock::time_point()> now);
  static int NowSeconds();
  // Whole seconds from 1 January 2015 00:00 to the local time of `time`.
  static int TimeBaseSeconds(Clock::time_point time);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  void OnApplicationFocus(bool focused) override;

  // The scene builder registers each popup's panel; a panel without a PopupScreen gets one.
  void RegisterPopupScreen(PopupType type, eng::GameObject* panel);
  // Whether a panel is registered for the type, so a button can leave out a popup the scene lacks.
  bool HasPopupScreen(PopupType type) const;
  PopupScreen* Screen(PopupType type) const;

  // A popup that cannot show (no panel, a switched-off promo) counts as closed at once: its
  // after-close action runs now.
  void OpenPopup(PopupType type, std::function<void()> actionAfterPopupClosing = {},
                 std::function<void()> actionOnConfirm = {});
  // Closes the type when it is the open popup; any other type changes nothing.
  void ClosePopup(PopupType type);
  void CloseAllPopups();
  void BtnUserPressedConfirm();

  // Showing the wait panel remembers when; hiding it closes it after the time it was shown plus
  // WAIT_PANEL_LINGER_SECONDS, unless it is shown again first.
  void ShowWait(bool doOpen);
  void CloseWaitPanel();
  bool WaitPanelShown() const;
  // Closes every popup and opens the notification with the text, or with the term's text.
  void ShowNotification(std::string_view text);
  void ShowNotificationBasedOnTerm(std::string_view term);

  // Offers a promo of the moment's remote list; true when one opened.
  bool handlePromoPopupMoment(PromoMoment moment, std::function<void()> actionAfterPopupClosing = {});
  bool IsPromoAvailable(PopupType type) const;
  void RemovePromoFromAvailableList(PopupType type);
  void SetDontAsk(PopupType type);
  // Picks the promoted app: the first of the remote list (shuffled) with an icon in the sheet.
  void SetSpecificAppPopup();

  // The show/close pairs of the buttons: true opens, false closes the named popup.
  void ShowClearPopup(bool status);
  void ShowMorePopup(bool status);
  void ShowSpecificAppPopup(bool status);
  void ShowReviewPopup(bool status);
  void ShowNotificationPopup(bool status);
  void ShowExampleYoutubePopup(bool status);
  void ShowColorPicker(bool status);
  // Opens the zoom explanation the first time ever (remembered in the settings); closes it otherwise.
  void ShowZoomExplain(bool status);

  // Opens an https link through the screen manager (anything else is refused with a log line).
  bool OpenLink(const std::string& url);
  // The store page of another app of the maker, from the page of other apps.
  bool OpenOtherAppPage(const std::string& packageName);
  void DoRate();
  void DontAskReviewPopup();
  void OpenSpecificAppUrl();
  // The advertising layer: the user left through an advert, or came back from a banner.
  void InterstitialOpened();
  void BannerOpened();
  void DeleteAllStoredSettings();

  // Shows the consent panel while the user has not accepted and the installation asks for it.
  bool ShowPrivacyPolicyIfNeeded();
  bool PrivacyPolicyShown() const;

  PopupType CurrentlyOpenPopup() const { return currentlyOpenPopup; }
  bool IsPopupOpen() const { return currentlyOpenPopup != PopupType::none; }
  static int StartNumber();
  static int FirstStartSecond();
  static bool AdClicked();
  static void SetAdClicked(bool clicked);
  const std::string& SpecificAppPackageName() const { return specificAppPackageName; }
  static const char* Name(PopupType type) { return PopupTypeName(type); }

  // Tests only: forgets the instance, the clock and the switch of the first-start panels.
  static void ResetForTests();

 private:
  void Hide(PopupType type);
  void RunAndClearOnPopupClosed();
  // The steps after a popup went away (or could not show): its action, the event, and quitting
  // when the back key asked for it.
  void FinishClosing();
  void ShowPair(PopupType type, bool status);
  PromoRules Rules() const;
  void QuitApplication();
  std::vector<std::string> ShuffledList(std::string_view list);
  void CountStart();

  std::map<PopupType, PopupScreen*> AllPopupScreens;
  std::map<PopupType, PopupScreen*> AllPromoScreens;
  std::function<void()> OnPopupClosed;
  std::function<void()> OnUserPressedConfirm;
  PopupType currentlyOpenPopup = PopupType::none;
  bool appExitByBackButtonTried = false;
  bool appStartHandled = false;
  double popupOpenSince = 0;
  std::string specificAppPackageName;
  eng::RoutineHandle closingWaitPanel;
  std::mt19937 random;
};
