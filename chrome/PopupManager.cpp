#include "chrome/PopupManager.h"

#include <string>
#include <utility>

#include "chrome/LanguageManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Text.h"

void PopupManager::RegisterPopupScreen(PopupType type, eng::GameObject* panel) {
  AllPopupScreens[type] = panel;
  if (panel) panel->SetActive(false);
}

bool PopupManager::HasPopupScreen(PopupType type) const {
  auto it = AllPopupScreens.find(type);
  return it != AllPopupScreens.end() && it->second;
}

void PopupManager::OpenPopup(PopupType type, std::function<void()> actionAfterPopupClosing,
                             std::function<void()> actionOnConfirm) {
  eng::Log::Info(std::string("Open Popup: ") + Name(type));
  OnBeforeOpenPopup.Raise(type);
  if (type == currentlyOpenPopup) {
    eng::Log::Info("Open Popup: already open");
    OnPopupClosed = std::move(actionAfterPopupClosing);
    OnUserPressedConfirm = std::move(actionOnConfirm);
    return;
  }
  if (IsPopupOpen()) {
    eng::Log::Info("Open Popup: close other");
    ClosePopup(currentlyOpenPopup);
  }
  OnPopupClosed = std::move(actionAfterPopupClosing);
  OnUserPressedConfirm = std::move(actionOnConfirm);
  auto it = AllPopupScreens.find(type);
  if (it == AllPopupScreens.end() || !it->second) {
    eng::Log::Warning(std::string("Open Popup: no panel for ") + Name(type));
    return;
  }
  eng::Log::Info("Open Popup: let's show");
  ShowWait(false);
  it->second->SetActive(true);
  currentlyOpenPopup = type;
}

void PopupManager::Hide(PopupType type) {
  auto it = AllPopupScreens.find(type);
  if (it != AllPopupScreens.end() && it->second) it->second->SetActive(false);
  currentlyOpenPopup = PopupType::none;
}

void PopupManager::RunAndClearOnPopupClosed() {
  std::function<void()> action = std::exchange(OnPopupClosed, {});
  if (action) action();
  afterClosePopup.Raise();
}

void PopupManager::ClosePopup(PopupType type) {
  if (type == currentlyOpenPopup && IsPopupOpen()) Hide(type);
  RunAndClearOnPopupClosed();
}

void PopupManager::CloseAllPopups() {
  if (IsPopupOpen()) Hide(currentlyOpenPopup);
  RunAndClearOnPopupClosed();
}

void PopupManager::BtnUserPressedConfirm() {
  std::function<void()> confirm = std::exchange(OnUserPressedConfirm, {});
  if (confirm) confirm();
  CloseAllPopups();
}

void PopupManager::ShowColorPicker(bool status) {
  if (status) OpenPopup(PopupType::ColorPicker);
  else if (currentlyOpenPopup == PopupType::ColorPicker) ClosePopup(PopupType::ColorPicker);
}

void PopupManager::ShowWait(bool doOpen) {
  eng::Log::Info(std::string("Set waitpanel: to ") + (doOpen ? "True" : "False"));
  if (!waitPanel) return;
  double now = eng::Time::realtimeSinceStartup();
  if (doOpen) {
    StopRoutine(closingWaitPanel);
    popupOpenSince = now;
    waitPanel->SetActive(true);
    return;
  }
  if (!waitPanel->activeSelf() || closingWaitPanel.Running()) return;
  auto linger = static_cast<float>(now - popupOpenSince + WAIT_PANEL_LINGER_SECONDS);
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

void PopupManager::OnApplicationFocus(bool focused) {
  if (focused) CloseWaitPanel();
}

void PopupManager::ShowNotification(std::string_view text) {
  CloseAllPopups();
  if (NotificationText) NotificationText->SetText(text);
  eng::Log::Info("NOTIFICATION: " + std::string(text));
  OpenPopup(PopupType::Notification);
}

void PopupManager::ShowNotificationBasedOnTerm(std::string_view term) {
  ShowNotification(LanguageManager::GetTranslatedText(term));
}

const char* PopupManager::Name(PopupType type) {
  switch (type) {
    case PopupType::OtherApps: return "OtherApps";
    case PopupType::SpecificApp: return "SpecificApp";
    case PopupType::FacebookShareApp_Deprecated: return "FacebookShareApp_Deprecated";
    case PopupType::Review: return "Review";
    case PopupType::ReviewClean: return "ReviewClean";
    case PopupType::ShareDrawing: return "ShareDrawing";
    case PopupType::ClearDrawing: return "ClearDrawing";
    case PopupType::UpdateNotification: return "UpdateNotification";
    case PopupType::DeleteDrawingFromGallery: return "DeleteDrawingFromGallery";
    case PopupType::ShareFromGallery: return "ShareFromGallery";
    case PopupType::ZoomExplain: return "ZoomExplain";
    case PopupType::MysteryQuestion: return "MysteryQuestion";
    case PopupType::Notification: return "Notification";
    case PopupType::SaveMandalaGoingHome: return "SaveMandalaGoingHome";
    case PopupType::MakeColoringpageOfMandala: return "MakeColoringpageOfMandala";
    case PopupType::PuzzleAskDownload: return "PuzzleAskDownload";
    case PopupType::ExampleYoutube: return "ExampleYoutube";
    case PopupType::DeleteCreatedMandala: return "DeleteCreatedMandala";
    case PopupType::ColorPicker: return "ColorPicker";
    case PopupType::none: return "none";
  }
  return "none";
}
