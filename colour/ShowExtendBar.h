// The slide-up extend bar above the colour bar: it shows one selector at a time, the line styles,
// the tints of the chosen colour or the gradient presets. Its animation controller raises it while
// the bool "Up" is set. It closes when another tool than the line is chosen and when a touch begins
// on the drawing; the gradient presets follow every colour change.
#pragma once

#include <cstdint>
#include <vector>

#include "colour/ExtendBarModes.h"
#include "core/Singleton.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace eng {
class Animator;
class GameObject;
class Image;
}  // namespace eng

class gradientButtonController;

class ShowExtendBar : public Singleton<ShowExtendBar> {
 public:
  // The tint row is filled from this colour until a pencil is chosen.
  static constexpr eng::Color START_TINT_COLOR{0, 0, 1, 1};
  // Game seconds the gradient previews wait after a colour change, so a quick run of changes (a
  // drag over the pencils) paints them once.
  static constexpr float GRADIENT_REPAINT_DELAY = 0.3f;

  // Runs every time the bar is shown.
  eng::Event<> OnExtendbarOpen;

  // Scene references; absent selectors are skipped.
  eng::Ref<eng::GameObject> lineStyleSelector;
  eng::Ref<eng::GameObject> colorTintSelector;
  eng::Ref<eng::GameObject> gradientSelector;
  eng::Ref<eng::GameObject> colorTintSelectorButtonContainer;
  eng::Ref<eng::Animator> extendbarAnimator;
  std::vector<eng::Ref<gradientButtonController>> gradientButtons;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  bool IsShown() const { return isShown; }
  ExtendBarModes CurrentMode() const { return currentMode; }
  eng::Color CurrentColorOfTintSelector() const { return currentColorOfTintSelector; }

  void SetShown(bool shown);
  // False only hides the bar; true shows it with the named selector.
  void ShowExtendBarLine(bool doShow);
  void ShowExtendBarColor(bool on);
  void ShowExtendBarGradient(bool on);
  bool IsColorTintSelectorActive() const;
  // The settings buttons: a bar that is up closes, whatever it shows; a bar that is down opens with
  // the line styles or the gradient presets. Nothing happens while texts are edited.
  void toggleExtenbarLine();
  void toggleExtenbarGradient();
  // Hides the bar after `seconds` of game time, unless it was opened again meanwhile.
  void HideAfter(float seconds);

  // After a colour change: the gradient previews take the new colour a moment later.
  void setColorsOfGradientSelector();

  // Colours the tint buttons (the children of the button container, in order) from `inputColor`.
  void SetColorsOfColorTintPicker(eng::Color inputColor);
  // The same from the colour of a pencil's image, which is remembered.
  void SetColorsOfColorTintPicker(const eng::Image* primaryColorObject);

  // The tints of `inputColor` for `count` buttons: light mixes with white, then the colour, then
  // darker mixes with black; a grey (white and black too) is replaced by mid grey.
  static std::vector<eng::Color> ColorTintPickerColors(eng::Color inputColor, int count);

 private:
  void ShowSelector(eng::GameObject* selector, ExtendBarModes mode);
  void HideFromItsButton();
  eng::Routine RepaintGradientButtons();
  eng::Routine HideLater(float seconds, uint64_t opening);

  void ScheduleGradientRepaint();

  eng::RoutineHandle repaint;
  // A repaint asked for while the bar was off (the canvas screen hidden) waits for it to come on.
  bool gradientsStale = true;
  // Counts the openings, so a hide planned before the bar was opened again is dropped.
  uint64_t openings = 0;
  bool isShown = false;
  ExtendBarModes currentMode = ExtendBarModes::color;
  eng::Color currentColorOfTintSelector = START_TINT_COLOR;
};
