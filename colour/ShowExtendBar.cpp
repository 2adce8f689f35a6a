#include "colour/ShowExtendBar.h"

#include "canvas/DrawerMain.h"
#include "canvas/InputKeyManager.h"
#include "colour/ComplexColorbar.h"
#include "colour/PencilImages.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"

namespace {

void SetActiveIfPresent(const eng::Ref<eng::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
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
        if (!isShown) return;
        eng::Log::Info("DrawerMain. Do some work like closing colorpicker");
        SetShown(false);
      },
      this);
}

void ShowExtendBar::OnDestroy() {
  DrawerMain::OnDrawingModeChange.Remove(this);
  DrawerMain::OnTouchBeginOnDrawing.Remove(this);
  Singleton<ShowExtendBar>::OnDestroy();
}

void ShowExtendBar::Start() { SetColorsOfColorTintPicker(START_TINT_COLOR); }

void ShowExtendBar::SetShown(bool shown) {
  if (extendbarAnimator) extendbarAnimator->SetBool("Up", shown);
  isShown = shown;
  if (shown) {
    OnExtendbarOpen.Raise();
    return;
  }
  // The colour bar is only told when it is in the scene; asking its instance would create one.
  if (!eng::Engine::Current()->FindComponents<ComplexColorbar>().empty())
    ComplexColorbar::Instance()->HidePrimaryColorSelector();
}

void ShowExtendBar::ShowExtendBarColor(bool on) {
  if (!on) {
    SetShown(false);
    return;
  }
  SetActiveIfPresent(colorTintSelector, true);
  SetActiveIfPresent(lineStyleSelector, false);
  SetActiveIfPresent(gradientSelector, false);
  SetShown(true);
  currentMode = ExtendBarModes::color;
}

bool ShowExtendBar::IsColorTintSelectorActive() const {
  return colorTintSelector && colorTintSelector->activeInHierarchy();
}

std::vector<eng::Color> ShowExtendBar::ColorTintPickerColors(eng::Color inputColor, int count) {
  const eng::Color white = eng::Color::White(), black = eng::Color::Black();
  // Exact equality on purpose: only true greys have no hue to tint.
  bool grey = inputColor.r == inputColor.g && inputColor.g == inputColor.b;
  eng::Color c = grey ? eng::Color(0.5f, 0.5f, 0.5f, 1) : inputColor;
  std::vector<eng::Color> tints;
  // Accumulated in single precision, so the seventh factor lands just below 1.
  float a = 0.16f;
  for (int i = 0; i < count; ++i, a += 0.14f) {
    if (a < 1) {
      if (a == 0.16f && grey)
        tints.push_back(white);
      else
        tints.push_back(eng::Color::Lerp(white, c, a < 0.9f ? a * 0.91f : a * 0.99f));
    } else if (a == 1) {
      tints.push_back(c);
    } else {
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
  std::vector<eng::Color> tints = ColorTintPickerColors(inputColor, container->childCount());
  for (int i = 0; i < container->childCount(); ++i)
    if (eng::Image* image = PencilImages::ImageOf(container->GetChild(i)->gameObject())) image->SetColor(tints[i]);
}

void ShowExtendBar::SetColorsOfColorTintPicker(const eng::Image* primaryColorObject) {
  if (!primaryColorObject) return;
  currentColorOfTintSelector = primaryColorObject->color();
  SetColorsOfColorTintPicker(currentColorOfTintSelector);
}
