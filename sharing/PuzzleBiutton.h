// Shows the puzzle button exactly when the remote setting `puzzle_button_active` is true, checked
// at every screen change.
#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace eng {
class GameObject;
}  // namespace eng
enum class ScreenType : int32_t;

class PuzzleBiutton : public eng::Component {
 public:
  // Scene value: the button, which this component shows and hides (it sits on a holder that stays).
  eng::GameObject* puzzleButton = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  void Refresh();
};
