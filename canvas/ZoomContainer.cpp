/*
 * Keeps the drawing's container placed and scaled for pinch, pan and glide. A pinch begins with
 * SetStartMultitouchValues, whose baseline each Zoom call measures against; a drag likewise begins
 * with SetStartDragingPosition before HandleSingleFingerDraging. Both leave their last step in
 * pushForce, which Update plays out as a glide once EnablePush has set hasPushed. Pinch, drag and
 * glide all end in KeepWithinScreenBorders, which also cancels the push on an axis that hits a
 * border.
 */
#include "canvas/ZoomContainer.h"

#include <algorithm>

#include "canvas/CanvasBackground.h"
#include "chrome/Analytics.h"
#include "chrome/PopupManager.h"
#include "core/SceneHelper.h"
#include "platform/Camera.h"
#include "platform/Transform.h"
#include "session/Coloring.h"

using eng::Vec2;
using eng::Vec3;

namespace {

// Without a main camera the screen point is returned unchanged.
Vec2 ToWorld(Vec2 screen) {
  eng::Camera* camera = eng::Camera::main();
  return camera ? camera->ScreenToWorldPoint(Vec3(screen)).xy() : screen;
}

}  // namespace

void ZoomContainer::Awake() { transform()->MakeRect(); }

void ZoomContainer::Start() {
  SetMinZoomFactor(MIN_ZOOM_FACTOR_DEFAULT);
  ZoomOut();
  ResetZoom();
}

Vec3 ZoomContainer::CurrentZoomFactor() const { return transform()->localScale(); }

// Sets both limits, since the maximum hangs on the minimum: 0.5 gives a range of 0.5 to 4.5. The
// current scale is not touched, so callers follow up with ZoomOut.
void ZoomContainer::SetMinZoomFactor(float minFactor) {
  MinZoomFactor = minFactor;
  MaxZoomFactor = minFactor + 4;
}

void ZoomContainer::SetMinZoomFactor(const eng::Transform* refTransform) {
  Vec2 viewport = CanvasBackground::Instance()->DeviceMaxDrawingViewPortSize;
  Vec2 size = SceneHelper::GetTransformSize(refTransform, true);
  // The smaller ratio lets the whole page fit: a 1000 x 800 viewport and a 500 x 200 page give
  // min(2, 4) = 2. A page without size keeps the earlier limits.
  if (size.x > 0 && size.y > 0) SetMinZoomFactor(std::min(viewport.x / size.x, viewport.y / size.y));
  ZoomOut();
}

void ZoomContainer::SetDefaultMinZoomScale() {
  SetMinZoomFactor(1.0f);
  ZoomOut();
}

Vec3 ZoomContainer::ViewportPosition() const { return CanvasBackground::Instance()->DeviceMaxDrawingViewPortPosition; }

void ZoomContainer::ZoomOut() {
  transform()->SetPosition(ViewportPosition());
  transform()->SetLocalScale({MinZoomFactor, MinZoomFactor, 1});
  OnZoomChanged.Raise();
}

void ZoomContainer::ResetZoom() {
  ZoomOut();
  OnZoomChanged.Raise();
}

void ZoomContainer::SetZoom(float factor) {
  transform()->SetPosition(ViewportPosition());
  transform()->SetLocalScale({factor, factor, 1});
}

// Zoom scales from this starting scale and distance, not from the previous call, so rounding does
// not build up over a long pinch.
void ZoomContainer::SetStartMultitouchValues(Vec2 Finger1, Vec2 Finger2) {
  startZoomContainerScale = transform()->localScale();
  startDistanceBetweenFingers = Vec2::Distance(Finger1, Finger2);
  previousAverageFingerPosition = ToWorld((Finger1 + Finger2) * 0.5f);
}

void ZoomContainer::ResetStartMultitouchValues() {
  startDistanceBetweenFingers = 0;
  previousAverageFingerPosition = {};
}

void ZoomContainer::Zoom(Vec2 Finger1, Vec2 Finger2) {
  if (!zooming || PopupManager::Instance()->IsPopupOpen()) return;
  eng::Transform* t = transform();
  Vec2 mid = ToWorld((Finger1 + Finger2) * 0.5f);
  Vec2 rel = mid - t->position().xy();
  // Fingers that started 100 apart and are now 150 apart give 1.5; with no starting distance the
  // ratio is a neutral 1.
  float ratio = startDistanceBetweenFingers > 0 ? Vec2::Distance(Finger1, Finger2) / startDistanceBetweenFingers : 1.0f;

  Vec3 scaleBefore = t->localScale();
  if (startDistanceBetweenFingers > 0 && previousAverageFingerPosition != Vec2{})
    t->SetLocalScale({ratio * startZoomContainerScale.x, ratio * startZoomContainerScale.y, 1});

  float k;
  if (t->localScale().x < MinZoomFactor) {
    t->SetLocalScale({MinZoomFactor, MinZoomFactor, MinZoomFactor});
    k = MinZoomFactor;
  } else {
    // Growth in this call alone, as the position is corrected step by step: start scale 2, ratio
    // 1.5 and a scale of 2.5 before the call give 3 / 2.5 = 1.2.
    k = scaleBefore.x != 0 ? startZoomContainerScale.x * ratio / scaleBefore.x : 1.0f;
  }

  if (t->localScale().x > MaxZoomFactor) {
    t->SetLocalScale({MaxZoomFactor, MaxZoomFactor, 1});
    // Restarting the pinch at the maximum makes closing the fingers zoom out at once, without
    // first undoing the excess spread. While calls keep exceeding the maximum, the midpoint pans
    // like a single finger: the first records its grip, later ones move the container.
    SetStartMultitouchValues(Finger1, Finger2);
    if (!panOnly) {
      panOnly = true;
      SetStartDragingPosition(mid);
    } else {
      HandleSingleFingerDraging(mid);
    }
    return;
  }

  panOnly = false;
  // Keeps the content under the midpoint in place and adds the midpoint's own travel. With rel 10,
  // k 1.2 and a still midpoint, d is 2: the container moves back by 2 and the point, now 12 from
  // its position, stays under the fingers.
  Vec2 d = rel * k - rel - (mid - previousAverageFingerPosition);
  Vec3 position = t->position();
  t->SetPosition({position.x - d.x, position.y - d.y, position.z});
  // Only a pinch whose ratio is strictly between 0.98 and 1.02, practically a two-finger pan,
  // leaves a push to glide on.
  if (ratio > 1 - ZOOM_EPSILON_PUSH_FORCE && ratio < 1 + ZOOM_EPSILON_PUSH_FORCE) pushForce = -d;

  KeepWithinScreenBorders();
  previousAverageFingerPosition = mid;
  OnZoomChanged.Raise();
}

