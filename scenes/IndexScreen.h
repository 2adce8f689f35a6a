// The index screen: the background picture, the title bar (the app's name, or a back arrow and the
// open category's name), the row of large buttons and the category tiles in a scrolling overview,
// and the templates of category panels, page tiles and category tiles that the index builder makes
// its tiles from.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

namespace eng {
class GameObject;
class Scene;
class Transform;
}  // namespace eng

namespace IndexScreen {

// Builds the screen under `uiRoot` and the index builder on its own object; returns the screen's root.
eng::GameObject* Build(eng::Scene& scene, eng::Transform* uiRoot);

// The large buttons of the index that are on screen, in order, for the state report.
struct ShownButton {
  std::string name;
  eng::Rect rect;
};
std::vector<ShownButton> ShownIndexButtons();

}  // namespace IndexScreen
