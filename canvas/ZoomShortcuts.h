// Zooming and panning the drawing from the keyboard and the middle mouse button, through the zoom
// container's own pinch and pan, so its limits, borders and zoom event hold as for fingers.
#pragma once

#include "platform/Math.h"

class ZoomContainer;

namespace zoom_shortcuts {

// Scale factor of one + or - press.
inline constexpr float ZOOM_STEP = 1.25f;

// Zooms by `factor` about the screen point `centre`, which stays where it is, within the zoom
// limits; false when the zoom was already at the limit in that direction.
bool ZoomAbout(ZoomContainer& zoom, float factor, eng::Vec2 centre);

// Moves the drawing by `delta` screen pixels, as far as its borders allow; a glide stops.
void PanBy(ZoomContainer& zoom, eng::Vec2 delta);

}  // namespace zoom_shortcuts
