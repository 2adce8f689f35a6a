// The popups: one dialog at a time, each a scene panel registered under its PopupType. Opening
// shows the panel and keeps the actions to run on confirm and after closing; closing hides it and
// runs them. The manager also owns the wait panel (a spinner over the dimmed screen) and the
// notification popup, a one-line message.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "platform/Event.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

enum class PopupType : int32_t {
  OtherApps = 0,
  SpecificApp = 1,
  FacebookShareApp_Deprecated = 2,
  Review = 4,
  ReviewClean = 5,
  ShareDrawing = 7,
  ClearDrawing = 8,
  UpdateNotification = 9,
  DeleteDrawingFromGallery = 10,
  ShareFromGallery = 11,
  ZoomExplain = 12,
  MysteryQuestion = 13,
  Notification = 14,
  SaveMandalaGoingHome = 15,
  MakeColoringpageOfMandala = 16,
  PuzzleAskDownload = 17,
  ExampleYoutube = 19,
  DeleteCreatedMandala = 20,
  ColorPicker = 21,
  none = 22,
};

class PopupManager : public Singleton<PopupManager> {
 public:
  static inline eng::Event<PopupType> OnBeforeOpenPopup;
  eng::Event<> afterClosePopup;

  // A closed wait panel stays this much longer than it was shown, so a short wait does not flicker.
  static constexpr double WAIT_PANEL_LINGER_SECONDS = 0.3;

  // Scene references, set by the scene builder.
  eng::GameObject* waitPanel = nullptr;
  eng::Text* NotificationText = nullptr;

  bool WantsUpdate() const override { return false; }
  void OnApplicationFocus(bool focused) override;

  // The scene builder registers each popup's panel.
  void RegisterPopupScreen(PopupType type, eng::GameObject* panel);
  // Whether a panel is registered for the type, so a button can leave out a popup the scene lacks.
  bool HasPopupScreen(PopupType type) const;

  void OpenPopup(PopupType type, std::function<void()> actionAfterPopupClosing = {},
                 std::function<void()> actionOnConfirm = {});
  void ClosePopup(PopupType type);
  void CloseAllPopups();
  void BtnUserPressedConfirm();
  // Opens the colour picker, or closes it when it is the open popup (so another popup's follow-up
  // is not run by mistake).
  void ShowColorPicker(bool status);

  // Showing the wait panel remembers when; hiding it closes it after the time it was shown plus
  // WAIT_PANEL_LINGER_SECONDS.
  void ShowWait(bool doOpen);
  void CloseWaitPanel();
  bool WaitPanelShown() const;
  // Closes every popup and opens the notification with the text, or with the term's text.
  void ShowNotification(std::string_view text);
  void ShowNotificationBasedOnTerm(std::string_view term);

  PopupType CurrentlyOpenPopup() const { return currentlyOpenPopup; }
  bool IsPopupOpen() const { return currentlyOpenPopup != PopupType::none; }
  static const char* Name(PopupType type);

 private:
  void Hide(PopupType type);
  void RunAndClearOnPopupClosed();

  std::map<PopupType, eng::GameObject*> AllPopupScreens;
  std::function<void()> OnPopupClosed;
  std::function<void()> OnUserPressedConfirm;
  PopupType currentlyOpenPopup = PopupType::none;
  double popupOpenSince = 0;
  eng::RoutineHandle closingWaitPanel;
};
