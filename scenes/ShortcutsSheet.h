// The shortcuts sheet F1 opens: a popup card listing the desktop's keys, each beside what it does,
// and a close button. It is shown outside the popup manager, by the keyboard shortcuts.
#pragma once

namespace eng {
class Transform;
}  // namespace eng
class PopupScreen;

namespace shortcuts_sheet {

inline constexpr const char* PANEL_NAME = "ShortcutsSheet";
inline constexpr const char* CLOSE_BUTTON = "ShortcutsClose";

// Builds the hidden sheet under `root` (a full-screen UI rectangle); its panel's screen.
PopupScreen* Build(eng::Transform* root);

// "shortcutsSheet": whether the sheet is shown; "fullscreen": whether the window fills the display.
void RegisterStateKeys();

}  // namespace shortcuts_sheet
