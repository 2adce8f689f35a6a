// The main scene "_MainScene": the main camera and, until the real screens arrive, a placeholder
// screen with the app's title over a mandala ornament on a light warm background.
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
