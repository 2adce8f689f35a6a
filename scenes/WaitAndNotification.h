// The popup manager's panels: the wait panel, a white spinner turning over the dimmed screen while
// the app works (it swallows every touch, and lies over every popup), the notification popup, a
// card with one message and an OK button, and the rest of its popups (scenes/PopupPanels.h).
#pragma once

namespace eng {
class Transform;
}  // namespace eng
class PopupManager;

class WaitAndNotification {
 public:
  // Builds them all under `canvasRoot` and hands them to `popups`.
  static void Build(eng::Transform* canvasRoot, PopupManager& popups);
};
