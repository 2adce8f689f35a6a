// Scene values of the loading scene and the main scene: names, colours and the canvas screen's
// palette, sizes and texts.
#pragma once

#include "platform/Math.h"

namespace SceneValues {

inline constexpr const char* LOADING_SCENE_NAME = "_Loading";
inline constexpr const char* MAIN_SCENE_NAME = "_MainScene";
inline constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

// The light warm background behind the screens.
inline constexpr eng::Color BACKGROUND_TOP{1.0f, 0.973f, 0.941f};  // #FFF8F0

// The loading scene's camera sits below the main scene's, so the two never flash over each other.
inline constexpr float LOADING_CAMERA_DEPTH = -10;

// The canvas screen. Lengths are pixels at 1920 high (style::Px).
inline constexpr const char* UI_LAYER = "UI";
// The main camera clears to the page's paper; the bars cover everything but the drawing viewport.
inline constexpr eng::Color PAPER = eng::Color::White();
inline constexpr int CANVAS_UI_SORTING_ORDER = 10;
inline constexpr float TOOL_BAR_ITEMS = 3;  // fill, undo, clear
inline constexpr const char* CLEAR_POPUP_TITLE = "Start over?";
inline constexpr const char* CLEAR_POPUP_MESSAGE = "Every colour on this page will be removed.";
inline constexpr const char* CLEAR_POPUP_CANCEL = "Keep";
inline constexpr const char* CLEAR_POPUP_CONFIRM = "Clear";

// The index screen: names of its controls (scripts and the state report find them by these) and the
// child of a category panel that holds its page tiles.
inline constexpr const char* INDEX_BUTTON_BLANK = "BlankPage";
inline constexpr const char* INDEX_BUTTON_MYSTERY = "MysteryPage";
inline constexpr const char* INDEX_BUTTON_GALLERY = "Gallery";
inline constexpr const char* INDEX_BUTTON_BACK = "CategoryBack";
inline constexpr const char* INDEX_LAYOUT_GROUP = "Layoutgroup";

}  // namespace SceneValues
