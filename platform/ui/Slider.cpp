/*
 * Keeps a clamped value and shows it by moving the anchors of the fill and handle rectangles.
 * Pointer input is turned into a fraction of the slide area, mapped to the range and passed
 * through Set, which stores, redraws and notifies only on a real change. The rectangles are plain
 * pointers that the slider does not own.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/RectUtility.h"

namespace eng {

namespace {

float& Along(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

void SetAnchors(Transform& t, Vec2 min, Vec2 max) {
  if (t.anchorMin() != min || t.anchorMax() != max) t.SetAnchors(min, max);
}

}  // namespace

void Slider::SetFillRect(Transform* rect) {
  fillRect_ = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(Transform* rect) {
  handleRect_ = rect;
  UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetRange(float min, float max) {
  minValue_ = min;
  maxValue_ = max;
  // Set returns early when the value still fits, yet its position depends on the range: 5 moves
  // from 0.5 to 0.25 when 0 to 10 becomes 0 to 20. Hence the separate UpdateVisuals.
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
  wholeNumbers_ = value;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::Clamped(float value) const {
  // The ends are ordered first because std::clamp needs low before high, while a range may run
  // downwards.
  float v = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  return wholeNumbers_ ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  if (Approximately(minValue_, maxValue_)) return 0;
  return InverseLerp(minValue_, maxValue_, value_);
}

void Slider::Set(float value, bool notify) {
  float v = Clamped(value);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  MarkChanged();
  // Raised last, so a listener reads the new value and anchors already in place.
  if (notify) onValueChanged.Raise(value_);
}

void Slider::UpdateVisuals() {
  // For a reversed direction the fraction is mirrored: 0.25 gives 0.75, and the fill covers 0.75
  // to 1.
  float t = reversed() ? 1 - normalizedValue() : normalizedValue();
  int a = axis();
  if (fillRect_) {
    Vec2 min{0, 0}, max{1, 1};
    if (reversed()) Along(min, a) = t;
    else Along(max, a) = t;
    SetAnchors(*fillRect_, min, max);
  }
  if (handleRect_) {
    Vec2 min{0, 0}, max{1, 1};
    Along(min, a) = Along(max, a) = t;
    SetAnchors(*handleRect_, min, max);
  }
}

void Slider::UpdateDrag(Vec2 screen) {
  Transform* area = handleRect_ && handleRect_->parent() ? handleRect_->parent()
                    : fillRect_ && fillRect_->parent() ? fillRect_->parent()
                                                       : nullptr;
  Vec2 local;
  if (!area || !RectUtility::ScreenPointToLocalPointInRectangle(*area, screen, local)) return;
  Rect r = area->rect();
  int a = axis();
  float size = a == 0 ? r.width : r.height;
  if (size <= 0) return;
  float start = a == 0 ? r.x : r.y;
  // With an area from -100 to 100, a local 50 and no offset give 0.75.
  float t = Clamp01((Along(local, a) - Along(offset_, a) - start) / size);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsInteractable()) return;
  // Cleared on each press, or a press beside the handle would still be shifted by an earlier grab.
  offset_ = {};
  Vec2 onHandle;
  if (handleRect_ && RectUtility::RectangleContainsScreenPoint(*handleRect_, data.position) &&
      RectUtility::ScreenPointToLocalPointInRectangle(*handleRect_, data.position, onHandle)) {
    offset_ = onHandle;  // taking the handle off-centre must not make it jump
    return;
  }
  UpdateDrag(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) UpdateDrag(data.position);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

}  // namespace eng
