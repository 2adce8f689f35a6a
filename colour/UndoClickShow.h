// The undo button's answer to a click: a short punch of rotation, one at a time.
#pragma once

#include "platform/Component.h"

class undoClickShow : public eng::Component {
 public:
  static constexpr float PUNCH_DEGREES = 30;
  static constexpr float PUNCH_SECONDS = 0.3f;

  bool WantsUpdate() const override { return false; }

  // Bound to the button's click; a click while the punch runs adds none.
  void showRotateAndBack();
  bool PreviousCompleted() const { return previousCompleted; }

 private:
  bool previousCompleted = true;
};
