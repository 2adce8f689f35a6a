// The base of the controls: whether it is interactable (itself and the canvas groups above it) and
// its visual state, shown as a tint of its target graphic: normal, pressed while a finger is down on
// it and still over it, or disabled. Built on UIBehaviour, Graphic and the pointer events.
#pragma once

#include <cstdint>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIBehaviour.h"

namespace eng {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1;
  bool operator==(const ColorBlock&) const = default;
};

class Selectable : public UIBehaviour,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  enum class SelectionState { Normal, Pressed, Disabled };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Interactable, active, and allowed by every canvas group above.
  bool IsInteractable() const;
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* graphic);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& colors);
  SelectionState currentSelectionState() const;
  bool isPointerDown() const { return pointerDown_; }
  bool isPointerInside() const { return pointerInside_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Follows canvas groups that switch interactivity; only looks when something changed.
  void Update() override;
  bool WantsUpdate() const override { return true; }

 protected:
  void ApplyState();

 private:
  Ref<Graphic> targetGraphic_;
  ColorBlock colors_;
  bool interactable_ = true;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  uint64_t evaluatedAt_ = 0;
};

}  // namespace eng
