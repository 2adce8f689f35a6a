// Where a pencil or tint button keeps its colour: the first image on the object or below it (a
// pencil's body, raised by its animation, lies below the slot the strip's layout places).
#pragma once

namespace eng {
class GameObject;
class Image;
}  // namespace eng

class PencilImages {
 public:
  static eng::Image* ImageOf(const eng::GameObject* pencil);
};
