// The slide-up extend bar above the colour bar: it shows one selector at a time, here the row of
// tints of the chosen colour. Its animation controller raises it while the bool "Up" is set. It
// closes when another tool than the line is chosen and when a touch begins on the drawing.
#pragma once

#include <vector>

#include "colour/ExtendBarModes.h"
#include "core/Singleton.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace eng {
class Animator;
class GameObject;
class Image;
}  // namespace eng

class ShowExtendBar : public Singleton<ShowExtendBar> {
 public:
  // The tint row is filled from this colour until a pencil is chosen.
  static constexpr eng::Color START_TINT_COLOR{0, 0, 1, 1};

  // Runs every time the bar is shown.
  eng::Event<> OnExtendbarOpen;

  // Scene references; absent selectors are skipped.
  eng::Ref<eng::GameObject> lineStyleSelector;
  eng::Ref<eng::GameObject> colorTintSelector;
  eng::Ref<eng::GameObject> gradientSelector;
  eng::Ref<eng::GameObject> colorTintSelectorButtonContainer;
  eng::Ref<eng::Animator> extendbarAnimator;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  bool IsShown() const { return isShown; }
  ExtendBarModes CurrentMode() const { return currentMode; }
  eng::Color CurrentColorOfTintSelector() const { return currentColorOfTintSelector; }

  void SetShown(bool shown);
  // False only hides the bar; true shows it with the tint selector.
  void ShowExtendBarColor(bool on);
  bool IsColorTintSelectorActive() const;

  // Colours the tint buttons (the children of the button container, in order) from `inputColor`.
  void SetColorsOfColorTintPicker(eng::Color inputColor);
  // The same from the colour of a pencil's image, which is remembered.
  void SetColorsOfColorTintPicker(const eng::Image* primaryColorObject);

  // The tints of `inputColor` for `count` buttons: light mixes with white, then the colour, then
  // darker mixes with black; a grey (white and black too) is replaced by mid grey.
  static std::vector<eng::Color> ColorTintPickerColors(eng::Color inputColor, int count);

 private:
  bool isShown = false;
  ExtendBarModes currentMode = ExtendBarModes::color;
  eng::Color currentColorOfTintSelector = START_TINT_COLOR;
};
