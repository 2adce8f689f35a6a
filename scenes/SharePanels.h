// The sharing popups: the share choices for the drawing on the canvas (`ShareDrawing`) and for a
// saved drawing of the gallery (`ShareFromGallery`), the question when the puzzle app is missing
// (`PuzzleAskDownload`), and the result card that follows every delivered share, offering to open
// the picture or copy its location. Also the sharing components and the state keys of headless
// checks: "sharedFiles" (pictures in the Pictures folder's "Mandala"), "tempshare" (the private
// folder's files), "shareResult" (the result card shows) and "clipboard".
#pragma once

namespace eng {
class Transform;
}  // namespace eng
class PopupManager;

namespace SharePanels {

inline constexpr const char* RESULT_PANEL = "ShareResultPopup";

// Builds the panels under `uiRoot` (a full-screen UI rectangle shared by the screens), registers
// the three popups and adds the sharing components.
void Build(eng::Transform* uiRoot, PopupManager& popups);
// The state keys; safe to call more than once.
void RegisterScriptState();

}  // namespace SharePanels
