// Buttons: a click (press and release on the button, without a drag in between) raises onClick;
// pointer down and up raise their own events, so a control can react to holding too.
// Built on Selectable.
#pragma once

#include "platform/Event.h"
#include "platform/ui/Selectable.h"

namespace eng {

class Button : public Selectable, public PointerClickHandler {
 public:
  Event<> onClick;
  Event<> onPointerDown;
  Event<> onPointerUp;

  // Clicks as a tap would, when interactable.
  void Press();

  void OnPointerClick(PointerEventData& data) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
};

}  // namespace eng
