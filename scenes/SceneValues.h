// Scene values of the loading scene and the main scene's placeholder screen: names, colours, fonts
// and proportions. Sizes are fractions of the screen, so the screen looks the same at any size.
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
inline constexpr eng::Color SUBTITLE_COLOUR{0.557f, 0.475f, 0.573f};    // #8E7992
inline constexpr eng::Color ORNAMENT_LINE{0.478f, 0.388f, 0.471f};      // #7A6378
inline constexpr eng::Color ORNAMENT_CORAL{0.957f, 0.643f, 0.596f};     // #F4A498
inline constexpr eng::Color ORNAMENT_TEAL{0.545f, 0.812f, 0.773f};      // #8BCFC5
inline constexpr eng::Color ORNAMENT_LAVENDER{0.737f, 0.690f, 0.894f};  // #BCB0E4
inline constexpr eng::Color ORNAMENT_GOLD{0.973f, 0.824f, 0.514f};      // #F8D283

inline constexpr const char* TITLE_TEXT = "Mandala Colouring";
inline constexpr const char* TITLE_FONT = "Comfortaa";
inline constexpr float TITLE_SIZE = 0.042f;      // of the screen height
inline constexpr float TITLE_MAX_WIDTH = 0.86f;  // of the screen width
inline constexpr float TITLE_CENTRE_Y = 0.80f;   // from the bottom, of the screen height
inline constexpr const char* SUBTITLE_TEXT = "pick a page, pick a colour, breathe";
inline constexpr const char* SUBTITLE_FONT = "Quicksand";
inline constexpr float SUBTITLE_SIZE = 0.018f;
inline constexpr float SUBTITLE_GAP = 0.045f;  // below the title's centre, of the screen height

inline constexpr float ORNAMENT_DIAMETER = 0.80f;      // of the screen width
inline constexpr float ORNAMENT_MAX_DIAMETER = 0.46f;  // of the screen height
inline constexpr float ORNAMENT_CENTRE_Y = 0.42f;      // from the bottom, of the screen height
inline constexpr float ORNAMENT_LINE_WIDTH = 0.0045f;  // of the ornament's diameter

// The loading scene's camera sits below the main scene's, so the two never flash over each other.
inline constexpr float LOADING_CAMERA_DEPTH = -10;

}  // namespace SceneValues
