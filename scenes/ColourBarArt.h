// The pencil pictures of the colour bar, drawn at the size they are shown: the body, a white
// silhouette the pencil's colour tints (the paint and the lead), and the untinted overlay of the
// sharpened wood, the shading and a soft outline that keeps light pencils visible. The rainbow
// pencil's body carries its own colours, the rainbow brush's, across its width.
#pragma once

#include <memory>

namespace eng {
class Sprite;
}

class ColourBarArt {
 public:
  // Pictures `widthPx` x `heightPx`: the cone is `coneHeightPx` high, its lead tip `tipHeightPx`.
  struct PencilSize {
    int widthPx;
    int heightPx;
    int coneHeightPx;
    int tipHeightPx;
  };
  static std::shared_ptr<eng::Sprite> PencilBody(const PencilSize& size);
  static std::shared_ptr<eng::Sprite> RainbowPencilBody(const PencilSize& size);
  static std::shared_ptr<eng::Sprite> PencilOverlay(const PencilSize& size);
};
