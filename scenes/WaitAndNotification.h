// The popup manager's two panels of its own: the wait panel, a white spinner turning over the
// dimmed screen while the app works (it swallows every touch), and the notification popup, a white
// card with one message and an OK button.
#pragma once

namespace eng {
class Transform;
}  // namespace eng
class PopupManager;

class WaitAndNotification {
 public:
  // Builds both under `canvasRoot` and hands them to `popups`.
  static void Build(eng::Transform* canvasRoot, PopupManager& popups);
};
