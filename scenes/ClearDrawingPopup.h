// The confirmation before the canvas is cleared: the popup card with a title, a message and two
// buttons ("Keep" and "ConfirmClear"); confirming runs the action the popup was opened with.
#pragma once

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class ClearDrawingPopup {
 public:
  // The popup's panel under `canvasRoot`, for the popup manager to show and hide.
  static eng::GameObject* Build(eng::Transform* canvasRoot);
};
