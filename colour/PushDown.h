// Raises one pencil of the strip and lowers the one that held the selected colour. A pencil's
// animation controller shows it raised while its bool "up" is set; lowered pencils switch their
// controller off a few seconds later so they do not keep animating.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace eng {
class Animator;
}

class PushDown : public eng::Component {
 public:
  static inline const char* RAINBOW_PENCIL_NAME = "RainbowBackground";
  // Real-time seconds after a push during which lowered controllers stay on.
  static constexpr double KEEP_ANIMATING_SECONDS = 2;
  // Game-time seconds a lowered pencil waits before its controller may be switched off.
  static constexpr float DISABLE_ANIMATOR_AFTER_SECONDS = 3;

  bool isActiveColor = false;
  double dontStopAnimationBefore = 0;
  bool pencilIsUp = false;

  bool WantsUpdate() const override { return false; }

  void doPush();
  // Bound to the end of the pencil's own animation.
  void DisableAnimatorAfter3Seconds();

 private:
  bool IsRainbowPencil() const;
  void Lower(PushDown& other, eng::Animator& animator);
  eng::Routine DisableAnimatorLater(eng::Ref<PushDown> pencil, eng::Ref<eng::Animator> animator);
};
