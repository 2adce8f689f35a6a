// Sliders: a value between a minimum and a maximum (whole numbers if asked), shown by a fill
// rectangle and a handle placed along a direction. A press away from the handle jumps the value
// there; dragging (from the first pixel) follows the finger. onValueChanged tells the new value.
// Built on Selectable and RectUtility.
#pragma once

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/ui/Selectable.h"

namespace eng {

class Slider : public Selectable, public InitializePotentialDragHandler, public DragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  // The fill stretches from the start of its parent's rectangle to the value; the handle sits at
  // the value within its parent's rectangle (the handle's slide area).
  Transform* fillRect() const { return fillRect_; }
  void SetFillRect(Transform* rect);
  Transform* handleRect() const { return handleRect_; }
  void SetHandleRect(Transform* rect);
  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  void SetRange(float min, float max);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool value);

  float value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float value) { SetValue(Lerp(minValue_, maxValue_, value)); }

  Event<float> onValueChanged;

  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEnable() override;

 private:
  int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
  float Clamped(float value) const;
  void Set(float value, bool notify);
  void UpdateVisuals();
  void UpdateDrag(Vec2 screen);

  Transform* fillRect_ = nullptr;
  Transform* handleRect_ = nullptr;
  Direction direction_ = Direction::LeftToRight;
  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Vec2 offset_;  // where on the handle the finger took it
};

}  // namespace eng
