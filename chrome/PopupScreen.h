// One popup's panel: the component on the dimmed full-screen object the popup manager shows and
// hides. Showing activates the panel and lets its card grow in (scale 0.92 to 1); hiding takes it
// away at once, so a closed popup never stands in the way of the next touch.
#pragma once

#include "chrome/PopupType.h"
#include "platform/Component.h"

namespace eng {
class Transform;
}  // namespace eng

class PopupScreen : public eng::Component {
 public:
  static constexpr float START_SCALE = 0.92f;
  static constexpr float SHOW_SECONDS = 0.25f;

  PopupType Type = PopupType::none;
  // The card that grows in; none: the panel only appears.
  eng::Transform* card = nullptr;

  bool WantsUpdate() const override { return false; }

  // Whether the panel shows afterwards (a switched-off promo does not).
  virtual bool Show();
  void Hide();
  bool Shown() const { return shown; }

 protected:
  void Reveal();

 private:
  bool shown = false;
};
