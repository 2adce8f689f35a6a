// The desktop's keyboard and mouse shortcuts, read once a frame before the components update: +
// and - zoom about the pointer (or the drawing's middle), Ctrl+0 shows the whole page, the arrows
// and the middle mouse button pan, the digits 1 to 9 pick the colour bar's pencils from the left,
// F1 opens and closes the shortcuts sheet, F11 switches full screen. Undo and the back key are the
// dispatcher's and the screen manager's; nothing here fires while a text is being typed, and the
// sheet, while shown, takes every key (the back key and F1 close it).
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace eng {
class Input;
}  // namespace eng
class PopupScreen;

class KeyboardShortcuts : public eng::Component {
 public:
  // Of the screen's height, per arrow press.
  static constexpr float PAN_STEP = 0.1f;

  // The shortcuts sheet, bound by the scene; without one F1 does nothing.
  eng::Ref<PopupScreen> shortcutsSheet;

  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ReadInput();
  // True when the sheet is shown; it then takes this frame's keys.
  bool HandleSheet(eng::Input& input);
  void ToggleSheet();
  // The canvas takes zoom, pan and pencil keys only while it alone has the user's attention.
  bool CanvasTakesShortcuts(const eng::Input& input) const;
  void HandleCanvas(const eng::Input& input);
  eng::Vec2 ZoomCentre(const eng::Input& input) const;
  static void PickPencil(int number);
};
