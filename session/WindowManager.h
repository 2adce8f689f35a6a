// The screen manager: which screen is shown and what the user is doing on it, the four screen
// events, the transition triggers, the input-blocking panel, the back key, the tool toggles of the
// canvas, the button backgrounds that follow a near-white colour, web and store links, and quitting.
// A switch changes the state, plays the transition (or, without an animator, turns the screen roots
// on and off itself) and raises the events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace eng {
class Animator;
class GameObject;
class Image;
class ScrollRect;
class Sprite;
class Toggle;
}  // namespace eng

class InitColoringpageIndex;
class LineDrawer;
class ShowExtendBar;
class ShowSelectBar;

// At namespace scope, so the canvas's headers can name them with a declaration alone.
enum class ScreenType : int32_t {
  index = 0,
  canvas = 1,
  selectcoloringpage = 2,
  selectsaveddrawingpage = 3,
  MandalCreator = 4
};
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
  // The triggers of windowNavigation.
  static constexpr const char* TRIGGER_SHOW_INDEX = "trgShowIndex";
  static constexpr const char* TRIGGER_SHOW_CANVAS = "trgShowCanvas";
  static constexpr const char* TRIGGER_SHOW_COLORINGPAGES = "trgShowColoringpages";
  // Background of the override buttons while a near-white colour is selected.
  static constexpr eng::Color WHITE_SELECTED_BACKGROUND{0.7f, 0.7f, 0.7f, 1};

  // Scene references, set by the scene builder; absent ones are skipped.
  eng::GameObject* indexScreenRoot = nullptr;
  eng::GameObject* canvasScreenRoot = nullptr;
  eng::Animator* windowNavigation = nullptr;
  eng::GameObject* BlockAllUserInputPanel = nullptr;
  eng::Toggle* LineButton = nullptr;
  eng::Toggle* FillButton = nullptr;
  eng::Toggle* StampButton = nullptr;
  eng::Toggle* EraserButton = nullptr;
  eng::Toggle* TextButton = nullptr;
  ShowExtendBar* extendBar = nullptr;
  // The tools without tints or line styles close the extend bar (the canvas cannot reach it).
  void HideExtendBar();
  // Which of the colour, stamp and font bars stands up ("colorbar", "stampbar", "fontbar").
  ShowSelectBar* selectBar = nullptr;
  void DoShowBar(const std::string& bar);
  // The stamp and font bars' scroll views, which hint once that they scroll.
  eng::ScrollRect* stampBarScroll = nullptr;
  eng::ScrollRect* fontBarScroll = nullptr;
  static constexpr eng::Vec2 STAMP_HINT_POSITION{0.13f, 0};
  static constexpr eng::Vec2 TEXT_HINT_POSITION{1, 0};
  static constexpr eng::Vec2 SCROLL_HINT_VELOCITY{8000, 0};
  static constexpr float SCROLL_HINT_DELAY = 0.75f;
  // The stamp bar's hint shows again after every switch to the canvas, the font bar's once a run.
  void StartStampBarScrollHint();
  void StartTextBarScrollHint();
  eng::GameObject* FunctionBarCreatorTools = nullptr;
  eng::GameObject* SelectBarCreatorTools = nullptr;
  eng::GameObject* FunctionBarColoringTools = nullptr;
  eng::GameObject* SelectBarColoringTools = nullptr;
  eng::GameObject* MandalaCreationHelperLines = nullptr;
  // The UI images that preview the brush, and the line tool whose width the line size sets.
  std::vector<eng::Image*> GuiLineTextures;
  LineDrawer* lineDrawer = nullptr;
  std::vector<eng::Image*> BackgroundsWhiteColorOverride;
  eng::Image* backgroundGradientSettingButton = nullptr;
  eng::Image* backgroundLineSettingsColor = nullptr;
  eng::Color buttonBackgroundColor = WHITE_SELECTED_BACKGROUND;
  eng::GameObject* designButton = nullptr;
  // The promotional popup at closing, offered by a back press on the index; whoever shows such a
  // popup sets it. While it leaves a popup open, the back key closes that popup instead of quitting.
  std::function<void()> offerClosingPopup;

  void Start() override;
  // The device's back key (Escape on the desktop).
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

  ScreenType ActiveScreen() const { return activeScreen; }
  ScreenName CurrentScreenName() const { return screenName; }
  ScreenName LastScreenName() const { return lastScreenName; }
  void SetCurrentScreenName(ScreenName name);

  void SwitchToPage(ScreenType nextScreen);
  // The index's buttons and navigation toggles.
  void BtnHome();
  void BtnSavedColoringPages();
  void BtnColoringPagesOverview();
  void BtnMysteryPage();
  void BtnMandalaCreator();
  void SwitchToIndex(bool activated);
  void SwitchToSelectColoringScreen(bool activated);
  void SwitchToSavedScreen(bool activated);
  // Leaving the canvas for the index (the home button, the back key).
  void CanvasToIndex();
  void GotoIndexScreen();
  // Back on the canvas with the drawing as it was, under the screen name it was coloured on.
  void ReturnToCanvas(ScreenName coloringScreen);

  void BlockAllUserInput(bool block);
  bool InputBlocked() const;
  // Turns the tool toggles off, then the one named "Line", "Stamp", "Fill", "Eraser" or "Text" on;
  // shows or hides the extend bar.
  void ActivateDrawingToolButton(const std::string& ActiveTool, bool boolShowExtendBar);
  // The creator's bars and guide lines on and the colouring bars off, or the reverse.
  void SetGuiForMandalaCreation(bool MandalaCreationEnabled);
  // Every brush preview shows `tex`.
  void SetLineTextures(const std::shared_ptr<eng::Sprite>& tex);
  // Every brush preview is scaled to percentage / 100; the line tool's relative width becomes it.
  void SetLineSizePercentage(float percentage);
  void SetButtonbackgroundsOnWhiteColor(bool boolWhiteselected);
  void setBackgroundOnGradientSelectionButtonsOnWhiteColor(bool boolWhiteSelected);
  // Shows the index's design button as the stored setting says.
  void SetDesignButtonOnIndex();
  void SetMyWorkTextActive(bool isActive) { myWorkTextActive = isActive; }
  bool MyWorkTextActive() const { return myWorkTextActive; }

  // Hands an https link to the desktop's handler (anything else is refused with a log line), then
  // closes all popups. True when the handler was started.
  bool OpenUrl(const std::string& URL);
  // The store's web page of another app, with this app as the referrer; a name that is not a
  // package id is refused with a log line. Then as OpenUrl.
  bool OpenAppStore(const std::string& packageName);
  // Saves the stored settings and asks the app to close (the open drawing is saved by its close).
  void QuitApplication();

  static const char* Name(ScreenType type);
  static const char* Name(ScreenName name);
  // The index of the scene; null when the scene has none.
  static InitColoringpageIndex* IndexInScene();

 private:
  eng::Routine RaiseIndexAnimationFinished();
  eng::Routine ScrollHint(eng::ScrollRect* bar, eng::Vec2 position, bool* shown);
  void PlayTransition(const char* trigger);
  void ShowScreenRoots(ScreenType screen);
  // One back press, with the focus already checked; `repeated` when it follows the previous press
  // within BACK_PRESS_REPEAT_FRAMES.
  void PressBack(bool repeated);
  void BackOnTheIndex(bool repeated);

  // Back presses this close together count as one, so a double press on the index does not quit.
  static constexpr uint64_t BACK_PRESS_REPEAT_FRAMES = 10;

  eng::RoutineHandle indexAnimation;
  std::optional<uint64_t> lastFrameBackbuttonPressed;
  bool hasFocus = true;
  bool CloseByBackButtonTried = false;
  bool myWorkTextActive = false;
  bool stampHintShown = false;
  bool textHintShown = false;
  eng::Vec2Int previousScreenResolution{0, 0};
  ScreenType activeScreen = ScreenType::index;
  ScreenName screenName = ScreenName::Index;
  ScreenName lastScreenName = ScreenName::Index;
};
