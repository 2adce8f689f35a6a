// The UI test scene "UiTest": one screen with a button, a toggle, a toggle group, a slider, an
// input field and a scrolling list, for the end-to-end scripts. Its state is reported under
// "ui.*" keys (clicks, sound, size, volume, name, keyboard, row, scrollRow, scrollMoving).
#pragma once

namespace eng {
class Scene;
}

// Makes the scene known by its name and adds the script command `open-ui-test`, which loads it.
// Call before the script is parsed, so the command is known.
void RegisterUiTestScene();

class UiTestScene {
 public:
  static constexpr const char* kName = "UiTest";
  static void Build(eng::Scene& scene);
};
