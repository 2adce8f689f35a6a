// The stamp as the scene makes it: a container (the stamp's rectangle, tagged for the eraser and
// clearing) holding the picture, on the scene layer "Stamp" for the hit test, and the tool frame on
// "UI", so a touch on it never reaches the dispatcher: a thin outline, the turn-and-resize handle at
// the lower right, flips at the upper right and lower left, delete at the upper left.
#pragma once

namespace eng {
class Transform;
}
class StampObject;

class StampTemplate {
 public:
  static StampObject* Build(eng::Transform* parent);
};
