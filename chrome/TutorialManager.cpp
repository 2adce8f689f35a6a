/*
 * Runs the first-use hints as a small state machine in which currentActiveTutorial names the hint
 * that is waiting or showing. When drawing is enabled or a popup closes, LookForTutorialToStart
 * claims the next hint through CheckForNextTutorial and starts ShowTutorial, which waits, places
 * the hand and starts a time limit. Button presses reach UserPressedButton, which stores hints as
 * finished and may chain to the next one. A hint that only times out is not stored, so it can come
 * back later.
 */
#include "chrome/TutorialManager.h"

#include <array>

#include "canvas/DrawerMain.h"
#include "canvas/InputKeyManager.h"
#include "catalogue/RemoteSettings.h"
#include "chrome/Analytics.h"
#include "chrome/HandManager.h"
#include "chrome/PopupManager.h"
#include "chrome/TutorialBumb.h"
#include "persistence/AppSettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Toggle.h"
#include "session/WindowManager.h"

namespace {

using Tutorial = TutorialManager::Tutorial;
using Buttons = InputKeyManager::Buttons;

// The hints that must all be stored before the manager stops listening. A new hint has to be added
// here too, or AllTutorialsAreFinished would return true without it.
constexpr std::array<Tutorial, 4> kAllTutorials = {Tutorial::ColorPaletteButton, Tutorial::ColorPaletteSwipe,
                                                   Tutorial::ColorPaletteExtended, Tutorial::GradientButton};

// The tool toggles that pulse until first used, and their priorities: the brush first.
struct PulsedControl {
  const char* name;
  int priority;
};
constexpr PulsedControl kPulsedControls[] = {{"Brush", 2}, {"Eraser", 1}};

// Kept outside the manager because SetGradientButton is static, so the button can register whether
// or not a manager exists yet.
eng::Ref<eng::GameObject> registeredGradientButton;

void FindIfUnset(eng::Ref<eng::GameObject>& field, const char* name) {
  if (!field) field = eng::GameObject::FindIncludingInactive(name);
}

// An object that already has a tutorialBumb is skipped, so it gets neither a second pulse nor a
// second listener.
void AttachPulseHints() {
  for (const PulsedControl& control : kPulsedControls) {
    eng::GameObject* object = eng::GameObject::FindIncludingInactive(control.name);
    if (!object || object->GetComponent<tutorialBumb>()) continue;
    auto* pulse = object->AddComponent<tutorialBumb>();
    pulse->priority = control.priority;
    if (auto* toggle = object->GetComponent<eng::Toggle>()) {
      // The listener keeps a Ref and tests it before use, as the toggle may outlive the pulse.
      // Only switching the toggle on counts as use.
      eng::Ref<tutorialBumb> pulseRef = pulse;
      toggle->onValueChanged.Add([pulseRef](bool on) {
        if (on && pulseRef) pulseRef->endTutorial();
      });
    }
  }
}

}  // namespace

// These names are what the stored list holds. Changing one would make a finished hint count as
// unfinished again, and a name must not contain the separator.
const char* TutorialManager::NameOf(Tutorial tutorial) {
  switch (tutorial) {
    case Tutorial::None: return "None";
    case Tutorial::ColorPaletteButton: return "ColorPaletteButton";
    case Tutorial::ColorPaletteSwipe: return "ColorPaletteSwipe";
    case Tutorial::ColorPaletteExtended: return "ColorPaletteExtended";
    case Tutorial::GradientButton: return "GradientButton";
  }
  return "None";
}

