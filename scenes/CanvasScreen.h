// The canvas screen: the drawing's layers under the zoom container, the managers of the colouring
// session, and the screen-space UI around the drawing viewport (top bar, the colour bar, the tool
// bar, the clear confirmation and the input blocker).
#pragma once

namespace eng {
class Scene;
}

class CanvasScreen {
 public:
  // Builds everything into `scene`; at start it opens the page named by --page, or a blank page.
  static void Build(eng::Scene& scene);
  // Whether the screen has started and made its opening at start.
  static bool Started();
};
