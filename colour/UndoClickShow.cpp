#include "colour/UndoClickShow.h"

#include "platform/Object.h"
#include "platform/tween/TweenShortcuts.h"

void undoClickShow::showRotateAndBack() {
  if (previousCompleted) {
    eng::Ref<undoClickShow> self = this;
    eng::tweens::PunchRotation(*transform(), PUNCH_DEGREES, PUNCH_SECONDS, 1, 0)->OnComplete([self] {
      if (undoClickShow* live = self.get()) live->previousCompleted = true;
    });
  }
  previousCompleted = false;
}
