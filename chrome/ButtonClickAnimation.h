// A punch of the control's size on each click of its button (or, without one, each change of its
// toggle); a click during a punch starts it again from the default size, and a punch that ends or is
// killed leaves the control at its default size.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {
class Tween;
}

class ButtonClickAnimation : public eng::Component {
 public:
  enum class AnimationType { PUNCH = 0 };
  static constexpr float PUNCH_SECONDS = 0.5f;
  static constexpr int PUNCH_VIBRATO = 10;
  static constexpr float PUNCH_ELASTICITY = 1;
  static constexpr eng::Vec3 DEFAULT_SIZE{1, 1, 1};

  eng::Vec3 punchStrength{-0.05f, -0.05f, 0};
  AnimationType selectedAnimation = AnimationType::PUNCH;

  void Awake() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  void Animate();
  bool Playing() const;

 private:
  void KillAnimation();

  std::shared_ptr<eng::Tween> running_;
};
