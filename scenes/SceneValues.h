// Scene values of the loading scene and the main scene: names, colours and the canvas screen's
// palette, sizes and texts.
#pragma once

#include "platform/Math.h"

namespace SceneValues {

inline constexpr const char* LOADING_SCENE_NAME = "_Loading";
inline constexpr const char* MAIN_SCENE_NAME = "_MainScene";
inline constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

// The app's palette: a light warm background, a deep plum for text and lines, soft pastels.
inline constexpr eng::Color BACKGROUND_TOP{1.0f, 0.973f, 0.941f};       // #FFF8F0
inline constexpr eng::Color BACKGROUND_BOTTOM{0.992f, 0.906f, 0.851f};  // #FDE7D9
inline constexpr eng::Color TITLE_COLOUR{0.306f, 0.239f, 0.357f};       // #4E3D5B
// Kept for the placeholder's test in tests/scenes until that test is retired.
inline constexpr float TITLE_CENTRE_Y = 0.80f;

// The loading scene's camera sits below the main scene's, so the two never flash over each other.
inline constexpr float LOADING_CAMERA_DEPTH = -10;

// The canvas screen. Lengths are pixels at 1920 high (style::Px); the palette row stands in for the
// colour bar until it arrives.
inline constexpr const char* UI_LAYER = "UI";
inline constexpr int CANVAS_UI_SORTING_ORDER = 10;
inline constexpr float TOOL_BAR_ITEMS = 3;  // fill, undo, clear
inline constexpr float SWATCH_DIAMETER = 64;
inline constexpr float SWATCH_GAP_DIAMETER = 76;   // the white gap around the chosen colour
inline constexpr float SWATCH_RING_DIAMETER = 88;  // the accent ring around the gap
inline constexpr eng::Color CANVAS_PALETTE[] = {
    {0.949f, 0.420f, 0.357f},  // coral        #F26B5B
    {0.961f, 0.620f, 0.259f},  // tangerine    #F59E42
    {0.969f, 0.808f, 0.275f},  // sunflower    #F7CE46
    {0.659f, 0.839f, 0.447f},  // pistachio    #A8D672
    {0.361f, 0.784f, 0.659f},  // mint         #5CC8A8
    {0.184f, 0.612f, 0.584f},  // teal         #2F9C95
    {0.357f, 0.710f, 0.910f},  // sky          #5BB5E8
    {0.424f, 0.549f, 0.878f},  // cornflower   #6C8CE0
    {0.647f, 0.545f, 0.878f},  // lavender     #A58BE0
    {0.843f, 0.498f, 0.788f},  // orchid       #D77FC9
    {0.957f, 0.604f, 0.690f},  // rose         #F49AB0
    {0.549f, 0.369f, 0.290f},  // cocoa        #8C5E4A
};
inline constexpr const char* CLEAR_POPUP_TITLE = "Start over?";
inline constexpr const char* CLEAR_POPUP_MESSAGE = "Every colour on this page will be removed.";
inline constexpr const char* CLEAR_POPUP_CANCEL = "Keep";
inline constexpr const char* CLEAR_POPUP_CONFIRM = "Clear";

}  // namespace SceneValues
