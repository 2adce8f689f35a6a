// The transitions between the app's screens: an animator whose states "Index" (the default),
// "Canvas" and "ColoringPages" are reached from any state by the screen manager's triggers. Entering
// a state switches the screen roots at once, so input and the state report see the new screen in
// the frame of the switch, and fades the root that comes into view.
#pragma once

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

class ScreenTransitions {
 public:
  static constexpr const char* INDEX_STATE = "Index";
  static constexpr const char* CANVAS_STATE = "Canvas";
  static constexpr const char* COLORINGPAGES_STATE = "ColoringPages";
  // A root comes into view at this alpha, above zero so its controls count as visible at once.
  static constexpr float ENTRANCE_START_ALPHA = 0.2f;

  // The animator goes on `host`, which stays active for the run: re-enabled, an animator starts
  // again in its default state. The index root shows on the index and the page screens, the canvas
  // root on the canvas; each gets a canvas group for its fade. Either root may be null.
  static eng::Animator* Build(eng::GameObject* host, eng::GameObject* indexScreenRoot,
                              eng::GameObject* canvasScreenRoot);
};
