// The screen manager: which screen is shown and what the user is doing on it, the four screen
// events, the input-blocking panel, the back key and the tool toggles of the canvas. A switch
// changes the state, turns the canvas screen's root on or off and raises the events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "platform/Event.h"
#include "platform/Routine.h"

namespace eng {
class GameObject;
class Toggle;
}  // namespace eng

// At namespace scope, so the canvas's headers can name them with a declaration alone.
enum class ScreenType : int32_t { index = 0, canvas = 1, selectcoloringpage = 2, selectsaveddrawingpage = 3, MandalCreator = 4 };
enum class ScreenName : int32_t {
  Index = 0,
  Mystery = 1,
  Gallery = 2,
  MandalaCreator = 3,
  ColoringSelector = 4,
  EmptyColoringPage = 5,
  NormalColoring = 6,
};

class WindowManager : public Singleton<WindowManager> {
 public:
  using ScreenType = ::ScreenType;
  using ScreenName = ::ScreenName;

  static inline eng::Event<ScreenType, ScreenType> OnBeforeScreenChange;
  static inline eng::Event<ScreenType, ScreenType> OnAfterScreenChange;
  static inline eng::Event<ScreenName, ScreenName> OnAfterScreenChangeAnimation;
  static inline eng::Event<ScreenName> OnScreenNameChange;

  // Seconds after a switch to the index before its animation counts as finished.
  static constexpr float INDEX_ANIMATION_SECONDS = 2;

  // Scene references, set by the scene builder.
  eng::GameObject* canvasScreenRoot = nullptr;
  eng::GameObject* BlockAllUserInputPanel = nullptr;
  eng::Toggle* FillButton = nullptr;

  // The device's back key (Escape on the desktop).
  void Update() override;
  // Saves the stored settings and asks the app to close (the open drawing is saved by its close).
  void QuitApplication();

  ScreenType ActiveScreen() const { return activeScreen; }
  ScreenName CurrentScreenName() const { return screenName; }
  ScreenName LastScreenName() const { return lastScreenName; }
  void SetCurrentScreenName(ScreenName name);

  void SwitchToPage(ScreenType nextScreen);
  // Leaving the canvas for the index (the home button, the back key).
  void CanvasToIndex();
  void GotoIndexScreen();
  // Back on the canvas with the drawing as it was, under the screen name it was coloured on.
  void ReturnToCanvas(ScreenName coloringScreen);
  void BlockAllUserInput(bool block);
  bool InputBlocked() const;
  // Turns the tool toggles off, then the one named "Line", "Stamp", "Fill", "Eraser" or "Text" on.
  void ActivateDrawingToolButton(const std::string& ActiveTool, bool boolShowExtendBar);

  static const char* Name(ScreenType type);
  static const char* Name(ScreenName name);

 private:
  eng::Routine RaiseIndexAnimationFinished();

  // Back presses this close together count as one, so a double press on the index does not quit.
  static constexpr uint64_t BACK_PRESS_REPEAT_FRAMES = 10;

  eng::RoutineHandle indexAnimation;
  std::optional<uint64_t> lastFrameBackbuttonPressed;
  ScreenType activeScreen = ScreenType::index;
  ScreenName screenName = ScreenName::Index;
  ScreenName lastScreenName = ScreenName::Index;
};
