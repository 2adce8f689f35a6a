// The tool settings of the canvas screen: the gradient presets and the line styles in the extend
// bar (beside the tint row the colour bar put there), the two settings buttons of the tool bar that
// open them, and the select bar over the colour bar.
#pragma once

#include <span>

#include "canvas/GradientType.h"

namespace eng {
class GameObject;
class Image;
class Transform;
}  // namespace eng

class DrawerMain;
class WindowManager;

class ToolSettingsBars {
 public:
  struct GradientPreset {
    const char* name;  // the preset button's object
    GradientType type;
    float intensity;
    float rotation;  // degrees
    bool inverse;
  };
  // The presets in the order they are shown; the first is the flat fill.
  static std::span<const GradientPreset> GradientPresets();
  // The preset with the fill tool's values, or null.
  static const GradientPreset* PresetOf(GradientType type, float intensity, float rotation, bool inverse);

  // Line widths the slider offers, in percent of the normal width.
  static constexpr float MIN_LINE_WIDTH = 20;
  static constexpr float MAX_LINE_WIDTH = 180;

  struct Parts {
    eng::GameObject* gradientSettingsButton;
    eng::GameObject* lineSettingsButton;
  };
  // Fills the extend bar under `bottom` with the gradient presets and the line styles, puts the
  // settings buttons into `settingsSlot` of the tool bar and makes the select bar of `bottom`. After
  // the line tool is built; `windows` gets the brush previews and the near-white backgrounds.
  static Parts Build(eng::Transform* bottom, eng::Transform* settingsSlot, WindowManager& windows);
  // The dispatcher shows and hides the settings buttons and tints the line style pictures.
  static void Bind(const Parts& parts, DrawerMain& drawer);
};
