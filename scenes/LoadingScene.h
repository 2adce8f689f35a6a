// The loading scene "_Loading": started first, it loads the main scene in the background and
// removes itself once that is done.
#pragma once

namespace eng {
class Scene;
}

class LoadingScene {
 public:
  // Makes the scene known to the scene manager by its name.
  static void Register();
  static void Build(eng::Scene& scene);
};
