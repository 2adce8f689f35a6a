// The screen manager's back key, focus and pause notices, and quitting.
#include <string>

#include "catalogue/InitColoringpageIndex.h"
#include "chrome/PopupManager.h"
#include "colour/ShowExtendBar.h"
#include "creator/MandalaCreator.h"
#include "decorations/DecorationEditing.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "session/WindowManager.h"

namespace {

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

void WindowManager::Update() {
  eng::Engine* engine = eng::Engine::Current();
  if (!engine->input().GetKeyDown(eng::Key::Back)) return;
  eng::Log::Info("WindowManager: BackButton");
  if (!hasFocus) return;
  // The consent panel cannot be stepped past: back leaves the app, as it would from the index.
  if (PopupManager::Instance()->PrivacyPolicyShown()) {
    eng::Engine::Current()->RequestClose();
    return;
  }
  const uint64_t frame = engine->frameCount();
  const bool repeated = lastFrameBackbuttonPressed && frame - *lastFrameBackbuttonPressed <= BACK_PRESS_REPEAT_FRAMES;
  lastFrameBackbuttonPressed = frame;
  PressBack(repeated);
}

// The first rule that fits wins: an open popup closes, the extend bar folds away, the gallery and
// an empty page selector go back to the index, an edited stamp or text is let go, the canvas (and
// the creator) is left, an open
// category goes back to the overview; on the index the app closes.
void WindowManager::PressBack(bool repeated) {
  PopupManager* popups = PopupManager::Instance();
  if (popups->IsPopupOpen()) {
    if (activeScreen == ScreenType::index && CloseByBackButtonTried) QuitApplication();
    else popups->CloseAllPopups();
    return;
  }
  InitColoringpageIndex* index = IndexInScene();
  const bool categoryOpen = index && index->IsCategoryOpen();
  const bool onCanvas = activeScreen == ScreenType::canvas || activeScreen == ScreenType::MandalCreator;
  if (activeScreen == ScreenType::canvas && extendBar && extendBar->IsShown()) extendBar->SetShown(false);
  else if (activeScreen == ScreenType::selectsaveddrawingpage) SwitchToPage(ScreenType::index);
  else if (activeScreen == ScreenType::selectcoloringpage && !categoryOpen) SwitchToPage(ScreenType::index);
  else if (activeScreen == ScreenType::MandalCreator && MandalaCreator::InScene())
    MandalaCreator::InScene()->handleHomeButtonWhenCreating();
  else if (activeScreen == ScreenType::canvas && DecorationEditing::EndEditingOfStampOrText()) return;
  else if (onCanvas) CanvasToIndex();
  else if (categoryOpen) index->GoToCategoryOverview();
  else if (activeScreen == ScreenType::index) BackOnTheIndex(repeated);
}

// A press that follows the previous one closely never quits, so leaving the canvas with a double
// press stops on the index.
void WindowManager::BackOnTheIndex(bool repeated) {
  if (CloseByBackButtonTried && !repeated) {
    QuitApplication();
    return;
  }
  if (offerClosingPopup) offerClosingPopup();
  if (PopupManager::Instance()->IsPopupOpen()) CloseByBackButtonTried = true;
  else if (!repeated) QuitApplication();
}

void WindowManager::OnApplicationFocus(bool focused) {
  hasFocus = focused;
  if (focused) CloseByBackButtonTried = false;
}

// The desktop window keeps its size, and a canvas mid-save must not be lost, so a changed screen is
// only reported; the canvas follows the engine's screen change where one is announced.
void WindowManager::OnApplicationPause(bool paused) {
  eng::Log::Info(std::string("OnApplicationPause fired: ") + (paused ? "True" : "False"));
  if (paused || previousScreenResolution == eng::Vec2Int{0, 0}) return;
  const eng::ScreenFacts& screen = eng::Engine::Current()->screen();
  if (previousScreenResolution == eng::Vec2Int{screen.width, screen.height}) return;
  eng::Log::Warning("WindowManager: the screen is " + SizeText(screen.width, screen.height) + " on resuming, " +
                    SizeText(previousScreenResolution.x, previousScreenResolution.y) + " at start");
}

void WindowManager::QuitApplication() {
  eng::Log::Info("Quit Application");
  eng::Settings::Save();
  eng::Engine::Current()->RequestClose();
}
