// The canvas's share button: a round icon button in the top bar that opens the share choices.
#pragma once

#include "platform/Math.h"

namespace eng {
class Button;
class Transform;
}  // namespace eng

namespace ShareButton {

inline constexpr const char* NAME = "Share";

// Adds the button to `topBar`, centred on its right edge's middle plus `offset`.
eng::Button* Add(eng::Transform* topBar, eng::Vec2 offset);

}  // namespace ShareButton
