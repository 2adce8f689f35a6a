// The undo and redo buttons' answer to a click: a short punch of rotation, one at a time, turning
// the other way for redo. The redo button can be tapped only while there is something to redo.
#pragma once

#include "platform/Component.h"

class undoClickShow : public eng::Component {
 public:
  static constexpr float PUNCH_DEGREES = 30;
  static constexpr float PUNCH_SECONDS = 0.3f;

  // Set by the scene before the button starts.
  bool isRedo = false;

  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  // Bound to the button's click; a click while the punch runs adds none.
  void showRotateAndBack();
  bool PreviousCompleted() const { return previousCompleted; }

 private:
  void FollowRedoAvailability();

  bool previousCompleted = true;
};
