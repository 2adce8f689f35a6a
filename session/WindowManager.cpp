#include "session/WindowManager.h"

#include <string>

#include "canvas/DrawerMain.h"
#include "chrome/PopupManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/ui/Toggle.h"

// With a popup open the back key closes it; on the canvas it leaves the drawing; on the index it
// closes the app, unless it follows the previous press within a few frames.
void WindowManager::Update() {
  eng::Engine* engine = eng::Engine::Current();
  if (!engine->input().GetKeyDown(eng::Key::Back)) return;
  eng::Log::Info("WindowManager: BackButton");
  const uint64_t frame = engine->frameCount();
  const bool repeated = lastFrameBackbuttonPressed && frame - *lastFrameBackbuttonPressed <= BACK_PRESS_REPEAT_FRAMES;
  lastFrameBackbuttonPressed = frame;
  PopupManager* popups = PopupManager::Instance();
  if (popups->IsPopupOpen())
    popups->CloseAllPopups();
  else if (activeScreen == ScreenType::canvas)
    CanvasToIndex();
  else if (activeScreen == ScreenType::index && !repeated)
    QuitApplication();
}

void WindowManager::QuitApplication() {
  eng::Log::Info("Quit Application");
  eng::Settings::Save();
  eng::Engine::Current()->RequestClose();
}

// No promotional popup or advert is shown, so leaving goes on at once.
void WindowManager::CanvasToIndex() {
  eng::Log::Info("CanvasToIndex");
  DrawerMain::Instance()->SetDrawingEnabled(false);
  GotoIndexScreen();
}

void WindowManager::GotoIndexScreen() {
  eng::Log::Info("WindowManager: Static GotoIndexScreen");
  SwitchToPage(ScreenType::index);
}

void WindowManager::ReturnToCanvas(ScreenName coloringScreen) {
  SetCurrentScreenName(coloringScreen);
  SwitchToPage(ScreenType::canvas);
  DrawerMain::Instance()->SetDrawingEnabled(true);
}

void WindowManager::SetCurrentScreenName(ScreenName name) {
  if (name == screenName) {
    eng::Log::Info(std::string("CurrentScreenName: no need for change. same...") + Name(name));
    return;
  }
  lastScreenName = screenName;
  screenName = name;
  eng::Log::Info(std::string("CurrentScreenName: new: ") + Name(screenName));
  eng::Log::Info(std::string("CurrentScreenName: last: ") + Name(lastScreenName));
  OnScreenNameChange.Raise(screenName);
}

// A switch ends the index animation of the switch before, which it interrupted.
void WindowManager::SwitchToPage(ScreenType nextScreen) {
  StopRoutine(indexAnimation);
  ScreenType from = activeScreen;
  activeScreen = nextScreen;
  OnBeforeScreenChange.Raise(from, nextScreen);
  bool showsCanvas = nextScreen == ScreenType::canvas || nextScreen == ScreenType::MandalCreator;
  if (canvasScreenRoot) canvasScreenRoot->SetActive(showsCanvas);
  switch (nextScreen) {
    case ScreenType::index:
      SetCurrentScreenName(ScreenName::Index);
      DrawerMain::Instance()->SetDrawingEnabled(false);
      indexAnimation = StartRoutine(RaiseIndexAnimationFinished());
      break;
    case ScreenType::selectcoloringpage:
      SetCurrentScreenName(ScreenName::ColoringSelector);
      eng::Log::Info("WindowManager: select coloring page...");
      break;
    case ScreenType::selectsaveddrawingpage:
      SetCurrentScreenName(ScreenName::Gallery);
      eng::Log::Info("WindowManager: select saved coloring page...");
      break;
    case ScreenType::MandalCreator:
      SetCurrentScreenName(ScreenName::MandalaCreator);
      break;
    case ScreenType::canvas:
      break;
  }
  OnAfterScreenChange.Raise(from, nextScreen);
}

eng::Routine WindowManager::RaiseIndexAnimationFinished() {
  co_await eng::WaitSeconds{INDEX_ANIMATION_SECONDS};
  OnAfterScreenChangeAnimation.Raise(lastScreenName, ScreenName::Index);
}

void WindowManager::BlockAllUserInput(bool block) {
  if (BlockAllUserInputPanel) BlockAllUserInputPanel->SetActive(block);
}

bool WindowManager::InputBlocked() const { return BlockAllUserInputPanel && BlockAllUserInputPanel->activeSelf(); }

// Only the fill tool has a toggle. Turning a toggle on selects its tool through the toggle's own
// binding.
void WindowManager::ActivateDrawingToolButton(const std::string& ActiveTool, bool /*boolShowExtendBar*/) {
  if (!FillButton) return;
  FillButton->SetIsOn(false);
  if (ActiveTool == "Fill") FillButton->SetIsOn(true);
}

const char* WindowManager::Name(ScreenType type) {
  switch (type) {
    case ScreenType::index: return "index";
    case ScreenType::canvas: return "canvas";
    case ScreenType::selectcoloringpage: return "selectcoloringpage";
    case ScreenType::selectsaveddrawingpage: return "selectsaveddrawingpage";
    case ScreenType::MandalCreator: return "MandalCreator";
  }
  return "index";
}

const char* WindowManager::Name(ScreenName name) {
  switch (name) {
    case ScreenName::Index: return "Index";
    case ScreenName::Mystery: return "Mystery";
    case ScreenName::Gallery: return "Gallery";
    case ScreenName::MandalaCreator: return "MandalaCreator";
    case ScreenName::ColoringSelector: return "ColoringSelector";
    case ScreenName::EmptyColoringPage: return "EmptyColoringPage";
    case ScreenName::NormalColoring: return "NormalColoring";
  }
  return "Index";
}
