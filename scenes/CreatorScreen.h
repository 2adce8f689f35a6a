// The mandala creator's screen, built into the canvas screen it shares its drawing viewport with:
// a top bar (home, undo, and the button that makes a page of the design, in an enabled and a
// disabled look), the round drawing area with its guide lines over the drawing, the six tool
// toggles and the segment slider with its number, the creator's two popups, the creator and its
// tools. The screen manager switches between these bars and the colouring bars.
#pragma once

namespace eng {
class Scene;
}

class CreatorScreen {
 public:
  // After the canvas screen: finds its roots and the zoom container's content by name.
  static void Build(eng::Scene& scene);
  static constexpr int MIN_SEGMENTS = 1;
  static constexpr int MAX_SEGMENTS = 32;
};
