// The container that holds the drawing and all its layers: a two-finger pinch zooms about the
// fingers' midpoint, one finger pans, a released pan glides on with decaying inertia. The drawing
// never leaves the area it covers when fully zoomed out, and the zoom stays between a minimum that
// fits the page and that minimum plus 4.
#pragma once

#include "core/Singleton.h"
#include "platform/Event.h"
#include "platform/Math.h"

class ZoomContainer : public Singleton<ZoomContainer> {
 public:
  static constexpr float MIN_ZOOM_FACTOR_DEFAULT = 1;
  static constexpr float MAX_ZOOM_FACTOR_DEFAULT = 5;
  static constexpr float INERTIA_ZOOM_CONTAINER = 0.68f;
  static constexpr float INERTIA_CUT_OFF = 0.65f;
  static constexpr float ZOOM_EPSILON_PUSH_FORCE = 0.02f;

  static inline float MinZoomFactor = MIN_ZOOM_FACTOR_DEFAULT;
  static inline float MaxZoomFactor = MAX_ZOOM_FACTOR_DEFAULT;

  // Raised after every change of scale or position.
  eng::Event<> OnZoomChanged;

  void Awake() override;
  void Start() override;
  void Update() override;

  eng::Vec3 CurrentZoomFactor() const;
  bool Zooming() const { return zooming; }
  void SetZooming(bool value);
  bool PanOnly() const { return panOnly; }
  bool HasPushed() const { return hasPushed; }

  static void SetMinZoomFactor(float minFactor);
  void SetMinZoomFactor(const eng::Transform* refTransform);
  void SetDefaultMinZoomScale();
  void ZoomOut();
  void ResetZoom();
  void SetZoom(float factor);

  void SetStartMultitouchValues(eng::Vec2 Finger1, eng::Vec2 Finger2);
  void Zoom(eng::Vec2 Finger1, eng::Vec2 Finger2);
  void ResetStartMultitouchValues();

  void SetStartDragingPosition(eng::Vec2 FingerPosition);
  void HandleSingleFingerDraging(eng::Vec2 FingerPosition);

  void EnablePush() { hasPushed = true; }
  void ResetPush();

 private:
  void KeepWithinScreenBorders();
  eng::Vec3 ViewportPosition() const;

  bool zooming = false;
  eng::Vec3 startZoomContainerScale = eng::Vec3::One();
  float startDistanceBetweenFingers = 0;
  eng::Vec2 previousAverageFingerPosition;
  eng::Vec2 startVectorSingleFingerToZoomContainerPosition;
  eng::Vec2 tempDragPosition;
  eng::Vec2 lastKnownFingerPosition;
  eng::Vec2 pushForce;
  bool hasPushed = false;
  bool panOnly = false;
};
