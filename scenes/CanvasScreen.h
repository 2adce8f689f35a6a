// The canvas screen: the drawing's layers under the zoom container with the stamps and texts on
// them, the managers of the colouring session, the stamp and text tools, and the screen-space UI
// around the drawing viewport (top bar, the colour, stamp and font bars, the tool bar, the clear
// confirmation and the input blocker), with the index screen beneath it.
#pragma once

#include <memory>
#include <string>

namespace eng {
class Scene;
}
class ColoringPageModel;

class CanvasScreen {
 public:
  // Builds everything into `scene`, the index screen under the canvas screen; at start it opens the
  // page named by --page, else the index stays.
  static void Build(eng::Scene& scene);
  // The index's page of a content category of that name; null when there is none.
  static std::shared_ptr<ColoringPageModel> CataloguePage(const std::string& name);
  // Whether the screen has started and made its opening at start.
  static bool Started();
};
