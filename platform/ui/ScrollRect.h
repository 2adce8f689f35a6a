// Scroll views: a content rectangle dragged inside a viewport, horizontally and/or vertically. Past
// its ends the content stretches like rubber and springs back (Elastic) or stops (Clamped); let go,
// it glides on with a velocity that decays by the deceleration rate each second (inertia).
// Scrolling can be switched off as a whole or per axis. A drag that starts on a button inside the
// view scrolls the view (the event system sends drags here and cancels the click). Timed by the
// unscaled frame time, so the headless virtual clock makes it exact. Clip the content with a
// RectMask2D on the viewport. Built on the pointer events and RectUtility.
#pragma once

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIBehaviour.h"

namespace eng {

class ScrollRect : public UIBehaviour,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Transform* content() const { return content_; }
  void SetContent(Transform* content) { content_ = content; }
  // The visible area; the scroll view's own rectangle when not set.
  Transform* viewport() const { return viewport_ ? viewport_ : transform(); }
  void SetViewport(Transform* viewport) { viewport_ = viewport; }
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;         // seconds the spring takes to bring an end back, roughly
  bool inertia = true;
  float decelerationRate = 0.135f; // velocity kept after one second
  float scrollSensitivity = 1;

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  // 0 shows the left (bottom) end of the content, 1 the right (top) end.
  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

  // Raised with the normalised position whenever the content moves.
  Event<Vec2> onValueChanged;

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

  void LateUpdate() override;
  bool WantsUpdate() const override { return true; }
  void OnDisable() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  bool Scrolls(int axis) const;
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;  // in the viewport's space, grown to the view where smaller
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 position);
  void SetNormalizedPositionOnAxis(float value, int axis);
  static float RubberDelta(float overStretching, float viewSize);

  Transform* content_ = nullptr;
  Transform* viewport_ = nullptr;
  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointerStart_;   // in the viewport's space
  Vec2 contentStart_;   // the content's anchored position when the drag began
  Vec2 previousPosition_;
  bool hasPrevious_ = false;
};

}  // namespace eng
