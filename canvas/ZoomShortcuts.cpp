#include "canvas/ZoomShortcuts.h"

#include <algorithm>
#include <cmath>

#include "canvas/ZoomContainer.h"

namespace zoom_shortcuts {
namespace {

// The pinch below starts with its fingers this far apart, in pixels.
constexpr float kFingerSpread = 100;
// The pinch's own rounding must not carry the scale past a limit (beyond the maximum it turns
// into a pan), so a zoom stops this much short of it.
constexpr float kLimitMargin = 1e-4f;
// The pinch reads a midpoint at the world's origin as "no pinch yet"; the main camera puts that at
// the screen's corner pixel, so a zoom there is taken a fraction of a pixel inside.
constexpr eng::Vec2 kBesideOrigin{0.5f, 0.5f};

}  // namespace

bool ZoomAbout(ZoomContainer& zoom, float factor, eng::Vec2 centre) {
  if (!(factor > 0) || !std::isfinite(factor)) return false;
  const float scale = zoom.CurrentZoomFactor().x;
  const float lowest = ZoomContainer::MinZoomFactor * (1 + kLimitMargin);
  const float highest = ZoomContainer::MaxZoomFactor * (1 - kLimitMargin);
  const float target = std::clamp(scale * factor, lowest, highest);
  if (factor > 1 ? target <= scale : target >= scale) return false;
  zoom.ResetPush();
  // At the minimum the page fills its area and the borders fix where it lies.
  if (target <= lowest) {
    zoom.ZoomOut();
    return true;
  }
  if (centre == eng::Vec2{}) centre = kBesideOrigin;
  const eng::Vec2 half{kFingerSpread / 2, 0};
  const eng::Vec2 spread = half * (target / scale);
  const bool wasZooming = zoom.Zooming();
  zoom.SetZooming(true);
  zoom.SetStartMultitouchValues(centre - half, centre + half);
  zoom.Zoom(centre - spread, centre + spread);
  zoom.ResetStartMultitouchValues();
  zoom.SetZooming(wasZooming);
  return true;
}

void PanBy(ZoomContainer& zoom, eng::Vec2 delta) {
  zoom.ResetPush();
  zoom.SetStartDragingPosition({});
  zoom.HandleSingleFingerDraging(delta);
  zoom.ResetPush();
}

}  // namespace zoom_shortcuts
