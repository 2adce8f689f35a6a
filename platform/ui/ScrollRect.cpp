/*
 * Scrolls by changing the content's anchored position, after measuring content and view as boxes
 * in the viewport's space. OnBeginDrag records where pointer and content started, and OnDrag
 * places the content from those starts. LateUpdate springs or glides the content while no drag is
 * on, estimates the velocity during one, and raises the change event for moves from either source
 * or from outside. Dragging and LateUpdate share CalculateOffset, which gives the correction that
 * brings the content's ends back to the view's edges.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/ui/RectUtility.h"

namespace eng {

namespace {

constexpr float kEdgeTolerance = 0.001f;
constexpr float kStopSpeed = 1;  // pixels a second below which gliding stops

float& Along(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Along(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring towards `target` that arrives in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // The floor keeps an elasticity of 0 from dividing by zero below.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * deltaTime;
  // A cheap approximation of exp(-x), which keeps the spring stable for long frames.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

}  // namespace

bool ScrollRect::Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  Rect r = viewport()->rect();
  return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  if (!content_) return {};
  Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
           {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
  // Goes through world space, as the content may be scaled or rotated against the viewport; the
  // box encloses all the corners.
  for (const Vec3& corner : content_->GetWorldCorners()) {
    Vec2 p = viewport()->InverseTransformPoint(corner.xy());
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  // Content smaller than the view counts as filling it, around its pivot.
  Vec2 excess = ViewBounds().size() - b.size();
  // The pivot shares out the missing size: content 40 high in a view of 100 with pivot y 1 grows
  // by 60 downwards only, so it rests at the top.
  Vec2 pivot = content_->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    if (Along(excess, axis) <= 0) continue;
    Along(b.min, axis) -= Along(excess, axis) * Along(pivot, axis);
    Along(b.max, axis) += Along(excess, axis) * (1 - Along(pivot, axis));
  }
  return b;
}

// `delta` is a move not made yet, added to the measured box. With a view of 0 to 100, content at
// 10 to 210 gives -10 and content at -150 to 50 gives 50. As ContentBounds is never smaller than
// the view, both ends can't fall short at once.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted || !content_) return offset;
  Bounds view = ViewBounds(), content = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if (!Scrolls(axis)) continue;
    float min = Along(content.min, axis) + Along(delta, axis);
    float max = Along(content.max, axis) + Along(delta, axis);
    float towardsMin = Along(view.min, axis) - min;
    float towardsMax = Along(view.max, axis) - max;
    if (towardsMin < -kEdgeTolerance) Along(offset, axis) = towardsMin;
    else if (towardsMax > kEdgeTolerance) Along(offset, axis) = towardsMax;
  }
  return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // k stays below 1, so the stretch never reaches the view's size however far the pull: 100 past
  // the end of a view of 100 shows as about 35.5.
  float k = 1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1);
  return k * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// Needs content_ set, which both callers check. An axis that is switched off keeps its position.
void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  Vec2 current = content_->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) content_->SetAnchoredPosition(position);
}

float ScrollRect::horizontalNormalizedPosition() const {
  Bounds view = ViewBounds(), content = ContentBounds();
  float hidden = content.size().x - view.size().x;
  // With nothing hidden there is no range to divide by, so the answer is one end or the other.
  if (hidden <= kEdgeTolerance) return view.min.x > content.min.x ? 1.0f : 0.0f;
  // For a view of 0 to 100 and content of -50 to 250, 200 are hidden and 50 lie before the view,
  // giving 0.25.
  return (view.min.x - content.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
  Bounds view = ViewBounds(), content = ContentBounds();
  float hidden = content.size().y - view.size().y;
  if (hidden <= kEdgeTolerance) return view.min.y > content.min.y ? 1.0f : 0.0f;
  return (view.min.y - content.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedPositionOnAxis(p.x, 0);
  SetNormalizedPositionOnAxis(p.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
  if (!content_) return;
  Bounds view = ViewBounds(), content = ContentBounds();
  float hidden = Along(content.size(), axis) - Along(view.size(), axis);
  // The inverse of the getters: 0.25 with 200 hidden puts the content's start 50 before the
  // view's. The value isn't clamped, and the horizontal and vertical switches don't apply here.
  float wantedMin = Along(view.min, axis) - value * hidden;
  Vec2 position = content_->anchoredPosition();
  float moved = wantedMin - Along(content.min, axis);
  if (std::fabs(moved) <= 0.01f) return;
  Along(position, axis) += moved;
  content_->SetAnchoredPosition(position);
  Along(velocity_, axis) = 0;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*data*/) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!content_) return;
  if (!RectUtility::ScreenPointToLocalPointInRectangle(*viewport(), data.position, pointerStart_)) return;
  contentStart_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  Vec2 local;
  if (!dragging_ || !content_ || !RectUtility::ScreenPointToLocalPointInRectangle(*viewport(), data.position, local))
    return;
  // Measured from the start of the drag rather than added up per event, so rounding doesn't build
  // up.
  Vec2 position = contentStart_ + (local - pointerStart_);
  // The bounds are measured where the content is now, so the wanted position is passed as a move
  // from there.
  Vec2 offset = CalculateOffset(position - content_->anchoredPosition());
  // This puts the content exactly at its end, which is the Clamped result; Elastic then gives back
  // the damped part of the pull.
  position += offset;
  if (movementType == MovementType::Elastic) {
    Vec2 viewSize = ViewBounds().size();
    for (int axis = 0; axis < 2; ++axis)
      if (Along(offset, axis) != 0) Along(position, axis) -= RubberDelta(Along(offset, axis), Along(viewSize, axis));
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*data*/) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
  UIBehaviour::OnDisable();
}

void ScrollRect::LateUpdate() {
  if (!content_) return;
  float dt = Time::unscaledDeltaTime();
  Vec2 offset = CalculateOffset({});
  if (dt > 0 && !dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = content_->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = Along(velocity_, axis);
      if (!Scrolls(axis)) {
        v = 0;
      } else if (movementType == MovementType::Elastic && Along(offset, axis) != 0) {
        float current = Along(position, axis);
        // SmoothDamp also updates v, so the spring takes over the speed the content arrived with.
        Along(position, axis) = SmoothDamp(current, current + Along(offset, axis), v, elasticity, dt);
        if (std::fabs(v) < kStopSpeed) v = 0;
      } else if (inertia) {
        // The power makes the decay independent of the frame rate: at 0.135 a speed of 1000 is 135
        // after one second, however many frames that took.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < kStopSpeed) v = 0;
        Along(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    // Cuts back a glide step that would run past an end.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dt > 0 && dragging_ && inertia) {
    Vec2 fresh = (content_->anchoredPosition() - previousPosition_) / dt;
    // Blends in the newest speed to even out jerky fingers; a frame of 0.02 s gives it a weight of
    // 0.2. This has to come before previousPosition_ is updated, or the difference would be zero.
    velocity_ = Vec2::Lerp(velocity_, fresh, std::min(dt * 10, 1.0f));
  }
  if (!hasPrevious_ || content_->anchoredPosition() != previousPosition_) {
    bool moved = hasPrevious_;
    // Stored before raising, so content moved by a handler counts as a new change in the next
    // LateUpdate. The first pass only records the position and raises nothing.
    previousPosition_ = content_->anchoredPosition();
    hasPrevious_ = true;
    if (moved) onValueChanged.Raise(normalizedPosition());
  }
}

}  // namespace eng
