/*
 * Turns pointer callbacks into the button's events; for a press or release the base class runs
 * first, so interactability is checked after it.
 */
#include "platform/ui/Button.h"

namespace eng {

void Button::Press() {
  if (IsInteractable()) onClick.Raise();
}

void Button::OnPointerClick(PointerEventData& /*data*/) { Press(); }

void Button::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) onPointerDown.Raise();
}

void Button::OnPointerUp(PointerEventData& data) {
  Selectable::OnPointerUp(data);
  if (IsInteractable()) onPointerUp.Raise();
}

}  // namespace eng
