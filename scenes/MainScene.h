// The main scene "_MainScene": the main camera and the canvas screen; the canvas opens at start on
// the page named by --page, or on a blank page.
#pragma once

namespace eng {
class Scene;
}

class MainScene {
 public:
  // Makes the scene known to the scene manager by its name.
  static void Register();
  static void Build(eng::Scene& scene);
};
