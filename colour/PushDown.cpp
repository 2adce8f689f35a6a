/*
 * A push sweeps the animators of the strip around the pencil: its own goes up, while the pencil
 * marked as the active colour and the rainbow pencil go down. Each lowering can start a delayed
 * routine that switches the lowered controller off, unless that pencil is up again by then.
 */
#include "colour/PushDown.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Animator.h"

bool PushDown::IsRainbowPencil() const { return name() == RAINBOW_PENCIL_NAME; }

void PushDown::doPush() {
  dontStopAnimationBefore = eng::Time::realtimeSinceStartup() + KEEP_ANIMATING_SECONDS;
  eng::Transform* parent = transform()->parent();
  // The sweep starts two levels up, so it reaches pencils lying in neighbouring slots; with no
  // grandparent the direct parent serves.
  eng::Transform* strip = parent && parent->parent() ? parent->parent() : parent;
  if (!strip) return;
  for (eng::Animator* animator : strip->gameObject()->GetComponentsInChildren<eng::Animator>()) {
    if (animator->gameObject() == gameObject()) {
      animator->SetEnabled(true);
      animator->SetBool("up", true);
      pencilIsUp = true;
      if (!IsRainbowPencil()) isActiveColor = true;
      continue;
    }
    PushDown* other = animator->GetComponent<PushDown>();
    // doPush never marks the rainbow pencil as the active colour, so it is recognised by name
    // instead.
    if (other && (other->isActiveColor || other->IsRainbowPencil())) Lower(*other, *animator);
  }
}

void PushDown::Lower(PushDown& other, eng::Animator& animator) {
  animator.SetEnabled(true);
  animator.SetBool("up", false);
  other.pencilIsUp = false;
  if (gameObject()->activeInHierarchy()) StartRoutine(DisableAnimatorLater(&other, &animator));
  // Pushing the rainbow pencil leaves the mark on the colour's pencil, so the next ordinary push
  // still finds that pencil and clears it.
  if (!IsRainbowPencil()) other.isActiveColor = false;
}

void PushDown::DisableAnimatorAfter3Seconds() {
  if (auto* animator = GetComponent<eng::Animator>(); animator && isActiveAndEnabled())
    StartRoutine(DisableAnimatorLater(this, animator));
}

eng::Routine PushDown::DisableAnimatorLater(eng::Ref<PushDown> pencil, eng::Ref<eng::Animator> animator) {
  co_await eng::WaitSeconds{DISABLE_ANIMATOR_AFTER_SECONDS};
  PushDown* livePencil = pencil.get();
  eng::Animator* liveAnimator = animator.get();
  if (!livePencil || !liveAnimator || livePencil->pencilIsUp) co_return;
  // The limit belongs to the pencil running this routine. With game and real time in step, a push
  // at 0 s sets it to 2 and the check at 3 s switches off; another push at 1.5 s moves it to 3.5
  // and the controller stays on.
  if (eng::Time::realtimeSinceStartup() > dontStopAnimationBefore) liveAnimator->SetEnabled(false);
}
