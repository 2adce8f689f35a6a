// First-use hints on the colouring screen: the hand points at the palette button, swipes along
// the colour bar, taps a tint and the gradient button, one hint at a time. A hint ends when the
// user does what it shows, or after 15 seconds; finished hints are stored and never shown again.
// Any screen change or popup stops the hint; it is sought again when the canvas becomes drawable
// or the popup closes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class HandManager;
enum class PopupType : int32_t;
enum class ScreenType : int32_t;

class TutorialManager : public Singleton<TutorialManager> {
 public:
  enum class Tutorial : int32_t { None = 0, ColorPaletteButton = 1, ColorPaletteSwipe = 2, ColorPaletteExtended = 3, GradientButton = 4 };

  static constexpr float DEFAULT_AFTER_TIME_CLOSE_TUTORIAL = 15.0f;
  static constexpr float DEFAULT_TIME_START_TUTORIAL_AFTER_SCREENCHANGE = 1.0f;
  static constexpr float TIME_START_NEXT_TUTORIAL = 0.7f;
  // Installations first made by this build or an older one never see the hints.
  static constexpr int LAST_BUILD_WITHOUT_TUTORIALS = 12;
  static inline const std::string TUTORIALS_FINISHED_KEY = "TutorialsFinished";
  static constexpr char FINISHED_SEPARATOR = ';';

  // The scene objects the hints point at, found by these names when the scene leaves them unset.
  static constexpr const char* COLOR_PALETTE_BUTTON_NAME = "ColorPalette";
  static constexpr const char* COLOR_PALETTE_BAR_NAME = "PencilScrollView";
  static constexpr const char* EXTENDED_COLOR_SELECT_NAME = "ColorTintSelector";
  static constexpr const char* GRADIENT_BUTTON_NAME = "GradientSettings";

  static constexpr float PALETTE_BUTTON_ROTATION = 20;
  static constexpr float SWIPE_ROTATION = 10;
  static constexpr float TINT_ROTATION = -20;
  static constexpr float GRADIENT_ROTATION = -20;
  static constexpr float HAND_SIZE_PERCENT = 80;
  static constexpr float SWIPE_SECONDS = 1;
  // The swipe runs along the bar's middle, this share of its width in from either end.
  static constexpr float SWIPE_INSET = 0.1f;

  // Scene data.
  eng::Ref<HandManager> handManager;
  eng::Ref<eng::GameObject> colorPaletteButton;
  eng::Ref<eng::GameObject> colorPaletteColorBar;
  eng::Ref<eng::GameObject> colorPaletteExtendedColorSelect;
  eng::Ref<eng::GameObject> gradientButton;
  // Whether the colouring screen shows; unset, the screen manager is asked.
  std::function<bool()> isCanvasShown;

  Tutorial currentActiveTutorial = Tutorial::None;
  eng::RoutineHandle tutorialRoutine;

  static const char* NameOf(Tutorial tutorial);
  // "TutorialsFinished" split at ";": only a whole, exact name counts.
  static bool IsTutorialFinished(Tutorial tutorial);
  static void StoreTutorialAsFinished(Tutorial tutorial);
  static bool AllTutorialsAreFinished();
  // The gradient settings button tells where it is, since it is built apart from the colour bar.
  static void SetGradientButton(eng::GameObject* button);

  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  void StopTutorial();
  void LookForTutorialToStart(Tutorial lastTutorial);
  void HandleEndTutorial(Tutorial tutorial);
  Tutorial CheckForNextTutorial(Tutorial lastUsedTutorial);
  eng::Routine ShowTutorial(Tutorial tutorialToShow, float waitTime);
  void ShowColorPaletteButtonTutorial();
  void ShowColorPaletteSwipeTutorial();
  void ShowColorPaletteExtendedTutorial();
  void ShowGradientButtonTutorial();
  // Stops the hint shown as `shownHint` (a later hint keeps its own time).
  eng::Routine StopTutorialAfterSeconds(float seconds, uint64_t shownHint);

  // `button` is an InputKeyManager::Buttons value.
  void UserPressedButton(int32_t button);
  void TutorialHandlingOnOpenPopup(PopupType popup);
  void TutorialHandlingBeforeScreenChange(ScreenType from, ScreenType to);
  void TutorialHandlingAfterScreenChange();
  void UnsubscribeToAllEvents();

  // Whether the manager still listens (false once every hint is finished, or when hints are off).
  bool listening() const { return listening_; }

 private:
  void FindSceneObjects();
  void SubscribeToEvents();
  void AttachAfterClosePopup();
  void DetachAfterClosePopup();
  void StopTutorialIf(Tutorial a, Tutorial b = Tutorial::None);
  // Marks the hint as shown now and starts its time limit.
  void BeginShow(Tutorial tutorial);
  eng::GameObject* GradientButtonObject() const;
  bool CanvasShown() const;
  static eng::Vec3 CentreOf(const eng::GameObject* object);

  bool listening_ = false;
  bool afterCloseAttached_ = false;
  uint64_t shownHint_ = 0;  // counts the hints shown, so each time limit knows its own
};
