/*
 * A click starts a rotation punch only if previousCompleted is set; the flag falls with the click
 * and rises when the tween completes. The redo button also listens for availability changes and
 * updates whether it can be tapped.
 */
#include "colour/UndoClickShow.h"

#include "canvas/DrawerMain.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Button.h"

void undoClickShow::Start() {
  if (!isRedo) return;
  DrawerMain::OnUndoRedoAvailabilityChange.Add([this] { FollowRedoAvailability(); }, this);
  // Sets the state at the start, without waiting for the first change to be announced.
  FollowRedoAvailability();
}

void undoClickShow::OnDestroy() { DrawerMain::OnUndoRedoAvailabilityChange.Remove(this); }

void undoClickShow::FollowRedoAvailability() {
  DrawerMain* drawer = DrawerMain::Instance();
  if (auto* button = gameObject()->GetComponent<eng::Button>()) button->SetInteractable(drawer && drawer->CanRedo());
}

void undoClickShow::showRotateAndBack() {
  if (previousCompleted) {
    eng::Ref<undoClickShow> self = this;
    // Undo punches by 30 degrees, redo by -30. The button may be gone before the 0.3 s are over,
    // so the callback checks its reference.
    eng::tweens::PunchRotation(*transform(), isRedo ? -PUNCH_DEGREES : PUNCH_DEGREES, PUNCH_SECONDS, 1, 0)
        ->OnComplete([self] {
          if (undoClickShow* live = self.get()) live->previousCompleted = true;
        });
  }
  previousCompleted = false;
}
