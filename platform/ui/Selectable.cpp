/*
 * Derives a control's state from its own switch, the canvas groups and two pointer flags, and
 * writes the matching tint to the target graphic. The setters, pointer events and enabling or
 * disabling call ApplyState directly. Changes elsewhere, such as in a canvas group, are picked up
 * by Update, which compares ChangeClock with the time of the last evaluation.
 */
#include "platform/ui/Selectable.h"

#include "platform/ChangeClock.h"
#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace eng {

void Selectable::Awake() {
  UIBehaviour::Awake();
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool value) {
  if (value == interactable_) return;
  interactable_ = value;
  MarkChanged();
  ApplyState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::Of(gameObject()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  ApplyState();
}

void Selectable::SetColors(const ColorBlock& colors) {
  if (colors == colors_) return;
  colors_ = colors;
  ApplyState();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // Needs both flags: sliding off while holding shows Normal, and sliding back shows Pressed
  // again.
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  return SelectionState::Normal;
}

void Selectable::ApplyState() {
  // Stamped even without a graphic, so Update doesn't retry until the clock moves.
  evaluatedAt_ = ChangeClock::Now();
  Graphic* g = targetGraphic_.get();
  if (!g) return;
  Color tint;
  switch (currentSelectionState()) {
    case SelectionState::Normal: tint = colors_.normalColor; break;
    case SelectionState::Pressed: tint = colors_.pressedColor; break;
    case SelectionState::Disabled: tint = colors_.disabledColor; break;
  }
  float k = colors_.colorMultiplier;
  // The multiplier scales alpha too: 2 takes the default disabled alpha of 0.5 to 1.
  g->SetStateTint({Clamp01(tint.r * k), Clamp01(tint.g * k), Clamp01(tint.b * k), Clamp01(tint.a * k)});
}

void Selectable::OnPointerDown(PointerEventData& /*data*/) {
  pointerDown_ = true;
  ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& /*data*/) {
  pointerDown_ = false;
  ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData& /*data*/) {
  pointerInside_ = true;
  ApplyState();
}

void Selectable::OnPointerExit(PointerEventData& /*data*/) {
  pointerInside_ = false;
  ApplyState();
}

void Selectable::OnEnable() {
  UIBehaviour::OnEnable();
  ApplyState();
}

void Selectable::OnDisable() {
  // ExecuteEvents::Execute skips disabled components, so a release or exit wouldn't arrive; flags
  // left set could show Pressed after enabling.
  pointerDown_ = pointerInside_ = false;
  ApplyState();
  UIBehaviour::OnDisable();
}

void Selectable::Update() {
  if (ChangeClock::Now() != evaluatedAt_) ApplyState();
}

}  // namespace eng