void ZoomContainer::SetStartDragingPosition(Vec2 FingerPosition) {
  // Keeping this offset lets the container follow the finger without jumping to it.
  startVectorSingleFingerToZoomContainerPosition = FingerPosition - transform()->localPosition().xy();
  lastKnownFingerPosition = FingerPosition;
}

void ZoomContainer::HandleSingleFingerDraging(Vec2 FingerPosition) {
  eng::Transform* t = transform();
  tempDragPosition = FingerPosition - startVectorSingleFingerToZoomContainerPosition;
  Vec3 local = t->localPosition();
  // Must run before the move, while local still holds the old position: going from x 10 to 14
  // gives a push of 4. A finger step of 0.65 or less leaves the earlier push standing.
  if (Vec2::Distance(FingerPosition, lastKnownFingerPosition) > INERTIA_CUT_OFF) pushForce = tempDragPosition - local.xy();
  lastKnownFingerPosition = FingerPosition;
  t->SetLocalPosition({tempDragPosition.x, tempDragPosition.y, local.z});
  KeepWithinScreenBorders();
  OnZoomChanged.Raise();
}

void ZoomContainer::ResetPush() {
  hasPushed = false;
  pushForce = {};
}

void ZoomContainer::Update() {
  if (!hasPushed) return;
  if (pushForce.Length() < INERTIA_CUT_OFF) {
    ResetPush();
    return;
  }
  eng::Transform* t = transform();
  Vec3 local = t->localPosition();
  t->SetLocalPosition({local.x + pushForce.x, local.y + pushForce.y, local.z});
  KeepWithinScreenBorders();
  // A push of 4 moves the container by 4, 2.72, 1.85, 1.26 and 0.86, then stops, as 0.58 is under
  // the cut-off. The decay is per call, not per second.
  pushForce = pushForce * INERTIA_ZOOM_CONTAINER;
  OnZoomChanged.Raise();
}

// Moves the container back whenever one of its edges has come inside the zoomed-out area. Corner 0
// gives left and bottom, corner 1 the top, corner 2 the right. An edge plus half the size gives
// the new position, which relies on the pivot being in the centre.
void ZoomContainer::KeepWithinScreenBorders() {
  CurrentDrawingModel* drawing = Coloring::Instance()->CurrentDrawing();
  const auto& area = drawing->DrawingWorldSpaceCornersZoomedOut;
  // Before a drawing has recorded its zoomed-out area there is nothing to keep within.
  if (area[2].x <= area[0].x || area[1].y <= area[0].y) return;
  eng::Transform* t = transform();
  auto corners = [t] { return t->GetWorldCorners(); };
  auto moveTo = [t](float x, float y) { t->SetPosition({x, y, t->position().z}); };

  auto c = corners();
  float halfWidth = (c[2].x - c[0].x) / 2, halfHeight = (c[1].y - c[0].y) / 2;
  if (c[0].x > area[0].x) {
    // With the area's left edge at -5 and a half width of 8, the centre goes to 3, which puts the
    // container's left edge back at -5.
    moveTo(area[0].x + halfWidth, t->position().y);
    pushForce.x = 0;
  }
  // Read again because the step above may have moved the container; the half sizes stay valid, as
  // moving does not change them.
  c = corners();
  if (c[2].x < area[2].x) {
    moveTo(area[2].x - halfWidth, t->position().y);
    pushForce.x = 0;
  }
  c = corners();
  if (c[0].y > area[0].y) {
    moveTo(t->position().x, area[0].y + halfHeight);
    pushForce.y = 0;
  }
  c = corners();
  if (c[1].y < area[1].y) {
    moveTo(t->position().x, area[1].y - halfHeight);
    pushForce.y = 0;
  }
}

void ZoomContainer::SetZooming(bool value) {
  // Logged only on the change from off to on, so repeated calls with true count once.
  if (value && !zooming) Analytics::LogEvent("zoom");
  zooming = value;
}
