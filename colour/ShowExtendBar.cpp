/*
 * Opening with a selector goes through ShowSelector, which switches that selector on, the others
 * off, and raises the bar with SetShown. The hiding paths end in SetShown(false), which also hides
 * the primary colour selector of a colour bar in the scene. Colour changes take a separate path:
 * they mark the gradient previews stale and restart a delayed repaint, and the mark stays until
 * that repaint runs, so Start and OnEnable can schedule it again. Tints are computed from one
 * input colour and laid on the buttons in child order.
 */
#include "colour/ShowExtendBar.h"

#include "canvas/DrawerMain.h"
#include "canvas/InputKeyManager.h"
#include "colour/ComplexColorbar.h"
#include "colour/GradientButtonController.h"
#include "colour/PencilImages.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "session/WindowManager.h"

namespace {

void SetActiveIfPresent(const eng::Ref<eng::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// The colour bar only when it is in the scene; asking its instance would create one.
ComplexColorbar* ColourBarInScene() {
  return eng::Engine::Current()->FindComponents<ComplexColorbar>().empty() ? nullptr : ComplexColorbar::Instance();
}

}  // namespace

// From Awake, so the bar hears the dispatcher from the moment it is built, started or not.
void ShowExtendBar::Awake() {
  DrawerMain::OnDrawingModeChange.Add(
      [this](DrawingModes mode) {
        if (mode != DrawingModes::line) SetShown(false);
      },
      this);
  DrawerMain::OnTouchBeginOnDrawing.Add(
      [this] {
        // Touches also begin while the bar is down; without this return each would make
        // SetShown(false) hide the colour bar's primary selector.
        if (!isShown) return;
        eng::Log::Info("DrawerMain. Do some work like closing colorpicker");
        SetShown(false);
      },
      this);
}

void ShowExtendBar::OnDestroy() {
  // The handlers capture this object, so they must go before it does; `this` is the key they were
  // added under.
  DrawerMain::OnDrawingModeChange.Remove(this);
  DrawerMain::OnTouchBeginOnDrawing.Remove(this);
  DrawerMain::afterColorChange.Remove(this);
  Singleton<ShowExtendBar>::OnDestroy();
}

void ShowExtendBar::Start() {
  SetColorsOfColorTintPicker(START_TINT_COLOR);
  DrawerMain::afterColorChange.Add([this] { setColorsOfGradientSelector(); }, this);
  // The mark starts out true, so the first start paints the previews without waiting for a colour
  // change. A repaint already scheduled by OnEnable is replaced, not doubled.
  if (gradientsStale) ScheduleGradientRepaint();
}

void ShowExtendBar::OnEnable() {
  if (gradientsStale) ScheduleGradientRepaint();
}

void ShowExtendBar::SetShown(bool shown) {
  if (extendbarAnimator) extendbarAnimator->SetBool("Up", shown);
  isShown = shown;
  if (shown) {
    // Counted before the event, so a HideAfter called by a listener belongs to this opening.
    ++openings;
    OnExtendbarOpen.Raise();
    return;
  }
  if (ComplexColorbar* bar = ColourBarInScene()) bar->HidePrimaryColorSelector();
}

void ShowExtendBar::ShowSelector(eng::GameObject* selector, ExtendBarModes mode) {
  // A null selector switches off the selectors that exist, and the bar still rises.
  for (const eng::Ref<eng::GameObject>* each : {&lineStyleSelector, &colorTintSelector, &gradientSelector})
    SetActiveIfPresent(*each, each->get() == selector);
  SetShown(true);
  // Written after SetShown, so listeners of OnExtendbarOpen still read the previous mode.
  currentMode = mode;
}

void ShowExtendBar::ShowExtendBarLine(bool doShow) {
  if (doShow) ShowSelector(lineStyleSelector.get(), ExtendBarModes::line);
  else SetShown(false);
}

void ShowExtendBar::ShowExtendBarColor(bool on) {
  if (on) ShowSelector(colorTintSelector.get(), ExtendBarModes::color);
  else SetShown(false);
}

void ShowExtendBar::ShowExtendBarGradient(bool on) {
  if (on) ShowSelector(gradientSelector.get(), ExtendBarModes::gradient);
  else SetShown(false);
}

void ShowExtendBar::HideFromItsButton() {
  if (currentMode == ExtendBarModes::color)
    if (ComplexColorbar* bar = ColourBarInScene()) bar->ToggleHistoryPrimaryColorbar();
  SetShown(false);
}

void ShowExtendBar::toggleExtenbarLine() {
  if (DrawerMain::Instance()->ActiveDrawingMode() == DrawingModes::text) return;
  if (isShown) {
    HideFromItsButton();
    return;
  }
  ShowExtendBarLine(true);
}

void ShowExtendBar::toggleExtenbarGradient() {
  if (DrawerMain::Instance()->ActiveDrawingMode() == DrawingModes::text) return;
  if (isShown) {
    HideFromItsButton();
  } else {
    ShowExtendBarGradient(true);
  }
  // Reported for closing as well as opening, but not in text mode, which returned above.
  InputKeyManager::Instance()->UserPressedButton(InputKeyManager::Buttons::Gradient);
}

void ShowExtendBar::HideAfter(float seconds) {
  if (isShown) StartRoutine(HideLater(seconds, openings));
}

eng::Routine ShowExtendBar::HideLater(float seconds, uint64_t opening) {
  co_await eng::WaitSeconds{seconds};
  // A hide planned during opening 4 is dropped if the bar has been closed and reopened meanwhile,
  // since the count is then 5.
  if (isShown && openings == opening) SetShown(false);
}

void ShowExtendBar::setColorsOfGradientSelector() {
  WindowManager* windows = WindowManager::Instance();
  bool nearWhite = DrawerMain::IsNearWhite(DrawerMain::Instance()->CurColor());
  if (windows && DrawerMain::Instance()->ActiveDrawingMode() == DrawingModes::line)
    windows->setBackgroundOnGradientSelectionButtonsOnWhiteColor(nearWhite);
  // Marked before scheduling, so if the routine is cut off during its wait, the next OnEnable
  // starts another.
  gradientsStale = true;
  ScheduleGradientRepaint();
}

void ShowExtendBar::ScheduleGradientRepaint() {
  // Each call restarts the wait: changes at 0, 0.1 and 0.2 s give a single repaint at about 0.5 s.
  StopRoutine(repaint);
  repaint = StartRoutine(RepaintGradientButtons());
}

eng::Routine ShowExtendBar::RepaintGradientButtons() {
  co_await eng::WaitSeconds{GRADIENT_REPAINT_DELAY};
  gradientsStale = false;
  for (const eng::Ref<gradientButtonController>& button : gradientButtons)
    if (gradientButtonController* live = button.get()) live->ChangeColor();
  // The colour may have changed again while the previews waited.
  if (WindowManager* windows = WindowManager::Instance())
    windows->setBackgroundOnGradientSelectionButtonsOnWhiteColor(
        DrawerMain::IsNearWhite(DrawerMain::Instance()->CurColor()));
}

bool ShowExtendBar::IsColorTintSelectorActive() const {
  return colorTintSelector && colorTintSelector->activeInHierarchy();
}

std::vector<eng::Color> ShowExtendBar::ColorTintPickerColors(eng::Color inputColor, int count) {
  const eng::Color white = eng::Color::White(), black = eng::Color::Black();
  // Exact equality on purpose: only true greys have no hue to tint.
  bool grey = inputColor.r == inputColor.g && inputColor.g == inputColor.b;
  // White, black and the greys between them all give the same row, built around mid grey.
  eng::Color c = grey ? eng::Color(0.5f, 0.5f, 0.5f, 1) : inputColor;
  std::vector<eng::Color> tints;
  // Accumulated in single precision, so the seventh factor lands just below 1.
  float a = 0.16f;
  for (int i = 0; i < count; ++i, a += 0.14f) {
    if (a < 1) {
      // The first button has a = 0.16: white for a grey, otherwise white with 0.16 * 0.91 = 0.1456
      // of the colour. The sixth, at 0.86, takes about 0.78 of it, and the seventh, just below 1,
      // about 0.99. The equality holds on the first pass because a still has its initial value.
      if (a == 0.16f && grey) tints.push_back(white);
      else tints.push_back(eng::Color::Lerp(white, c, a < 0.9f ? a * 0.91f : a * 0.99f));
    } else if (a == 1) {
      tints.push_back(c);
    } else {
      // The eighth button, at about 1.14, mixes in 0.11 of black and the ninth 0.25. For a grey
      // the twelfth, at about 1.70, is pure black.
      tints.push_back(grey && a > 1.69f ? black : eng::Color::Lerp(c, black, a - 1.03f));
    }
  }
  return tints;
}

void ShowExtendBar::SetColorsOfColorTintPicker(eng::Color inputColor) {
  eng::Log::Info("Bar... set color tint picker. Extended..");
  InputKeyManager::Instance()->UserPressedButton(InputKeyManager::Buttons::ColorPaletteHitColor);
  eng::GameObject* buttons = colorTintSelectorButtonContainer.get();
  if (!buttons) return;
  eng::Transform* container = buttons->transform();
  // One tint per child keeps tints[i] in range; a child without an image is skipped, yet its tint
  // is used up.
  std::vector<eng::Color> tints = ColorTintPickerColors(inputColor, container->childCount());
  for (int i = 0; i < container->childCount(); ++i)
    if (eng::Image* image = PencilImages::ImageOf(container->GetChild(i)->gameObject())) image->SetColor(tints[i]);
}

void ShowExtendBar::SetColorsOfColorTintPicker(const eng::Image* primaryColorObject) {
  // A null image leaves both the row and the remembered colour as they are.
  if (!primaryColorObject) return;
  currentColorOfTintSelector = primaryColorObject->color();
  SetColorsOfColorTintPicker(currentColorOfTintSelector);
}
