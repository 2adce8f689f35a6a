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
// The clear dialog's terms in the localisation table.
inline constexpr const char* CLEAR_POPUP_TITLE_TERM = "Popup.Clear.Title";
inline constexpr const char* CLEAR_POPUP_MESSAGE_TERM = "Popup.Clear.Message";
inline constexpr const char* CLEAR_POPUP_CANCEL_TERM = "Popup.Clear.Cancel";
inline constexpr const char* CLEAR_POPUP_CONFIRM_TERM = "Popup.Clear.Confirm";

// The index screen: names of its controls (scripts and the state report find them by these) and the
// child of a category panel that holds its page tiles.
inline constexpr const char* INDEX_BUTTON_BLANK = "BlankPage";
inline constexpr const char* INDEX_BUTTON_MYSTERY = "MysteryPage";
inline constexpr const char* INDEX_BUTTON_GALLERY = "Gallery";
inline constexpr const char* INDEX_BUTTON_BACK = "CategoryBack";
inline constexpr const char* INDEX_BUTTON_LANGUAGE = "LanguageButton";
inline constexpr const char* INDEX_LAYOUT_GROUP = "Layoutgroup";

// The line tool and the eraser. A finger at 60 frames a second moves up to about 50 pixels a frame;
// 4 spline segments per point interval keep the chords near 12 pixels, well below what a 14-pixel
// ribbon shows as a corner, and a 300-point line still holds about 70 intervals.
inline constexpr const char* LINE_DRAWER_OBJECT = "lineDrawerObject";
inline constexpr const char* ERASER_DRAWER_OBJECT = "eraserDrawerObject";
inline constexpr int LINE_SEGMENTS_BETWEEN_POINTS = 4;
// The intervals beside a softened corner bend the most, so they get twice as many segments.
inline constexpr int LINE_SEGMENTS_ON_OPTIMIZED_CORNER = 8;
// Jitter under half a width is invisible and would only spend the point buffer.
inline constexpr float LINE_MIN_SEGMENT_OF_WIDTH = 0.5f;
// Segment ends closer than half a width are welded, so a slow stroke's short chords do not fold
// the ribbon's edges over each other.
inline constexpr float LINE_MAX_WELD_OF_WIDTH = 0.5f;
// Turns of 120 to 170 degrees make the spline swing out past the corner, so they are opened to 120
// degrees; sharper reversals (scribbling back over a line) are kept, since opening them would fan
// the scribble out.
inline constexpr float LINE_MIN_OPTIMIZATION_ANGLE = 10;
inline constexpr float LINE_MAX_OPTIMIZATION_ANGLE = 60;

}  // namespace SceneValues
