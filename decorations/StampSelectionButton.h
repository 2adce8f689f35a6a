// One button of the stamp bar. A press ends the editing of any stamp and makes this button's
// picture the one the stamp tool places; a release within 30 pixels of the press is a tap, which
// places the stamp on the spawn grid. A press dragged onto the canvas is made a stamp there by the
// dispatcher, and the bar does not scroll while that stamp follows the finger.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

namespace eng {
class ScrollRect;
}
class StampDrawer;

class StampSelectionButton : public eng::Component, public eng::PointerDownHandler {
 public:
  static constexpr float TAP_DISTANCE = 30;

  eng::Ref<eng::ScrollRect> scrollRect;
  eng::Ref<StampDrawer> stampDrawer;

  void OnPointerDown(eng::PointerEventData& data) override;
  void Update() override;
  bool WasButtonClicked() const { return wasButtonClicked; }

 private:
  void SetScrolling(bool enabled);

  eng::Vec2 clickPosition;
  bool wasButtonClicked = false;
};