bool TutorialManager::IsTutorialFinished(Tutorial tutorial) {
  const std::string finished = eng::Settings::GetString(TUTORIALS_FINISHED_KEY);
  const std::string_view name = NameOf(tutorial);
  // Walks the list entry by entry. With "ColorPaletteButton;ColorPaletteSwipe;" the first
  // separator is at 18, so the first 18 characters are compared and 19 are dropped before the next
  // round.
  std::string_view rest = finished;
  while (!rest.empty()) {
    size_t end = rest.find(FINISHED_SEPARATOR);
    if (rest.substr(0, end) == name) return true;
    // A last entry without a separator ends the walk. Going on would add 1 to npos, which wraps to
    // 0, so nothing would be removed and the loop would not end.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

void TutorialManager::StoreTutorialAsFinished(Tutorial tutorial) {
  // None is not stored, and a name already in the list is not added again, so the analytics event
  // is sent only when a hint is newly finished.
  if (tutorial == Tutorial::None || IsTutorialFinished(tutorial)) return;
  Analytics::LogEvent("tutorial_finished", {"name", NameOf(tutorial)});
  eng::Settings::SetString(TUTORIALS_FINISHED_KEY,
                           eng::Settings::GetString(TUTORIALS_FINISHED_KEY) + NameOf(tutorial) + FINISHED_SEPARATOR);
}

bool TutorialManager::AllTutorialsAreFinished() {
  for (Tutorial tutorial : kAllTutorials)
    if (!IsTutorialFinished(tutorial)) return false;
  return true;
}

void TutorialManager::SetGradientButton(eng::GameObject* button) { registeredGradientButton = button; }

// The scene's own reference wins over the registered button. It is resolved at each call, so a
// button registered after Start is still found.
eng::GameObject* TutorialManager::GradientButtonObject() const {
  return gradientButton ? gradientButton.get() : registeredGradientButton.get();
}

void TutorialManager::Start() {
  // Comes before the early return below, so the tool toggles pulse even when the hand hints are
  // off.
  AttachPulseHints();
  // Each of these conditions leaves the manager unsubscribed, with listening_ false. A first
  // install at build 12 gets no hints, one at build 13 can.
  if (AllTutorialsAreFinished() || AppSettings::BuildVersionFirstInstall() <= LAST_BUILD_WITHOUT_TUTORIALS ||
      !RemoteSettings::Settings().show_tutorial)
    return;
  FindSceneObjects();
  currentActiveTutorial = Tutorial::None;
  SubscribeToEvents();
}

void TutorialManager::OnDestroy() {
  UnsubscribeToAllEvents();
  Singleton<TutorialManager>::OnDestroy();
}

void TutorialManager::FindSceneObjects() {
  FindIfUnset(colorPaletteButton, COLOR_PALETTE_BUTTON_NAME);
  FindIfUnset(colorPaletteColorBar, COLOR_PALETTE_BAR_NAME);
  FindIfUnset(colorPaletteExtendedColorSelect, EXTENDED_COLOR_SELECT_NAME);
  if (!gradientButton && !registeredGradientButton) FindIfUnset(gradientButton, GRADIENT_BUTTON_NAME);
  // The hand is built under the root canvas of the palette button. If there is no button or
  // canvas, handManager stays empty and the hints run their course without a hand.
  if (handManager || !colorPaletteButton) return;
  if (eng::Canvas* canvas = eng::Canvas::RootOf(*colorPaletteButton->transform()))
    handManager = HandManager::Build(canvas->transform());
}

void TutorialManager::SubscribeToEvents() {
  // Handlers are added with `this` as their key, which is how UnsubscribeToAllEvents removes them.
  // A new subscription needs a matching Remove there, since the lambdas capture `this`.
  listening_ = true;
  if (InputKeyManager* keys = InputKeyManager::Instance())
    keys->OnButtonPressed.Add([this](Buttons button) { UserPressedButton(static_cast<int32_t>(button)); }, this);
  WindowManager::OnBeforeScreenChange.Add(
      [this](ScreenType from, ScreenType to) { TutorialHandlingBeforeScreenChange(from, to); }, this);
  PopupManager::OnBeforeOpenPopup.Add([this](PopupType popup) { TutorialHandlingOnOpenPopup(popup); }, this);
  DrawerMain::OnDrawInputEnabled.Add([this] { TutorialHandlingAfterScreenChange(); }, this);
}

void TutorialManager::UnsubscribeToAllEvents() {
  // OnDestroy also comes here after the last hint has already unsubscribed, and then there is
  // nothing left to remove.
  if (!listening_) return;
  listening_ = false;
  // The key manager may be gone by the time this one is destroyed, so its instance is asked for
  // again.
  if (InputKeyManager* keys = InputKeyManager::Instance()) keys->OnButtonPressed.Remove(this);
  WindowManager::OnBeforeScreenChange.Remove(this);
  PopupManager::OnBeforeOpenPopup.Remove(this);
  DrawerMain::OnDrawInputEnabled.Remove(this);
  DetachAfterClosePopup();
}

void TutorialManager::AttachAfterClosePopup() {
  PopupManager* popups = PopupManager::Instance();
  if (!popups) return;
  popups->afterClosePopup.Add([this] { TutorialHandlingAfterScreenChange(); }, this);
  afterCloseAttached_ = true;
}

void TutorialManager::DetachAfterClosePopup() {
  if (!afterCloseAttached_) return;
  afterCloseAttached_ = false;
  if (PopupManager* popups = PopupManager::Instance()) popups->afterClosePopup.Remove(this);
}

void TutorialManager::TutorialHandlingAfterScreenChange() {
  // This handler also serves as the popup-close listener, so it detaches that first: one opened
  // popup leads to one search, not one after every later close.
  DetachAfterClosePopup();
  if (CanvasShown()) LookForTutorialToStart(Tutorial::None);
}

void TutorialManager::TutorialHandlingOnOpenPopup(PopupType) {
  StopTutorial();
  AttachAfterClosePopup();
}

void TutorialManager::TutorialHandlingBeforeScreenChange(ScreenType, ScreenType) { StopTutorial(); }

void TutorialManager::LookForTutorialToStart(Tutorial lastTutorial) {
  // A hint that is waiting or showing keeps its place; a new search must not replace it.
  if (currentActiveTutorial != Tutorial::None) return;
  PopupManager* popups = PopupManager::Instance();
  if (popups && popups->IsPopupOpen()) {
    // An open popup puts the search off until it closes.
    AttachAfterClosePopup();
    return;
  }
  Tutorial next = CheckForNextTutorial(lastTutorial);
  if (next == Tutorial::None) return;
  // The old routine is stopped before its handle is overwritten, since afterwards StopTutorial
  // could no longer reach it.
  StopRoutine(tutorialRoutine);
  tutorialRoutine = StartRoutine(ShowTutorial(next, DEFAULT_TIME_START_TUTORIAL_AFTER_SCREENCHANGE));
}

// Not a plain query: a hint that is returned is also claimed in currentActiveTutorial, before its
// delay has run. The caller must start ShowTutorial for it, or the claim would block further
// searches until StopTutorial clears it.
TutorialManager::Tutorial TutorialManager::CheckForNextTutorial(Tutorial lastUsedTutorial) {
  Tutorial next = Tutorial::None;
  if (lastUsedTutorial == Tutorial::ColorPaletteSwipe && !IsTutorialFinished(Tutorial::ColorPaletteExtended)) {
    next = Tutorial::ColorPaletteExtended;
  } else if (lastUsedTutorial == Tutorial::ColorPaletteButton) {
    // After the palette button only the two hints that follow it are considered. If both are
    // finished the result is None, and the gradient hint waits for another search.
    if (!IsTutorialFinished(Tutorial::ColorPaletteSwipe)) next = Tutorial::ColorPaletteSwipe;
    else if (!IsTutorialFinished(Tutorial::ColorPaletteExtended)) next = Tutorial::ColorPaletteExtended;
  } else if (!IsTutorialFinished(Tutorial::ColorPaletteButton)) {
    next = Tutorial::ColorPaletteButton;
  } else {
    eng::GameObject* gradient = GradientButtonObject();
    // The gradient button must be visible in the hierarchy, or the hand would point at something
    // the user can't see.
    if (!IsTutorialFinished(Tutorial::GradientButton) && gradient && gradient->activeInHierarchy())
      next = Tutorial::GradientButton;
  }
  if (next != Tutorial::None) currentActiveTutorial = next;
  return next;
}

eng::Routine TutorialManager::ShowTutorial(Tutorial tutorialToShow, float waitTime) {
  // StopTutorial stops this routine, so a hint cancelled during the wait does not appear.
  co_await eng::WaitSeconds{waitTime};
  switch (tutorialToShow) {
    case Tutorial::ColorPaletteButton: ShowColorPaletteButtonTutorial(); break;
    case Tutorial::ColorPaletteSwipe: ShowColorPaletteSwipeTutorial(); break;
    case Tutorial::ColorPaletteExtended: ShowColorPaletteExtendedTutorial(); break;
    case Tutorial::GradientButton: ShowGradientButtonTutorial(); break;
    case Tutorial::None: eng::Log::Warning("tutorial functionality not added"); break;
  }
}

void TutorialManager::BeginShow(Tutorial tutorial) {
  currentActiveTutorial = tutorial;
  if (HandManager* hand = handManager.get()) hand->Show();
  // The raised number ties the time limit to this hint. If hint 1 is followed by hint 2, the
  // routine holding 1 sees that shownHint_ is 2 and ends without touching the newer hint.
  StartRoutine(StopTutorialAfterSeconds(DEFAULT_AFTER_TIME_CLOSE_TUTORIAL, ++shownHint_));
}

void TutorialManager::ShowColorPaletteButtonTutorial() {
  eng::Log::Info("Tutorial: Show colorpalette Tutorial");
  BeginShow(Tutorial::ColorPaletteButton);
  if (HandManager* hand = handManager.get())
    hand->AnimationDoTap(CentreOf(colorPaletteButton.get()), PALETTE_BUTTON_ROTATION, HAND_SIZE_PERCENT, false);
}

void TutorialManager::ShowColorPaletteSwipeTutorial() {
  eng::Log::Info("Tutorial: Show colorpalette Tutorial");
  BeginShow(Tutorial::ColorPaletteSwipe);
  HandManager* hand = handManager.get();
  eng::GameObject* bar = colorPaletteColorBar.get();
  // BeginShow has already run, so even without a bar the hint stays active until it is finished,
  // stopped or timed out.
  if (!hand || !bar) return;
  // Corner 0 is the lower left, 1 the upper left and 3 the lower right. For a bar from (100, 20)
  // to (600, 80) the width is 500 and the inset 50, so the swipe runs from (150, 50) to (550, 50).
  std::array<eng::Vec3, 4> corners = bar->transform()->GetWorldCorners();
  const float width = corners[3].x - corners[0].x;
  const float height = corners[1].y - corners[0].y;
  const eng::Vec3 start{corners[0].x + SWIPE_INSET * width, corners[0].y + 0.5f * height, 0};
  const eng::Vec3 end{corners[3].x - SWIPE_INSET * width, corners[0].y + 0.5f * height, 0};
  eng::Log::Info("Bar height: " + std::to_string(height));
  eng::Log::Info("Bar start pos: (" + std::to_string(start.x) + ", " + std::to_string(start.y) + ")");
  eng::Log::Info("Bar corner left bottom: (" + std::to_string(corners[0].x) + ", " + std::to_string(corners[0].y) + ")");
  hand->SetDragHorizontalLoop(start, end, SWIPE_ROTATION, HAND_SIZE_PERCENT, false, SWIPE_SECONDS);
}

void TutorialManager::ShowColorPaletteExtendedTutorial() {
  eng::Log::Info("Tutorial: Show colorpalette Tutorial");
  BeginShow(Tutorial::ColorPaletteExtended);
  if (HandManager* hand = handManager.get())
    hand->AnimationDoTap(CentreOf(colorPaletteExtendedColorSelect.get()), TINT_ROTATION, HAND_SIZE_PERCENT, false);
}

void TutorialManager::ShowGradientButtonTutorial() {
  eng::Log::Info("Tutorial: Show Gradient Tutorial");
  BeginShow(Tutorial::GradientButton);
  if (HandManager* hand = handManager.get())
    hand->AnimationDoTap(CentreOf(GradientButtonObject()), GRADIENT_ROTATION, HAND_SIZE_PERCENT, true);
}

// Real time, so a hint lasts as long on the clock as it looks.
eng::Routine TutorialManager::StopTutorialAfterSeconds(float seconds, uint64_t shownHint) {
  const double start = eng::Time::realtimeSinceStartup();
  while (shownHint == shownHint_ && currentActiveTutorial != Tutorial::None &&
         eng::Time::realtimeSinceStartup() - start < seconds)
    co_await eng::NextFrame{};
  // The loop also ends when the hint was stopped or replaced, so both conditions are tested again
  // and only a real timeout stops the hint.
  if (shownHint == shownHint_ && currentActiveTutorial != Tutorial::None) StopTutorial();
}

// Clears the claim without storing the hint, so a later search may pick it again. The time-limit
// routine is not stopped here; it ends by itself when it next finds no active hint or a newer
// number.
void TutorialManager::StopTutorial() {
  currentActiveTutorial = Tutorial::None;
  StopRoutine(tutorialRoutine);
  if (HandManager* hand = handManager.get()) hand->Hide();
}

void TutorialManager::StopTutorialIf(Tutorial a, Tutorial b) {
  // The test for None matters because `b` defaults to None: without it, a call with one hint would
  // match the idle state.
  if (currentActiveTutorial != Tutorial::None && (currentActiveTutorial == a || currentActiveTutorial == b))
    StopTutorial();
}

void TutorialManager::UserPressedButton(int32_t button) {
  switch (static_cast<Buttons>(button)) {
    case Buttons::ComplexColorPaletteSetVisible: HandleEndTutorial(Tutorial::ColorPaletteButton); break;
    case Buttons::ComplexColorPaletteSetInVisible:
      // Closing the palette only stops its hints. They are not stored, as the user has not yet
      // done what they show.
      StopTutorialIf(Tutorial::ColorPaletteSwipe, Tutorial::ColorPaletteExtended);
      break;
    case Buttons::ColorPaletteHitColor:
      // Picking a colour counts the opening step as done too, so a user who got here without the
      // hint is not shown it later.
      StoreTutorialAsFinished(Tutorial::ColorPaletteButton);
      HandleEndTutorial(Tutorial::ColorPaletteSwipe);
      break;
    case Buttons::ColorPaletteExtendedHitColor:
      StoreTutorialAsFinished(Tutorial::ColorPaletteButton);
      StoreTutorialAsFinished(Tutorial::ColorPaletteSwipe);
      HandleEndTutorial(Tutorial::ColorPaletteExtended);
      break;
    case Buttons::Gradient: HandleEndTutorial(Tutorial::GradientButton); break;
    case Buttons::SelectBarSetInVisible: StopTutorialIf(Tutorial::GradientButton, Tutorial::ColorPaletteButton); break;
    case Buttons::FillSettingsSetInVisible: StopTutorialIf(Tutorial::GradientButton); break;
    case Buttons::FillSettingsSetVisible:
      if (currentActiveTutorial == Tutorial::None) LookForTutorialToStart(Tutorial::None);
      break;
  }
}

// Called for a hint's action whether or not that hint is showing. If ColorPaletteButton is showing
// and is the first to be finished, it is stored and stopped, ColorPaletteSwipe is claimed, and its
// hand appears after 0.7 seconds.
void TutorialManager::HandleEndTutorial(Tutorial tutorial) {
  StoreTutorialAsFinished(tutorial);
  if (currentActiveTutorial == tutorial) StopTutorial();
  // Another hint is still waiting or showing; it goes on, and nothing is chained.
  if (currentActiveTutorial != Tutorial::None) return;
  Tutorial next = CheckForNextTutorial(tutorial);
  if (next == Tutorial::None) {
    // None can also mean that the gradient button is hidden or a hint is left for later, so
    // listening ends only when every hint is stored.
    if (AllTutorialsAreFinished()) UnsubscribeToAllEvents();
    return;
  }
  StopRoutine(tutorialRoutine);
  tutorialRoutine = StartRoutine(ShowTutorial(next, TIME_START_NEXT_TUTORIAL));
}

bool TutorialManager::CanvasShown() const {
  if (isCanvasShown) return isCanvasShown();
  WindowManager* windows = WindowManager::Instance();
  return windows && windows->ActiveScreen() == ScreenType::canvas;
}

eng::Vec3 TutorialManager::CentreOf(const eng::GameObject* object) {
  if (!object) return {};
  std::array<eng::Vec3, 4> corners = object->transform()->GetWorldCorners();
  // The midpoint of two opposite corners: (10, 20) and (30, 60) give (20, 40).
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, 0};
}
