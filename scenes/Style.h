// The app's visual style as named values for the scene code: palette, type, spacing, corner radii,
// shadows, controls, bars, popups, motion and icon paths. docs/style.md explains each value.
// Lengths are pixels at a 1920-pixel-high screen (scale them with Px); type sizes are fractions of
// the screen height.
#pragma once

#include <cstdint>

#include "platform/Math.h"
#include "platform/tween/Ease.h"

namespace style {

inline constexpr float REFERENCE_HEIGHT = 1920;

// A length given in pixels at 1920 high, on a screen `screenHeight` pixels high.
constexpr float Px(float pxAt1920, float screenHeight) { return pxAt1920 * screenHeight / REFERENCE_HEIGHT; }

// A colour from its hex code, 0xRRGGBB.
constexpr eng::Color Rgb(uint32_t rgb, float alpha = 1) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

// Palette.
inline constexpr eng::Color BACKGROUND = Rgb(0xFFF8F0);
inline constexpr eng::Color SURFACE = Rgb(0xFFFFFF);
inline constexpr eng::Color SURFACE_MUTED = Rgb(0xF4ECE4);
inline constexpr eng::Color TEXT_PRIMARY = Rgb(0x3D3049);
inline constexpr eng::Color TEXT_SECONDARY = Rgb(0x6B5E76);
inline constexpr eng::Color TEXT_ON_ACCENT = Rgb(0xFFFFFF);
inline constexpr eng::Color ACCENT = Rgb(0x21786F);
inline constexpr eng::Color ACCENT_PRESSED = Rgb(0x1B645D);
inline constexpr eng::Color ACCENT_SOFT = Rgb(0xDDEFEC);
inline constexpr eng::Color DIVIDER = Rgb(0xEDE3DA);
inline constexpr eng::Color DIM_OVERLAY = Rgb(0x2A2030, 0.45f);
inline constexpr eng::Color SHADOW = Rgb(0x2A2030);
inline constexpr eng::Color SUCCESS = Rgb(0x2E7D4F);
inline constexpr eng::Color WARNING = Rgb(0x8A5A00);
inline constexpr eng::Color DANGER = Rgb(0xB83A2E);
inline constexpr eng::Color NEW_BADGE = Rgb(0xC8473A);
inline constexpr eng::Color SELECTED_RING = ACCENT;
inline constexpr float DISABLED_ALPHA = 0.38f;

// Type: font families (fontconfig names) and sizes as fractions of the screen height.
inline constexpr const char* FONT_DISPLAY = "Comfortaa";
inline constexpr const char* FONT_TITLE = "Quicksand";
inline constexpr const char* FONT_BODY = "Lato";
inline constexpr float TYPE_DISPLAY = 64 / REFERENCE_HEIGHT;  // app name in the title bar, bold
inline constexpr float TYPE_TITLE = 52 / REFERENCE_HEIGHT;    // popup and panel titles, bold
inline constexpr float TYPE_BODY = 40 / REFERENCE_HEIGHT;     // popup messages
inline constexpr float TYPE_LABEL = 36 / REFERENCE_HEIGHT;    // button labels and tile captions, bold
inline constexpr float TYPE_CAPTION = 30 / REFERENCE_HEIGHT;  // badges and slider numbers, bold
inline constexpr float LINE_SPACING = 1.25f;

// Spacing on an 8-pixel grid.
inline constexpr float SPACE_XS = 8;
inline constexpr float SPACE_S = 16;
inline constexpr float SPACE_M = 24;
inline constexpr float SPACE_L = 32;
inline constexpr float SPACE_XL = 48;
inline constexpr float SPACE_XXL = 64;
inline constexpr float SCREEN_MARGIN = SPACE_L;

// Corner radii; pills and round buttons use half their height.
inline constexpr float RADIUS_CARD = 40;
inline constexpr float RADIUS_LARGE_BUTTON = 40;
inline constexpr float RADIUS_TILE = 32;
inline constexpr float RADIUS_PICTURE = 24;
inline constexpr float RADIUS_SWATCH = 16;

// Soft shadows in SHADOW's colour; y is up, so a negative offset falls below the shape.
struct ShadowStyle {
  float offsetY = 0;
  float blur = 0;
  float alpha = 0;
};
inline constexpr ShadowStyle SHADOW_CARD{-6, 24, 0.12f};
inline constexpr ShadowStyle SHADOW_FLOATING{-4, 12, 0.18f};
inline constexpr ShadowStyle SHADOW_PRESSED{-2, 6, 0.12f};
inline constexpr ShadowStyle SHADOW_TOP_BAR{-2, 12, 0.08f};
inline constexpr ShadowStyle SHADOW_BOTTOM_BAR{2, 12, 0.08f};

// Controls.
inline constexpr float MIN_TOUCH_TARGET = 48;
inline constexpr float ICON_BUTTON = 112;
inline constexpr float ICON_BUTTON_ICON = 56;
inline constexpr float LARGE_BUTTON = 224;
inline constexpr float LARGE_BUTTON_ICON = 112;
inline constexpr float PILL_BUTTON_HEIGHT = 112;
inline constexpr float PILL_BUTTON_MIN_WIDTH = 320;
inline constexpr float PILL_BUTTON_PADDING_X = SPACE_XL;
inline constexpr float SECONDARY_BUTTON_OUTLINE = 3;
inline constexpr float SELECTED_RING_WIDTH = 6;
inline constexpr float SELECTED_RING_GAP = 4;
inline constexpr float PRESSED_SCALE = 0.94f;
inline constexpr float SLIDER_TRACK = 12;
inline constexpr float SLIDER_KNOB = 56;
inline constexpr float SLIDER_TOUCH_HEIGHT = 112;

// Tiles.
inline constexpr int CATEGORY_COLUMNS = 2;
inline constexpr int PAGE_COLUMNS = 3;
inline constexpr float TILE_GAP = SPACE_M;
inline constexpr float CATEGORY_TILE_PADDING = SPACE_S;
inline constexpr float CATEGORY_CAPTION_HEIGHT = 72;
inline constexpr float PAGE_TILE_PADDING = 12;
inline constexpr float TILE_PRESSED_SCALE = 0.97f;
inline constexpr float NEW_BADGE_HEIGHT = 48;
inline constexpr float NEW_BADGE_PADDING_X = SPACE_S;
inline constexpr float NEW_BADGE_INSET = 12;
inline constexpr float NEW_BADGE_ICON = 32;

// Bars.
inline constexpr float TITLE_BAR_HEIGHT = 160;
inline constexpr float TOP_BAR_HEIGHT = 144;
inline constexpr float TOOL_BAR_HEIGHT = 176;
inline constexpr float SELECT_BAR_HEIGHT = 192;
inline constexpr float SELECT_BAR_ITEM = 144;
inline constexpr float EXTEND_BAR_HEIGHT = 144;
inline constexpr float BAR_PADDING_X = SPACE_S;
inline constexpr float PAGE_FRAME_WIDTH = 2;

// Popups.
inline constexpr float POPUP_WIDTH = 880;
inline constexpr float POPUP_PADDING = SPACE_XL;
inline constexpr float POPUP_TITLE_GAP = SPACE_M;
inline constexpr float POPUP_BUTTONS_GAP = SPACE_XL;
inline constexpr float POPUP_BUTTON_SPACING = SPACE_M;
inline constexpr float POPUP_START_SCALE = 0.92f;
inline constexpr float SPINNER = 128;

// Motion, in seconds.
inline constexpr float PRESS_SECONDS = 0.15f;
inline constexpr float FADE_SECONDS = 0.2f;
inline constexpr float POPUP_SECONDS = 0.25f;
inline constexpr float SLIDE_SECONDS = 0.3f;
inline constexpr float SPINNER_TURN_SECONDS = 1.0f;
inline constexpr eng::Ease EASE = eng::Ease::OutCubic;
inline constexpr eng::Ease SPINNER_EASE = eng::Ease::Linear;

// Icons, as resource paths; each is a 24-unit square drawn in currentColor.
inline constexpr const char* ICON_HOME = "Icons/home.svg";
inline constexpr const char* ICON_UNDO = "Icons/undo.svg";
inline constexpr const char* ICON_REDO = "Icons/redo.svg";
inline constexpr const char* ICON_CLEAR = "Icons/clear.svg";
inline constexpr const char* ICON_SHARE = "Icons/share.svg";
inline constexpr const char* ICON_PRINT = "Icons/print.svg";
inline constexpr const char* ICON_FILL = "Icons/fill.svg";
inline constexpr const char* ICON_BRUSH = "Icons/brush.svg";
inline constexpr const char* ICON_ERASER = "Icons/eraser.svg";
inline constexpr const char* ICON_STAMP = "Icons/stamp.svg";
inline constexpr const char* ICON_TEXT = "Icons/text.svg";
inline constexpr const char* ICON_PALETTE = "Icons/palette.svg";
inline constexpr const char* ICON_PIPETTE = "Icons/pipette.svg";
inline constexpr const char* ICON_BACK = "Icons/back.svg";
inline constexpr const char* ICON_BLANK_PAGE = "Icons/blank-page.svg";
inline constexpr const char* ICON_MYSTERY_PAGE = "Icons/mystery-page.svg";
inline constexpr const char* ICON_CREATOR = "Icons/creator.svg";
inline constexpr const char* ICON_GALLERY = "Icons/gallery.svg";
inline constexpr const char* ICON_MAKE_PAGE = "Icons/make-page.svg";
inline constexpr const char* ICON_MENU = "Icons/menu.svg";
inline constexpr const char* ICON_OPEN = "Icons/open.svg";
inline constexpr const char* ICON_DELETE = "Icons/delete.svg";
inline constexpr const char* ICON_NEW_BADGE = "Icons/new-badge.svg";
inline constexpr const char* ICON_CONFIRM = "Icons/confirm.svg";
inline constexpr const char* ICON_CLOSE = "Icons/close.svg";
inline constexpr const char* ICON_INCREASE = "Icons/increase.svg";
inline constexpr const char* ICON_DECREASE = "Icons/decrease.svg";
inline constexpr const char* ICON_FREEHAND = "Icons/freehand.svg";
inline constexpr const char* ICON_MIRROR = "Icons/mirror.svg";
inline constexpr const char* ICON_LINE = "Icons/line.svg";
inline constexpr const char* ICON_ELLIPSE = "Icons/ellipse.svg";
inline constexpr const char* ICON_DIAMOND = "Icons/diamond.svg";
inline constexpr const char* ICON_TRIANGLE = "Icons/triangle.svg";
inline constexpr const char* ICON_LAYERS = "Icons/layers.svg";
inline constexpr const char* ICON_SETTINGS = "Icons/settings.svg";
inline constexpr const char* ICON_SOUND_ON = "Icons/sound-on.svg";
inline constexpr const char* ICON_SOUND_OFF = "Icons/sound-off.svg";
inline constexpr const char* ICON_SPINNER = "Icons/spinner.svg";

}  // namespace style
